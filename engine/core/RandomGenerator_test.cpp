#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>

namespace Vantor {
namespace {

TEST(RandomGeneratorTest, FirstDrawsFromStateZero) {
    RandomGenerator generator;
    EXPECT_EQ(generator.NextUInt(), 0xF35F3C6Eu);
    EXPECT_EQ(generator.NextUInt(), 0xD8F57116u);
    // The output is the new state.
    EXPECT_EQ(generator.GetSeed(), 0xD8F57116u);
}

TEST(RandomGeneratorTest, DrawIsTheRotatedLinearStep) {
    for (uint32_t seed : {1u, 0x12345678u, 0xFFFFFFFFu}) {
        RandomGenerator generator;
        generator.SetSeed(seed);
        const uint32_t stepped = seed * 1664525u + 1013904223u;
        EXPECT_EQ(generator.NextUInt(), (stepped << 16) | (stepped >> 16)) << seed;
    }
}

TEST(RandomGeneratorTest, SameSeedSameSequence) {
    RandomGenerator first;
    RandomGenerator second;
    first.SetSeed(42);
    second.SetSeed(42);
    for (int draw = 0; draw < 100; ++draw) {
        ASSERT_EQ(first.NextUInt(), second.NextUInt()) << draw;
    }
    second.SetSeed(43);
    EXPECT_NE(first.NextUInt(), second.NextUInt());
}

TEST(RandomGeneratorTest, FloatTakesTheTopBitsOfTheDraw) {
    // From state 0 the first draw is 0xF35F3C6E: its top 23 bits make the mantissa.
    RandomGenerator generator;
    const float expected = std::bit_cast<float>((0xF35F3C6Eu >> 9) | 0x3F800000u) - 1.0f;
    EXPECT_EQ(generator.NextFloat(), expected);
    // Every float lies in [0, 1), including the largest and smallest draws.
    for (uint32_t seed : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x12345678u}) {
        generator.SetSeed(seed);
        for (int draw = 0; draw < 50; ++draw) {
            const float value = generator.NextFloat();
            ASSERT_GE(value, 0.0f);
            ASSERT_LT(value, 1.0f);
        }
    }
}

TEST(RandomGeneratorTest, LargestFloatIsJustBelowOne) {
    // A state whose next draw has all 23 top bits set: the float is 1 - 2^-23.
    const uint32_t wanted = 0xFFFFFF80u;
    const uint32_t unrotated = (wanted << 16) | (wanted >> 16);
    // Invert the linear step: state = (unrotated - increment) * multiplier^-1 (mod 2^32).
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - RandomGenerator::kMultiplier * inverse;
    }
    RandomGenerator generator;
    generator.SetSeed((unrotated - RandomGenerator::kIncrement) * inverse);
    EXPECT_EQ(generator.NextFloat(), 1.0f - 1.0f / 8388608.0f);
    EXPECT_EQ(generator.GetSeed(), wanted);
}

TEST(RandomGeneratorTest, RangeDrawsConsumeOneStepEach) {
    struct RangeCase {
        uint32_t draw;
        int32_t lo;
        int32_t hi;
        int32_t expected;
    };
    const RangeCase cases[] = {
        {0xF35F3C6Eu, 5, 5, 5},                                   // lo = hi answers lo
        {17u, 0, 9, 7},                                           // 17 % 10
        {17u, -3, 3, -3 + 3},                                     // 17 % 7 = 3
        {0xFFFFFFFFu, 10, 20, 10 + static_cast<int32_t>(0xFFFFFFFFu % 11u)},
        {0x80000000u, 0, -1, static_cast<int32_t>(0x80000000u)},  // the full range: lo + the draw
        {5u, INT32_MIN, INT32_MAX, INT32_MIN + 5},                // the full range again
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(RandomGenerator::MapToRange(c.draw, c.lo, c.hi), c.expected) << c.draw << " " << c.lo;
    }
    RandomGenerator generator;
    EXPECT_EQ(generator.NextInRange(7, 7), 7);
    EXPECT_EQ(generator.GetSeed(), 0xF35F3C6Eu);
    EXPECT_EQ(generator.NextInRange(1, 0), static_cast<int32_t>(1u + 0xD8F57116u));
}

TEST(RandomGeneratorTest, ClockSeedIsWholeMillisecondsFolded) {
    struct ClockCase {
        uint64_t time;
        uint32_t seed;
    };
    const ClockCase cases[] = {
        {0, 0},
        {9999, 0},                                               // one millisecond shares its seed
        {10000, 1},
        {42949672950000ull, 4294967295u + 1u},                   // m = 2^32 - 1 folds to 0
        {17000000000000000ull, static_cast<uint32_t>(1700000000000ull + 395u)},
    };
    for (const ClockCase& c : cases) {
        EXPECT_EQ(c.seed, MakeClockSeedFor(c.time)) << c.time;
    }
    // The live clock moves forward (milliseconds since 1970 are far from 0).
    EXPECT_NE(MakeClockSeed(), 0u);
}

} // namespace
} // namespace Vantor
