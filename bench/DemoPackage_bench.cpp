// Relocation of a demo package of about 1 MiB: the checked relocation of the game (every offset, count and
// text checked against the size first) against a plain relocation walk that only adds the address and looks
// the command names up in the same index. Goal: the checked form takes at most twice the plain one.
// Fresh copies of the stored package are made outside the timed part.

#include "game/battle/demo/DemoCommandTable.h"
#include "game/battle/demo/DemoPackage.h"
#include "tools/DemoPackageWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

using Velk::Tools::DemoValue;

const std::vector<uint8_t>& StoredBenchPackage() {
    static const std::vector<uint8_t> package = [] {
        Vantor::Velk::DemoCommandTable::Build();
        Velk::Tools::DemoPackageWriter writer;
        const char* commands[] = {"位置セット４", "管理エフェクト５", "ＳＥ２", "カメラ振動オン２", "背景色指定３"};
        for (int demo = 0; demo < 200; ++demo) {
            Velk::Tools::DemoScript script{"demo" + std::to_string(demo), 300, {}};
            for (int entry = 0; entry < 60; ++entry) {
                Velk::Tools::DemoEntry line{entry * 5, commands[entry % 5], {}};
                line.values.push_back(DemoValue::String("role" + std::to_string(entry % 7)));
                for (int k = 1; k < 5; ++k) {
                    line.values.push_back(DemoValue::Int(entry * k));
                }
                script.entries.push_back(line);
            }
            writer.AddDemo(script);
        }
        std::vector<uint8_t> bytes;
        std::string error;
        writer.Build(&bytes, &error);
        return bytes;
    }();
    return package;
}

template <typename T> T BenchField(const uint8_t* at) {
    T value{};
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void BenchAdd(uint8_t* at, uint64_t base) {
    const uint64_t value = BenchField<uint64_t>(at) + base;
    std::memcpy(at, &value, sizeof(value));
}

uint8_t* BenchAddress(const uint8_t* at) {
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(BenchField<uint64_t>(at)));
}

// The relocation walk with no checks.
void RelocateUnchecked(uint8_t* package) {
    if (package[0] != '#') {
        return;
    }
    const uint64_t base = reinterpret_cast<uintptr_t>(package);
    const int32_t demos = BenchField<int32_t>(package + 4);
    for (int32_t demo = 0; demo < demos; ++demo) {
        uint8_t* field = package + 8 + 8 * demo;
        BenchAdd(field, base);
        uint8_t* record = BenchAddress(field);
        BenchAdd(record, base);
        const int32_t entries = BenchField<int32_t>(record + 8);
        for (int32_t entry = 0; entry < entries; ++entry) {
            uint8_t* commandField = record + 16 + 16 * entry + 8;
            BenchAdd(commandField, base);
            uint8_t* command = BenchAddress(commandField);
            BenchAdd(command, base);
            const uint32_t mask = BenchField<uint32_t>(command + 8);
            const int32_t count = BenchField<int16_t>(command + 12);
            for (int32_t k = 0; k < count; ++k) {
                uint8_t* value = command + 16 + 8 * k;
                BenchAdd(value, base);
                if ((mask >> (k % 32)) & 1u) {
                    BenchAdd(BenchAddress(value), base);
                }
            }
            const int32_t id =
                Vantor::Velk::DemoCommandTable::FindId(std::string_view(reinterpret_cast<char*>(BenchAddress(command))));
            std::memcpy(command + 8, &id, 4);
        }
    }
    package[0] = '!';
}

void BM_DemoPackageRelocateChecked(benchmark::State& state) {
    const std::vector<uint8_t>& stored = StoredBenchPackage();
    std::vector<uint8_t> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = stored;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Vantor::Velk::DemoPackage::Relocate(copy.data(), copy.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
    state.counters["bytes"] = static_cast<double>(stored.size());
}

void BM_DemoPackageRelocateUnchecked(benchmark::State& state) {
    const std::vector<uint8_t>& stored = StoredBenchPackage();
    std::vector<uint8_t> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = stored;
        state.ResumeTiming();
        RelocateUnchecked(copy.data());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

BENCHMARK(BM_DemoPackageRelocateChecked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoPackageRelocateUnchecked)->Unit(benchmark::kMicrosecond);

} // namespace
