// Grouping the 804 readings of the sample character dictionary into the initial-letter groups of the
// Japanese table, against a plain loop that reads each reading's first code unit and looks its group up
// in a 65,536-entry array built from the same letter classes (and appends the entry to that group).
// Each iteration times one grouping and one plain pass over the same readings, one after the other;
// the counter "vs_plain_lookup" is the summed grouping time divided by the summed plain time. Goal: at
// most 3.

#include "game/menu/character/CharaInitialFilters.h"
#include "tools/SampleCharaTables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Vantor::Velk::CharaInitialFilterTables;
using Vantor::Velk::CharaInitialGroup;
using Vantor::Velk::Menu::MenuCharaSelectListItemData;

std::u16string Wide(const std::string& text) {
    // The sample readings are kana and Latin letters: decode UTF-8 of up to three bytes.
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            i += 1;
        } else if (byte < 0xE0) {
            out.push_back(static_cast<char16_t>(((byte & 0x1F) << 6) | (text[i + 1] & 0x3F)));
            i += 2;
        } else {
            out.push_back(static_cast<char16_t>(((byte & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                                                (text[i + 2] & 0x3F)));
            i += 3;
        }
    }
    return out;
}

const std::vector<MenuCharaSelectListItemData>& Readings() {
    static const std::vector<MenuCharaSelectListItemData> rows = [] {
        std::vector<MenuCharaSelectListItemData> out;
        const auto data = Velk::Tools::MakeSampleCharaData(Velk::Tools::SampleAvatarRaceLabels());
        for (const auto& row : data.readings) {
            out.emplace_back(row.name, row.variant, row.form, Wide(row.reading), 1, row.number);
        }
        return out;
    }();
    return rows;
}

// The plain pass's array: the group of each first code unit, from the table's letter classes.
const std::vector<int8_t>& PlainIndex() {
    static const std::vector<int8_t> index = [] {
        std::vector<int8_t> out(0x10000, -1);
        const auto& entries = CharaInitialFilterTables(0).Entries();
        for (size_t e = entries.size(); e-- > 0;) {
            for (uint32_t unit = 0; unit < 0x10000; ++unit) {
                if (entries[e].pattern->Contains(static_cast<char16_t>(unit))) {
                    out[unit] = static_cast<int8_t>(e);
                }
            }
        }
        return out;
    }();
    return index;
}

void BM_CharaGroups(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto& readings = Readings();
    const auto& index = PlainIndex();
    const size_t groupCount = CharaInitialFilterTables(0).Entries().size();
    std::vector<CharaInitialGroup> groups;
    std::vector<std::vector<const MenuCharaSelectListItemData*>> plain(groupCount);
    double grouping = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Vantor::Velk::GroupCharaReadings(0, readings, &groups);
        benchmark::DoNotOptimize(groups.data());
        const auto middle = Clock::now();
        for (auto& members : plain) {
            members.clear();
        }
        for (const auto& row : readings) {
            const int8_t group = row.reading.empty() ? -1 : index[row.reading.front()];
            if (group >= 0) {
                plain[static_cast<size_t>(group)].push_back(&row);
            }
        }
        benchmark::DoNotOptimize(plain.data());
        const auto end = Clock::now();
        grouping += std::chrono::duration<double>(middle - start).count();
        baseline += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["vs_plain_lookup"] = baseline > 0.0 ? grouping / baseline : 0.0;
    state.counters["grouping_ns"] = grouping * 1e9 / static_cast<double>(state.iterations());
    state.counters["plain_ns"] = baseline * 1e9 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CharaGroups);

} // namespace
