#include "game/battle/StatTarget.h"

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
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is the first float outside the range.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace Vantor::Velk
