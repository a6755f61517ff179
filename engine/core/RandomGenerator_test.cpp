#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <bit>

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

} // namespace
} // namespace Vantor
