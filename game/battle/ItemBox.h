#pragma once
// The item box: the items a player gained during a play and the two sides' equipped items, kept by
// the game system (one box at a time; the battle reaches it through GetCurrent). Main thread only.

#include "game/battle/ItemEntry.h"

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

    // One side's equipped item: its entry and its item type (0-7; type 2 enables the battle's random
    // order mark).
    struct SideItem {
        ItemEntry entry;
        int32_t type = 0;
    };

    // The box becomes the current one until it is destroyed.
    ItemBox();
    ~ItemBox();
    ItemBox(const ItemBox&) = delete;
    ItemBox& operator=(const ItemBox&) = delete;
    // The most recently created box still alive, or null.
    static ItemBox* GetCurrent();

    // Clears the lists, the two counters, the 16-byte block and both side items, then re-initialises.
    void Clear();
    // Sets the initial state (empty lists, counters 0).
    void Initialize();

    std::vector<int32_t> items;
    std::vector<int32_t> accessories;
    int32_t counterA = 0;
    int32_t counterB = 0;
    std::array<uint8_t, 16> block{};
    // Side 0 and side 1.
    std::array<SideItem, 2> sideItems{};
    // The opponent robot's stored appearance (mask, missiles, shields: 0..2 each).
    std::array<uint8_t, 3> opponentAppearance{};
};

} // namespace Vantor::Velk
