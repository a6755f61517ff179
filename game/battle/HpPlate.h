#pragma once
// The HP plate of one side as far as the character stats reach it: the team's hit points with their
// maximum, and the damage armed for the next drain (amount and extra). Main thread only.

#include "game/battle/StatTarget.h"

#include <cstdint>

namespace Vantor::Velk {

class HpPlate : public StatTarget {
public:
    // The team's hit points and their maximum.
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t armedAmount = 0;
    int32_t armedExtra = 0;
};

} // namespace Vantor::Velk
