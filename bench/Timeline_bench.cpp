// Record look-up of the timeline data against a plain baseline: every line of a 100-line form with
// 50 keys per line is asked for the record covering each of 600 frames. The baseline finds the
// line's key map by name in a hash map, takes upper_bound on it and copies the shared record.
// Goal: the timeline look-up at most 3 times the baseline.
//
// Reading: a 100-line form carrying every line kind (the sample form's line of each kind, four
// times over with four keys per line) parsed and read into timeline data, against parsing the same
// text alone. Goal: reading at most 4 times the parse ("ratio" counter).

#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineFile.h"
#include "tools/SampleForms.h"
#include "tools/TimelineWriter.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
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

using Clock = std::chrono::steady_clock;

constexpr int kReadKeysPerLine = 4;

// The form text: line n is the sample line of kind n % 25 with its first key element repeated at
// four starts.
const std::string& BenchFormText() {
    static const std::string text = [] {
        std::vector<::Velk::Tools::TimelineFileLine> kinds;
        for (const auto& line : ::Velk::Tools::SampleTimelineLines()) {
            const TimelineLineType type = TimelineTypeOfName(line.type);
            bool known = false;
            for (const auto& kind : kinds) {
                known = known || kind.type == line.type;
            }
            if (type != LineType::None && !known && !line.keys.empty()) {
                kinds.push_back(line);
            }
        }
        std::vector<::Velk::Tools::TimelineFileLine> lines;
        for (int n = 0; n < kBenchLines; ++n) {
            ::Velk::Tools::TimelineFileLine line = kinds[static_cast<size_t>(n) % kinds.size()];
            line.name = "BenchLine_" + std::to_string(n);
            const ::Velk::Tools::TimelineKeyElement key = line.keys.front();
            line.keys.clear();
            for (int k = 0; k < kReadKeysPerLine; ++k) {
                ::Velk::Tools::TimelineKeyElement copy = key;
                for (auto& child : copy.children) {
                    if (child.name == "Start") {
                        child.text = std::to_string(k * 30);
                    }
                }
                line.keys.push_back(copy);
            }
            lines.push_back(line);
        }
        return ::Velk::Tools::MakeTimelineXml(lines);
    }();
    return text;
}

// Mean seconds of one parse, from BM_TimelineParseBaseline.
double g_parseSeconds = 0.0;

// The parser's pool blocks are kept for the next parse, so that neither benchmark measures the C
// library handing heap pages back to the system and taking them again after every document.
struct ParserBlockCache {
    std::multimap<size_t, void*> free;
    std::unordered_map<void*, size_t> sizes;
    ~ParserBlockCache() {
        for (auto& [size, block] : free) {
            ::operator delete(block);
        }
    }
};

ParserBlockCache& BlockCache() {
    static ParserBlockCache cache;
    return cache;
}

void* AllocateParserBlock(std::size_t size) {
    ParserBlockCache& cache = BlockCache();
    auto found = cache.free.find(size);
    if (found != cache.free.end()) {
        void* block = found->second;
        cache.free.erase(found);
        return block;
    }
    void* block = ::operator new(size);
    cache.sizes[block] = size;
    return block;
}

void FreeParserBlock(void* block) {
    ParserBlockCache& cache = BlockCache();
    cache.free.emplace(cache.sizes[block], block);
}

bool ParseBenchForm(std::vector<char>& buffer, rapidxml::xml_document<char>& document) {
    const std::string& text = BenchFormText();
    document.set_allocator(&AllocateParserBlock, &FreeParserBlock);
    buffer.assign(text.begin(), text.end());
    buffer.push_back('\0');
    try {
        document.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    return true;
}

void BM_TimelineParseBaseline(benchmark::State& state) {
    std::vector<char> buffer;
    const auto start = Clock::now();
    for (auto _ : state) {
        rapidxml::xml_document<char> document;
        if (!ParseBenchForm(buffer, document)) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(document.first_node());
    }
    if (state.iterations() > 0) {
        g_parseSeconds =
            std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchFormText().size()));
}
BENCHMARK(BM_TimelineParseBaseline)->Unit(benchmark::kMicrosecond);

void BM_TimelineReadFile(benchmark::State& state) {
    std::vector<char> buffer;
    const auto start = Clock::now();
    for (auto _ : state) {
        rapidxml::xml_document<char> document;
        TimelineData data;
        if (!ParseBenchForm(buffer, document) || ReadTimelineFile(data, document) != 0) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(data.LineCount());
    }
    if (state.iterations() > 0 && g_parseSeconds > 0.0) {
        const double seconds =
            std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
        state.counters["ratio"] = seconds / g_parseSeconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchFormText().size()));
}
BENCHMARK(BM_TimelineReadFile)->Unit(benchmark::kMicrosecond);

} // namespace
