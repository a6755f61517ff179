#pragma once
// The shared 32-bit generator of the engine and the game: a linear congruential step whose result
// is rotated by 16 bits.

#include <cstdint>

namespace Vantor {

// Each draw computes state * 1664525 + 1013904223 (mod 2^32), rotates it left by 16 bits, stores the
// result as the new state and returns it. From state 0 the draws are 0xF35F3C6E, 0xD8F57116, ...
// Not thread-safe; each owner uses its own object.
class RandomGenerator {
public:
    static constexpr uint32_t kMultiplier = 1664525u;
    static constexpr uint32_t kIncrement = 1013904223u;

    void SetSeed(uint32_t seed) { m_state = seed; }
    uint32_t GetSeed() const { return m_state; }
    uint32_t NextUInt();
    // A draw turned into a float in [0, 1): the draw's top 23 bits as the mantissa of a float in
    // [1, 2), minus 1.
    float NextFloat();

private:
    uint32_t m_state = 0;
};

} // namespace Vantor
