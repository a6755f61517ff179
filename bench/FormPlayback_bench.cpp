// One frame of form playback against a plain baseline: a 100-line form (20 lines each of Flag,
// FadeInOut, Priority, TransformTarget and Movie, 20 keys per line) is advanced one frame and drawn
// into a recording context. The baseline, per line, finds the key covering the frame with
// FindKeyAt and pushes and pops the line's draw layer on the same kind of context.
// Goal: the form frame at most 3 times the baseline (counter vs_baseline).

#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FadeInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/graphics/DrawContextTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Vantor::Velk;
using Clock = std::chrono::steady_clock;

// Seconds per baseline frame, measured first in the same run.
double g_baselineSeconds = 0.0;

constexpr int kBenchKeys = 20;
constexpr int kBenchKeyLength = 20;
constexpr int kBenchFrames = kBenchKeys * kBenchKeyLength;
constexpr int kBenchLinesPerType = 20;
constexpr size_t kBenchWords = 1u << 16;
const int32_t kBenchTypes[] = {LineType::Flag, LineType::FadeInOut, LineType::Priority, LineType::TransformTarget,
                               LineType::Movie};

std::string BenchLineName(int32_t type, int index) {
    return "Line_" + std::to_string(type) + "_" + std::to_string(index);
}

void FillBenchTimeline(TimelineData& data) {
    for (int index = 0; index < kBenchLinesPerType; ++index) {
        for (const int32_t type : kBenchTypes) {
            const std::string name = BenchLineName(type, index);
            data.AddLine(name, type);
            for (int key = 0; key < kBenchKeys; ++key) {
                const FrameTime start(static_cast<float>(key * kBenchKeyLength));
                data.AddKey(name, start, FrameTime(start.frames + kBenchKeyLength));
                if (type == LineType::Flag) {
                    FlagInfo info;
                    info.Type = "merge_load";
                    data.SetKeyInfo(name, start, info);
                } else if (type == LineType::FadeInOut) {
                    FadeInOutInfo info;
                    info.Fade = {RateKey(FrameTime(0.0f), 0.0f), RateKey(FrameTime(kBenchKeyLength), 1.0f)};
                    data.SetKeyInfo(name, start, info);
                }
            }
        }
    }
}

// Hands every requested form the bench timeline at once.
class BenchFormLoader : public FormLoader {
public:
    BenchFormLoader() { FormSet::SetLoader(this); }
    ~BenchFormLoader() override { FormSet::SetLoader(nullptr); }
    int32_t Request(FormResource& resource, const std::string&) override {
        FillBenchTimeline(*resource.GetData());
        return 0;
    }
    int32_t Poll(FormResource&) override { return 1; }
};

void BM_FormPlaybackBaseline(benchmark::State& state) {
    TimelineData data;
    FillBenchTimeline(data);
    const std::vector<std::string>& names = data.GetLineNames();
    std::vector<int32_t> layers;
    for (const std::string& name : names) {
        layers.push_back(FormDrawLayer::DefaultLayerOf(data.FindLine(name)->type));
    }
    Vantor::RecordingDrawContext recording(kBenchWords);
    Vantor::RenderCommandContext& commands = recording.draw.commandContext;
    float frame = 0.0f;
    const auto start = Clock::now();
    for (auto _ : state) {
        recording.fixed->Reset();
        frame = frame + 1.0f >= kBenchFrames ? 0.0f : frame + 1.0f;
        for (size_t line = 0; line < names.size(); ++line) {
            FrameTime start;
            FrameTime end;
            benchmark::DoNotOptimize(data.FindKeyAt(names[line], FrameTime(frame), start, end));
            commands.PushState();
            commands.SetLayer(static_cast<uint32_t>(layers[line]));
            commands.ApplyState();
            commands.PopState();
        }
        benchmark::DoNotOptimize(recording.packets.data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (state.iterations() > 0) {
        g_baselineSeconds = seconds / static_cast<double>(state.iterations());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormPlaybackBaseline);

void BM_FormPlaybackFrame(benchmark::State& state) {
    FormTrackService tracks;
    FormFlagHandlerService flags;
    RegisterFormFlagHandlers();
    FormDrawLayer layers;
    BenchFormLoader loader;
    FormPlayer player;
    std::string label;
    player.Load(label, "bench.frm", 0);
    player.Rebind();
    while (player.IsReady() == 0) {
    }
    player.SetLoop(0.0f, static_cast<float>(kBenchFrames));
    Vantor::RecordingDrawContext recording(kBenchWords);
    const auto start = Clock::now();
    for (auto _ : state) {
        recording.fixed->Reset();
        layers.ResetState();
        player.Advance(1);
        player.Draw(recording.draw);
        benchmark::DoNotOptimize(recording.packets.data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (state.iterations() > 0 && g_baselineSeconds > 0.0) {
        state.counters["vs_baseline"] = seconds / static_cast<double>(state.iterations()) / g_baselineSeconds;
    }
    state.SetItemsProcessed(state.iterations());
    ClearFormFlagHandlers();
}
BENCHMARK(BM_FormPlaybackFrame);

} // namespace
