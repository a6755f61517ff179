#include "game/battle/StatTarget.h"

#include "engine/core/SaturatingCast.h"

#include <cmath>
#include <limits>

namespace Vantor::Velk {

int32_t SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t TruncateToInt32(float value) {
    return SaturatingTruncateToInt32(value);
}

} // namespace Vantor::Velk
