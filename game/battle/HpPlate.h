#pragma once
// The HP plate of one side: the team's hit points with their maximum, the recovery factor that scales
// healing, the digit display flag, and the damage armed for the next drain (amount and extra). In the
// online team-battle round the plate's hit points come from the team battle: nothing is added here.
// Main thread only.

#include "game/battle/StatTarget.h"

#include <cstdint>

namespace Vantor::Velk {

class HpPlate : public StatTarget {
public:
    // Adds hit points (a negative amount takes them away), held within 0 and the maximum; nothing in
    // the online team-battle round.
    void AddHp(int32_t amount);
    // Adds the amount scaled by the recovery factor (truncated), as AddHp.
    void AddScaledHp(int32_t amount, int32_t flags);
    // Redraws the digits (counted).
    void RefreshDigits() { ++digitRefreshes; }

    // The team's hit points and their maximum.
    int32_t hp = 0;
    int32_t maxHp = 0;
    float recoveryFactor = 1.0f;
    int32_t showDigits = 1;
    int32_t digitRefreshes = 0;
    int32_t armedAmount = 0;
    int32_t armedExtra = 0;
};

// True in the online team-battle round (play mode 4 with sub-mode 3).
bool IsOnlineTeamBattleRound();

} // namespace Vantor::Velk
