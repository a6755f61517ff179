// Reading all 444 slot fields of the current avatar slot through PlayerRecord::ReadSlotField32, against a
// baseline that reads the same 444 values from the same block bytes with a precomputed (offset, start
// bit, count) table: one load, shift, mask and table bit reversal each. Goal: within 3x of the baseline.
#include "game/data/BitField.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SavePlayData.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Vantor::Velk::PlayerRecord;

constexpr size_t kFieldCount = 444;

struct RecordBenchData {
    RecordBenchData() : progress(PlayerRecord::kProgressSize) {
        play.Image().Set<uint8_t>(Vantor::Velk::SavePlayData::kSlotCount, 4);
        play.Image().Set<uint8_t>(Vantor::Velk::SavePlayData::kCurrentSlot, 2);
        uint32_t x = 12345;
        for (uint8_t& byte : progress) {
            x = x * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(x >> 24);
        }
    }
    Vantor::Velk::SavePlayData play;
    std::vector<uint8_t> progress;
};

void BM_ReadSlotFields(benchmark::State& state) {
    RecordBenchData data;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (size_t n = 0; n < kFieldCount; ++n) {
            sum += PlayerRecord::ReadSlotField32(data.progress.data(), n);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFieldCount));
}
BENCHMARK(BM_ReadSlotFields);

void BM_ReadSlotFieldsBaseline(benchmark::State& state) {
    RecordBenchData data;
    struct Field {
        uint32_t offset;
        uint32_t start;
        uint32_t count;
    };
    std::array<Field, kFieldCount> fields{};
    const Vantor::Velk::FieldTable& table = Vantor::Velk::ProgressFieldsV9();
    for (size_t n = 0; n < kFieldCount; ++n) {
        // The block of the current slot (2) below field 386, slot 0's from there on.
        const uint32_t block = 3172 + (n < 386 ? 2 * 460 : 0);
        fields[n] = {block + table[n].offset, table[n].startBit, table[n].bitCount};
    }
    std::array<uint8_t, 256> reversed{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint8_t r = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            r = static_cast<uint8_t>(r | ((b >> i & 1) << (7 - i)));
        }
        reversed[b] = r;
    }
    const uint8_t* bytes = data.progress.data();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Field& field : fields) {
            uint64_t raw;
            std::memcpy(&raw, bytes + field.offset, sizeof(raw));
            const uint32_t x = static_cast<uint32_t>((raw >> field.start) & ((uint64_t{1} << field.count) - 1));
            const uint32_t r = static_cast<uint32_t>(reversed[x & 0xFF]) << 24 | static_cast<uint32_t>(reversed[x >> 8 & 0xFF]) << 16 |
                               static_cast<uint32_t>(reversed[x >> 16 & 0xFF]) << 8 | reversed[x >> 24];
            sum += r >> (32 - field.count);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFieldCount));
}
BENCHMARK(BM_ReadSlotFieldsBaseline);

} // namespace
