#pragma once
// Test support of the demo sequencer: the shared battle seed that makes a chosen value the next draw.

#include <cstdint>

namespace Vantor::Velk::TestSupport {

// The state from which the next draw of the shared battle seed is exactly `draw` (the step
// state x 1664525 + 1013904223 rotated by 16 bits, run backwards).
inline uint32_t SeedBefore(uint32_t draw) {
    const uint32_t multiplier = 1664525u;
    uint32_t inverse = multiplier;
    for (int32_t i = 0; i < 5; ++i) {
        inverse *= 2u - multiplier * inverse;
    }
    const uint32_t stepped = (draw >> 16) | (draw << 16);
    return (stepped - 1013904223u) * inverse;
}

} // namespace Vantor::Velk::TestSupport
