#include "engine/graphics/ColorPacking.h"

#include <cmath>

namespace Vantor {

namespace {

uint32_t PackedColorChannel(float channel) {
    const float scaled = channel * 255.0f;
    if (std::isnan(scaled) || scaled <= 0.0f) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<uint32_t>(scaled); // truncated
}

} // namespace

uint32_t PackColorArgbComponents(float red, float green, float blue, float alpha) {
    return PackedColorChannel(alpha) << 24 | PackedColorChannel(red) << 16 | PackedColorChannel(green) << 8 |
           PackedColorChannel(blue);
}

uint32_t PackColorArgb(const float colour[4]) {
    return PackColorArgbComponents(colour[0], colour[1], colour[2], colour[3]);
}

} // namespace Vantor
