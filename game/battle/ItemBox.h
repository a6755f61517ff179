#pragma once
// The item box: the items a player gained during a play, kept by the game system. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// What one equipped item adds in a battle, and the totals of a side's items.
struct ItemEffectValues {
    int32_t hitPoints = 0;
    int32_t power = 0;
    int32_t guard = 0;
};

class ItemBox {
public:
    // The totals of `count` items (all of them for -1), each sum saturated.
    static ItemEffectValues SumEffects(const std::vector<ItemEffectValues>& items, int32_t count);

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
