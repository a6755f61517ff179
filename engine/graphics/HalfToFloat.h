#pragma once
// Half-precision values of animation and motion images to floats. A value whose low 15 bits are
// 0 is the signed zero; any other keeps its sign, takes exponent + 112 and its mantissa shifted to
// the float's top: exponents 0 and 31 are not treated apart (no subnormals, infinities or NaNs).

#include <cstdint>

namespace Vantor {

float HalfToFloat(uint16_t half);
// Converts `count` halves into `count` floats, four at a time, then the rest.
void HalfToFloatArray(float* out, const uint16_t* in, uint32_t count);

} // namespace Vantor
