#pragma once
// Waiting for a thread of the program to end.

#include <cstdint>

namespace Platform::Os {
struct ThreadHandle;
}

namespace Vantor::Velk {

// Waits without time limit for the thread to end, reads its exit code, closes the handle and clears
// the holder. An empty holder is left alone (the result is then 0). Returns the exit code.
uint32_t JoinThread(Platform::Os::ThreadHandle*& holder);

} // namespace Vantor::Velk
