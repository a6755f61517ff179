#pragma once
// Float to integer conversions that never leave the target range.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vantor {

// Truncation toward zero, saturated at the 32-bit limits; not-a-number gives 0.
inline int32_t SaturatingTruncateToInt32(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace Vantor
