#include "game/battle/PointCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

TEST(PointCounterTest, GainsRaiseTheLevelAtTwoAndFivePoints) {
    PointCounter counter(0);
    const std::vector<std::array<int32_t, 4>> steps = {
        // gain, level, progress, total
        {1, 1, 1, 1},
        {1, 2, 0, 2},
        {3, 3, 3, 5},
        {4, 3, 3, 9},
    };
    for (const auto& step : steps) {
        counter.AddPoints(step[0], 2);
        EXPECT_EQ(step[1], counter.level) << step[3];
        EXPECT_EQ(step[2], counter.progress) << step[3];
        EXPECT_EQ(step[3], counter.total);
        EXPECT_EQ(step[0], counter.lastGain);
    }
    EXPECT_EQ(9, counter.kindSums[2]);
    counter.AddPoints(5, 8); // a kind outside 0-7 adds to the total only
    EXPECT_EQ(14, counter.total);
    EXPECT_EQ(9, counter.kindSums[2]);
}

TEST(PointCounterTest, ALevelLessCounterOnlyCounts) {
    PointCounter counter(1);
    counter.levelLess = 1;
    counter.AddPoints(4, 0);
    counter.AddPoints(3, 0);
    EXPECT_EQ(1, counter.level);
    EXPECT_EQ(0, counter.progress);
    EXPECT_EQ(7, counter.total);
    EXPECT_EQ(7, counter.kindSums[0]);
}

TEST(PointDisplayTest, GainsWithinTheGainAnimationAddUp) {
    PointDisplay display(0);
    display.ShowPoints(1, 1, 1, 0, 0);
    EXPECT_EQ(1, display.shownGain);
    EXPECT_TRUE(display.IsGainAnimationAlive());
    display.Update();
    display.ShowPoints(2, 1, 1, 0, 0);
    EXPECT_EQ(3, display.shownGain);
    for (int32_t frame = 0; frame < PointDisplay::kGainFrames; ++frame) {
        display.Update();
    }
    EXPECT_FALSE(display.IsGainAnimationAlive());
    display.ShowPoints(2, 1, 1, 0, 0);
    EXPECT_EQ(2, display.shownGain);
}

TEST(PointDisplayTest, ALevelUpPresentationEndsAtFrame150) {
    PointDisplay display(1);
    display.ShowPoints(1, 1, 1, 0, 0);
    EXPECT_EQ(-1, display.timer); // no level-up
    display.ShowPoints(1, 2, 0, 0, 0);
    EXPECT_EQ(2, display.level);
    EXPECT_EQ(0, display.timer);
    for (int32_t frame = 0; frame < PointDisplay::kLevelUpEnd; ++frame) {
        display.Update();
    }
    EXPECT_EQ(PointDisplay::kLevelUpEnd, display.timer);
    display.Update();
    EXPECT_EQ(-1, display.timer);
    EXPECT_EQ(0, display.busy);
    display.Update();
    EXPECT_EQ(-1, display.timer);
}

} // namespace
} // namespace Vantor::Velk
