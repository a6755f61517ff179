#pragma once
// The birth year of an age on today's local date. Any thread.

#include <cstdint>

namespace Vantor::Velk {

// The current local year minus age, minus 1 more when today's month * 100 + day is below
// birthMonth * 100 + birthDay.
int32_t AgeToBirthYear(int32_t age, int32_t birthMonth, int32_t birthDay);

} // namespace Vantor::Velk
