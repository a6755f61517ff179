#pragma once

#include <cstdint>

namespace Vantor::Velk {

// The units' power plates of the battle HUD as the battle core switches them: their shared
// visibility flag (1 shown). Held by the battle context.
struct PowerPlates {
    int32_t visible = 1;
};

} // namespace Vantor::Velk
