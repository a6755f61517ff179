// Record look-up of the timeline data against a plain baseline: every line of a 100-line form with
// 50 keys per line is asked for the record covering each of 600 frames. The baseline finds the
// line's key map by name in a hash map, takes upper_bound on it and copies the shared record.
// Goal: the timeline look-up at most 3 times the baseline.

#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/TimelineData.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace Vantor::Velk;

constexpr int kBenchLines = 100;
constexpr int kBenchKeys = 50;
constexpr int kBenchFrames = 600;
constexpr int kBenchKeyLength = kBenchFrames / kBenchKeys;

std::vector<std::string> BenchLineNames() {
    std::vector<std::string> names;
    for (int line = 0; line < kBenchLines; ++line) {
        names.push_back("BenchLine_" + std::to_string(line));
    }
    return names;
}

void BM_TimelineGetLineKeyInfo(benchmark::State& state) {
    const std::vector<std::string> names = BenchLineNames();
    TimelineData data;
    for (const std::string& name : names) {
        data.AddLine(name, LineType::LineSpeed);
        for (int key = 0; key < kBenchKeys; ++key) {
            const float start = static_cast<float>(key * kBenchKeyLength);
            data.AddKey(name, FrameTime(start), FrameTime(start + kBenchKeyLength));
            LineSpeedInfo info;
            info.Speed = FrameTime(static_cast<float>(key));
            data.SetKeyInfo(name, FrameTime(start), info);
        }
    }
    for (auto _ : state) {
        for (int frame = 0; frame < kBenchFrames; ++frame) {
            for (const std::string& name : names) {
                std::shared_ptr<KeyInfo> record;
                data.GetLineKeyInfo(name, FrameTime(static_cast<float>(frame)), record, 0);
                benchmark::DoNotOptimize(record);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchLines * kBenchFrames);
}
BENCHMARK(BM_TimelineGetLineKeyInfo);

void BM_TimelineBaseline(benchmark::State& state) {
    const std::vector<std::string> names = BenchLineNames();
    std::unordered_map<std::string, std::map<int, std::shared_ptr<LineSpeedInfo>>> lines;
    for (const std::string& name : names) {
        auto& keys = lines[name];
        for (int key = 0; key < kBenchKeys; ++key) {
            auto info = std::make_shared<LineSpeedInfo>();
            info->Speed = FrameTime(static_cast<float>(key));
            keys[key * kBenchKeyLength] = info;
        }
    }
    for (auto _ : state) {
        for (int frame = 0; frame < kBenchFrames; ++frame) {
            for (const std::string& name : names) {
                const auto& keys = lines.find(name)->second;
                auto found = keys.upper_bound(frame);
                std::shared_ptr<LineSpeedInfo> record;
                if (found != keys.begin()) {
                    record = std::prev(found)->second;
                }
                benchmark::DoNotOptimize(record);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchLines * kBenchFrames);
}
BENCHMARK(BM_TimelineBaseline);

} // namespace
