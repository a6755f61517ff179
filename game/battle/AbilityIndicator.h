#pragma once
// A side's ability indicator on the battle HUD: the ability it shows, its state and hidden flag.
// Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CardAbility;

class AbilityIndicator {
public:
    static constexpr int32_t kShowing = 3;
    static constexpr uint32_t kHidden = 0x8;
    static constexpr int32_t kShowSheet = 1;
    static constexpr int32_t kShowCue = 65;

    // Shows the ability (state 3) and plays cue 65 of sound sheet 1.
    void SetAbility(CardAbility* shown);
    // State 0, no ability, hidden.
    void Clear();
    // Redraws the indicator from its state.
    void Refresh(int32_t /*full*/) { ++refreshes; }

    CardAbility* ability = nullptr; // not owned
    int32_t state = 0;
    uint32_t flags = 0;
    int32_t refreshes = 0;
};

} // namespace Vantor::Velk
