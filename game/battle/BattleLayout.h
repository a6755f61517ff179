#pragma once
// The battle layout's values that the battle rules read: the three zone thresholds (y on the 720
// scale; a card at or above a threshold's height stands in that zone) and the card panel table, one
// entry per unit slot 0-8 with the card's normalised position, its position in the 1110 x 636 layout,
// its two facing angles, its contact value and the first value written for side 0's units. The
// thresholds are layout data of our own: game-data section "BattleLayout", keys "ZoneThreshold.1" to
// "ZoneThreshold.3" (numbers, t1 < t2 < t3). Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct CardPanelEntry {
    float x = 0.0f; // normalised 0..1
    float y = 0.0f;
    float layoutX = 0.0f; // pixels of the 1110 x 636 layout
    float layoutY = 0.0f;
    int32_t firstAngle = 0;
    int32_t secondAngle = 0;
    int32_t contact = 0;
    int32_t firstValue = 0;
};

class BattleLayout {
public:
    static constexpr int32_t kPanelEntries = 9;
    static constexpr int32_t kZoneThresholds = 3;
    static constexpr const char* kSection = "BattleLayout";
    // A threshold no y reaches: without thresholds every card stands outside the zones.
    static constexpr float kNoThreshold = -1.0f;

    // Thresholds from the game data (kNoThreshold each when they are missing).
    BattleLayout();

    // The panel entry of a slot, or null (logged) for a slot outside 0-8.
    CardPanelEntry* GetPanelEntry(int32_t slot);
    const CardPanelEntry* GetPanelEntry(int32_t slot) const;
    // The zone of a y on the 720 scale: 3 when y <= t1, 2 when y <= t2, 1 when y <= t3, else 0.
    int32_t ZoneOfY(float y) const;
    // Reads the thresholds from the game data; false (logged, thresholds unchanged) when a key is
    // missing, not a number or out of order.
    bool LoadThresholds();

    std::array<float, kZoneThresholds> zoneThresholds{kNoThreshold, kNoThreshold, kNoThreshold};
    std::array<CardPanelEntry, kPanelEntries> panel{};
};

} // namespace Vantor::Velk
