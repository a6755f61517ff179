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

    // One step of the generator from a state: the new state, which is also the draw.
    static constexpr uint32_t Step(uint32_t state) {
        const uint32_t stepped = state * kMultiplier + kIncrement;
        return (stepped << 16) | (stepped >> 16);
    }
    // A draw mapped onto [lo, hi]: lo + draw % (hi - lo + 1), unsigned. When hi - lo + 1 wraps to 0 (the
    // whole 32-bit range, hi = lo - 1) the answer is lo + draw.
    static int32_t MapToRange(uint32_t draw, int32_t lo, int32_t hi);

    void SetSeed(uint32_t seed) { m_state = seed; }
    uint32_t GetSeed() const { return m_state; }
    uint32_t NextUInt();
    // A draw turned into a float in [0, 1): the draw's top 23 bits as the mantissa of a float in
    // [1, 2), minus 1.
    float NextFloat();
    // One draw mapped onto [lo, hi] (MapToRange); always consumes one step.
    int32_t NextInRange(int32_t lo, int32_t hi) { return MapToRange(NextUInt(), lo, hi); }

private:
    uint32_t m_state = 0;
};

// The clock seed: m = the system time in 100-ns ticks since 1 January 1970 divided by 10,000 (whole
// milliseconds), seed = the low 32 bits of m + m / 4,294,967,295. Seeds taken within one millisecond
// are equal.
uint32_t MakeClockSeed();
// The same for a given time (100-ns ticks since 1970).
uint32_t MakeClockSeedFor(uint64_t unixTime100ns);

} // namespace Vantor
