#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

// State carried from one mission play screen to the next. Always copied whole; the receiver never keeps a
// pointer to the sender's record.
struct MissionPlayHandOver {
    // The mission list's list state: 36 32-bit values and one 64-bit value.
    struct ListState {
        std::array<std::int32_t, 36> values{};
        std::int64_t wide = 0;
        ListState() { values[21] = -1; }
        bool operator==(const ListState&) const = default;
    };

    std::int32_t kind = 0; // 0..2 top choices 1, 2, 5; 3 one creator; 4 search results; 5 ranking
    ListState listState;
    std::int32_t listOption = 1;
    std::array<std::array<std::uint8_t, 16>, 4> searchFilters{};
    std::int32_t searchOption = 0;
    std::u16string creatorName;
    std::int32_t returnPage = 0; // page the mission play top opens on (1..5)

    bool operator==(const MissionPlayHandOver&) const = default;
};

} // namespace Vantor::Velk
