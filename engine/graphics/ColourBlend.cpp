#include "engine/graphics/ColourBlend.h"

#include <algorithm>

namespace Vantor {

void BlendColourTowards(float colour[4], const float target[4], float weight) {
    if (weight == 0.0f) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        colour[i] = std::max(weight * target[i] + (1.0f - weight) * colour[i], 0.0f);
    }
}

} // namespace Vantor
