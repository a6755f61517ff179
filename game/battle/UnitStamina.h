#pragma once
// The stamina of one battle unit, 0 to 100: a unit at 0 or below cannot act or attack. Abilities that
// write stamina directly clamp it themselves. Main thread only.

#include "game/battle/StatTarget.h"

#include <cstdint>

namespace Vantor::Velk {

class UnitStamina : public StatTarget {
public:
    static constexpr int32_t kFull = 100;
    int32_t value = kFull;
};

} // namespace Vantor::Velk
