#include "engine/graphics/HalfToFloat.h"

#include <bit>

namespace Vantor {

float HalfToFloat(uint16_t half) {
    const uint32_t h = half;
    if ((h & 0x7FFFu) == 0) {
        return std::bit_cast<float>(h << 16);
    }
    const uint32_t bits = ((h >> 15) << 31) | ((((h >> 10) & 31u) + 112u) << 23) | ((h & 0x3FFu) << 13);
    return std::bit_cast<float>(bits);
}

void HalfToFloatArray(float* out, const uint16_t* in, uint32_t count) {
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        out[i] = HalfToFloat(in[i]);
        out[i + 1] = HalfToFloat(in[i + 1]);
        out[i + 2] = HalfToFloat(in[i + 2]);
        out[i + 3] = HalfToFloat(in[i + 3]);
    }
    for (; i < count; ++i) {
        out[i] = HalfToFloat(in[i]);
    }
}

} // namespace Vantor
