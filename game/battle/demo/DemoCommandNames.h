#pragma once
// The names of the demo script commands, in id order (UTF-8). The id of a command is its row.

#include <cstddef>

namespace Vantor::Velk {

inline constexpr size_t kDemoCommandCount = 237;
extern const char* const kDemoCommandNames[kDemoCommandCount];

} // namespace Vantor::Velk
