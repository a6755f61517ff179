#pragma once
// The current local time as one 64-bit value: 100-nanosecond units since 1601-01-01, local time.

#include <cstdint>

namespace Vantor::Velk {

int64_t GetLocalTimeValue();

} // namespace Vantor::Velk
