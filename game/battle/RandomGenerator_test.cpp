#include "game/battle/RandomGenerator.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(RandomGeneratorTest, FirstDrawsFromStateZero) {
    RandomGenerator generator;
    EXPECT_EQ(generator.Next(), 0xF35F3C6Eu);
    EXPECT_EQ(generator.Next(), 0xD8F57116u);
    // The output is the new state.
    EXPECT_EQ(generator.GetState(), 0xD8F57116u);
}

TEST(RandomGeneratorTest, DrawIsTheRotatedLinearStep) {
    for (uint32_t seed : {1u, 0x12345678u, 0xFFFFFFFFu}) {
        RandomGenerator generator;
        generator.Seed(seed);
        const uint32_t stepped = seed * 1664525u + 1013904223u;
        EXPECT_EQ(generator.Next(), (stepped << 16) | (stepped >> 16)) << seed;
    }
}

TEST(RandomGeneratorTest, SameSeedSameSequence) {
    RandomGenerator first;
    RandomGenerator second;
    first.Seed(42);
    second.Seed(42);
    for (int draw = 0; draw < 100; ++draw) {
        ASSERT_EQ(first.Next(), second.Next()) << draw;
    }
    second.Seed(43);
    EXPECT_NE(first.Next(), second.Next());
}

} // namespace
} // namespace Vantor::Velk
