// Speed of a whole headless battle: the battle from its start to the judgement (five rounds of the
// test flow with the ability-field scenes between them), over two loaded teams. The baseline runs the
// same number of frames of BattleManager::Update over the same two teams with one scene that does
// nothing. Goal: a whole battle costs at most twice the baseline. Loading is outside the timing.
// BM_WholeBattlePhasesOff runs the same battles without the units' per-frame presentation phases.

#include "game/battle/WholeBattleTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Vantor::Velk::BattleManager;
using Vantor::Velk::BattleScene;
using Vantor::Velk::TestSupport::WholeBattleRun;
using Vantor::Velk::TestSupport::WholeBattleSeeds;

constexpr int32_t kWholeBattleFrameLimit = 200000;

class WholeBattleIdleScene : public BattleScene {
public:
    WholeBattleIdleScene() : BattleScene("WholeBattleIdleScene") {}
    void Update() override {}
    void OnTerminate(BattleScene* /*successor*/) override {}
};

// The frames one whole battle takes (the same for every run of the same seeds).
int32_t WholeBattleFrames() {
    static const int32_t frames = [] {
        WholeBattleRun run(WholeBattleSeeds{});
        return run.Load() ? run.RunToJudgement(kWholeBattleFrameLimit) : -1;
    }();
    return frames;
}

// A loaded battle (the timing is paused by the caller), or null after reporting the error.
std::unique_ptr<WholeBattleRun> LoadWholeBattle(benchmark::State& state) {
    auto run = std::make_unique<WholeBattleRun>(WholeBattleSeeds{});
    if (!run->Load()) {
        state.SkipWithError("the battle did not load");
        return nullptr;
    }
    return run;
}

void BM_WholeBattle(benchmark::State& state) {
    int32_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::unique_ptr<WholeBattleRun> run = LoadWholeBattle(state);
            if (!run) {
                break;
            }
            state.ResumeTiming();
            frames = run->RunToJudgement(kWholeBattleFrameLimit);
            state.PauseTiming();
        }
        state.ResumeTiming();
        if (frames < 0) {
            state.SkipWithError("the battle did not reach the judgement");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond);

// The same battles with the units' per-frame presentation phases off: BM_WholeBattle over this one is
// the phases' cost (goal: at most 1.5).
void BM_WholeBattlePhasesOff(benchmark::State& state) {
    Vantor::Velk::BattleUnit::SetPresentationPhasesEnabled(false);
    BM_WholeBattle(state);
    Vantor::Velk::BattleUnit::SetPresentationPhasesEnabled(true);
}
BENCHMARK(BM_WholeBattlePhasesOff)->Unit(benchmark::kMillisecond);

void BM_IdleFramesBaseline(benchmark::State& state) {
    const int32_t frames = WholeBattleFrames();
    if (frames <= 0) {
        state.SkipWithError("the battle did not reach the judgement");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::unique_ptr<WholeBattleRun> run = LoadWholeBattle(state);
            if (!run) {
                break;
            }
            BattleManager* manager = Vantor::Velk::GetBattleManager();
            manager->ReplaceScene(std::make_unique<WholeBattleIdleScene>());
            state.ResumeTiming();
            for (int32_t frame = 0; frame < frames; ++frame) {
                manager->Update();
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleFramesBaseline)->Unit(benchmark::kMillisecond);

} // namespace
