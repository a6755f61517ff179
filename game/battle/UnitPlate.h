#pragma once
// The plate of one battle unit as far as the demo sequencer reaches it: the row mark animation that
// shows which units take part in the attack being played. Main thread only.

#include "game/resource/layout/LayoutAnim.h"

namespace Vantor::Velk {

struct UnitPlate {
    LayoutAnimHandle rowAnimA = 0;
};

} // namespace Vantor::Velk
