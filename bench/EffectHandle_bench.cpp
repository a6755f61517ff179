// Speed of the battle effect handles: writing and reading the position of 128 live effects through
// their handles (validated in both managers) against the same fields through instance pointers.
// Goal: the handle path costs at most five times the pointer path.

#include "game/battle/BattleEffect.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Vantor::Vector4;
using Vantor::Velk::EffectFile;
using Vantor::Velk::EffectHandle;
using Vantor::Velk::EffectInstance;
namespace BattleEffect = Vantor::Velk::BattleEffect;

// 128 live package effects in manager 0 (the loader double gives each an empty file).
std::vector<EffectHandle> MakeLiveEffectHandles() {
    BattleEffect::CreateManagers();
    EffectFile::SetLoader([](EffectFile&, const std::string&, int32_t) { return 0; });
    std::vector<EffectHandle> handles(128, 0);
    for (EffectHandle& handle : handles) {
        BattleEffect::Create(&handle, "bench.eepk", 0, 1);
    }
    return handles;
}

void ReleaseLiveEffectHandles() {
    EffectFile::SetLoader(nullptr);
    BattleEffect::ReleaseManagers();
}

void PositionThroughHandles(benchmark::State& state) {
    const std::vector<EffectHandle> handles = MakeLiveEffectHandles();
    float step = 0.0f;
    for (auto _ : state) {
        for (EffectHandle handle : handles) {
            BattleEffect::SetPosition(handle, {step, 1.0f, 2.0f, 1.0f});
            Vector4 out;
            BattleEffect::GetPosition(handle, &out);
            benchmark::DoNotOptimize(out);
        }
        step += 1.0f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(handles.size()));
    ReleaseLiveEffectHandles();
}
BENCHMARK(PositionThroughHandles);

void PositionThroughPointers(benchmark::State& state) {
    const std::vector<EffectHandle> handles = MakeLiveEffectHandles();
    std::vector<EffectInstance*> instances;
    for (EffectHandle handle : handles) {
        instances.push_back(BattleEffect::GetManager(0)->Get(handle));
    }
    float step = 0.0f;
    for (auto _ : state) {
        for (EffectInstance* instance : instances) {
            benchmark::DoNotOptimize(instance);
            instance->position = {step, 1.0f, 2.0f, 1.0f};
            Vector4 out = instance->position;
            benchmark::DoNotOptimize(out);
        }
        step += 1.0f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(instances.size()));
    ReleaseLiveEffectHandles();
}
BENCHMARK(PositionThroughPointers);

} // namespace
