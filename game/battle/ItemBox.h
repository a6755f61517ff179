#pragma once
// The item box: the items a player gained during a play, kept by the game system. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class ItemBox {
public:
    ItemBox() { Initialize(); }

    // Clears the lists, the two counters and the 16-byte block, then re-initialises.
    void Clear();
    // Sets the initial state (empty lists, counters 0).
    void Initialize();

    std::vector<int32_t> items;
    std::vector<int32_t> accessories;
    int32_t counterA = 0;
    int32_t counterB = 0;
    std::array<uint8_t, 16> block{};
};

} // namespace Vantor::Velk
