#include "game/menu/widgets/BonusDraw.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk::Menu {
namespace {

// Hands out the values in order, then repeats the last one.
struct Sequence {
    std::vector<uint32_t> values;
    size_t next = 0;
    uint32_t operator()() { return values[next < values.size() ? next++ : values.size() - 1]; }
};

TEST(BonusDrawTest, RepeatedNumbersAreDrawnAgain) {
    Sequence source{{105, 5, 205, 42, 1042, 99, 7, 3}};
    BonusDraw draw;
    draw.DrawNumbers(std::ref(source));
    EXPECT_TRUE(draw.IsDrawn());
    EXPECT_EQ(draw.numbers, (std::array<uint8_t, 5>{5, 42, 99, 7, 3}));
    EXPECT_EQ(source.next, 8u);
}

TEST(BonusDrawTest, AStuckSourceStillEndsWithFiveNumbers) {
    Sequence source{{1, 2}};
    BonusDraw draw;
    draw.DrawNumbers(std::ref(source));
    EXPECT_EQ(draw.numbers, (std::array<uint8_t, 5>{1, 2, 0, 3, 4}));
}

TEST(BonusDrawTest, DecideHitsOnlyInSeries1OutsideEventTypes0To3) {
    BonusDraw draw;
    draw.numbers = {10, 20, 30, 40, 50};
    const struct {
        int32_t series;
        int32_t eventType;
        uint32_t value;
        uint8_t hit;
    } cases[] = {{1, -1, 0x1234'5614, 1}, {1, 4, 0x32, 1},  {1, 3, 0x32, 0}, {1, 0, 0x0a, 0},
                 {2, -1, 0x0a, 0},        {1, -1, 0x0b, 0}, {1, 7, 0x1e, 1}};
    for (const auto& test : cases) {
        draw.hit = 9;
        draw.Decide(test.series, test.eventType, [&] { return test.value; });
        EXPECT_EQ(draw.hit, test.hit) << test.series << "/" << test.eventType << "/" << test.value;
    }
}

} // namespace
} // namespace Vantor::Velk::Menu
