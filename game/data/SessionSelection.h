#pragma once
// The process-wide record of the current play: the play number, the card indices of the deck in play
// and the values the play collects. A new play overwrites it (PlayRecord::Reset). Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct SessionSelection {
    struct Entry {
        int64_t value = 0;
        int32_t count = 0;
    };

    uint32_t playNumber = 0;
    std::array<int32_t, 7> deckCards{-1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, 7> values{-1, -1, -1, -1, -1, -1, -1};
    int32_t total = 0;
    std::array<Entry, 8> entries{};
    int32_t extra = 0;
    std::array<int32_t, 4> tail{-1, -1, -1, -1};

    static SessionSelection& GetInstance();
};

class PlayRecord {
public:
    // Starts a new play record: everything back to its start values, the play number kept and raised
    // by one. Returns the new play number.
    static uint32_t Reset();
};

} // namespace Vantor::Velk
