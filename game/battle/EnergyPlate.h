#pragma once
// The energy plate of one team: the points a special move costs. Main thread only.

#include "game/battle/StatTarget.h"

#include <cstdint>

namespace Vantor::Velk {

class EnergyPlate : public StatTarget {
public:
    int32_t points = 0;
};

} // namespace Vantor::Velk
