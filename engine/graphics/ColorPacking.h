#pragma once
// Four float channels to a 32-bit ARGB colour for vertices and constants.

#include <cstdint>

namespace Vantor {

// Each channel becomes max(c x 255, 0) truncated, limited to 255 (NaN gives 0); the result is
// alpha << 24 | red << 16 | green << 8 | blue.
uint32_t PackColorArgbComponents(float red, float green, float blue, float alpha);
// The same for a colour {red, green, blue, alpha}.
uint32_t PackColorArgb(const float colour[4]);

} // namespace Vantor
