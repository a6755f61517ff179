#include "game/resource/layout/CountdownTimer.h"

#include "game/resource/layout/LayoutTestSupport.h"
#include "game/resource/layout/TargetStepper2D.h"

#include <cmath>

namespace Vantor::Velk {
namespace {

using LayoutTesting::LayoutModuleTest;

class CountdownTimerTest : public LayoutModuleTest {
protected:
    // Visibility of the five slots: background, tens, ones, danger, time-out.
    static std::string Shown(CountdownTimer& timer) {
        std::string shown;
        for (int i = 0; i < CountdownTimer::kSlotCount; ++i) {
            shown += timer.slots[i].IsVisible() ? '1' : '0';
        }
        return shown;
    }
    static float Pattern(CountdownTimer& timer, int slot) {
        return LayoutAnim::FromHandle(timer.slots[slot].handle)->patternFrame;
    }
};

TEST_F(CountdownTimerTest, BuildsItsFiveScenesByNameAtTheStylePosition) {
    CountdownTimer timer(1);
    for (int i = 0; i < CountdownTimer::kSlotCount; ++i) {
        const LayoutAnim* anim = LayoutAnim::FromHandle(timer.slots[i].handle);
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->fileIndex, 5);
        EXPECT_EQ(anim->sceneIndex, i);
        EXPECT_NE(anim->sceneInstance, nullptr);
        EXPECT_EQ(anim->playerMask, 2);
        EXPECT_EQ(anim->offset[0], 1166.0f);
        EXPECT_EQ(anim->offset[1], 666.0f);
    }
    EXPECT_EQ(Shown(timer), "00000");
    timer.SetStylePosition(4);
    EXPECT_EQ(LayoutAnim::FromHandle(timer.slots[0].handle)->offset[1], 615.0f);
}

TEST_F(CountdownTimerTest, CountsDownThroughTwoDigitsTheDangerDigitAndTimeout) {
    CountdownTimer timer(0);
    timer.Start(100, 90, true); // refused: only the frames per unit change
    EXPECT_EQ(timer.flags, 0u);
    timer.Start(99, 60, false);
    EXPECT_EQ(timer.total, 99u * 60u);
    timer.Start(10, 90, true);
    EXPECT_EQ(timer.flags, CountdownTimer::kShown | CountdownTimer::kRunning);
    EXPECT_EQ(Shown(timer), "11100");
    EXPECT_EQ(Pattern(timer, 1), 1.0f);
    EXPECT_EQ(Pattern(timer, 2), 0.0f);
    for (int i = 0; i < 90; ++i) {
        timer.Update();
    }
    EXPECT_EQ(timer.remaining, 810u);
    EXPECT_EQ(Shown(timer), "10010");
    EXPECT_EQ(Pattern(timer, 3), 9.0f);

    timer.remaining = 5;
    EXPECT_EQ(timer.Tick(0, 100), 0u); // elapsed beyond what remains: ends at 0
    EXPECT_NE(timer.flags & CountdownTimer::kTimedOut, 0u);
    EXPECT_EQ(Shown(timer), "00001");
    timer.Update(); // the time-out bit lasts one update
    EXPECT_EQ(timer.flags & CountdownTimer::kTimedOut, 0u);
    timer.Tick(0, 5);
    EXPECT_EQ(timer.flags & CountdownTimer::kTimedOut, 0u);

    timer.Start(3, 0, true); // no frames per unit: nothing changes
    EXPECT_EQ(timer.framesPerUnit, 90u);
    EXPECT_EQ(timer.remaining, 0u);
}

TEST_F(CountdownTimerTest, StartAtZeroShowsTimeoutAndShowDoesNotRestart) {
    CountdownTimer timer(0);
    timer.Start(0, 90, true);
    EXPECT_EQ(Shown(timer), "00001");
    EXPECT_EQ(timer.flags & CountdownTimer::kTimedOut, 0u);
    timer.Hide();
    EXPECT_EQ(Shown(timer), "00000");
    timer.Start(20, 90, false);
    timer.Show();
    EXPECT_EQ(Shown(timer), "11100");
    LayoutAnim::FromHandle(timer.slots[0].handle)->frame = 6.0f;
    timer.Show(); // already shown: no restart
    EXPECT_EQ(LayoutAnim::FromHandle(timer.slots[0].handle)->frame, 6.0f);
}

TEST(ClassifyDirection4Test, ClassesAroundTheViewingDirection) {
    const float pi = 3.14159265f;
    struct DirectionCase {
        float hx;
        float hz;
        float yaw;
        uint32_t expected;
    };
    const DirectionCase cases[] = {
        {0, -1, 0, 1}, {0, 1, 0, 2}, {1, 0, 0, 4}, {-1, 0, 0, 4}, {-1, 0, pi, 3}, {1, 0, pi, 4},
    };
    for (const DirectionCase& c : cases) {
        const float a[4] = {c.hx, 0, c.hz, 0};
        const float b[4] = {0, 0, 0, 0};
        float direction[4] = {0, c.yaw, 0, 0};
        EXPECT_EQ(ClassifyDirection4(a, b, direction), c.expected) << c.hx << " " << c.hz << " " << c.yaw;
        EXPECT_NEAR(direction[2], -std::cos(c.yaw), 1e-6f);
    }
    const float same[4] = {1, 2, 3, 4};
    float untouched[4] = {7, 0.5f, 7, 7};
    EXPECT_EQ(ClassifyDirection4(same, same, untouched), 0u);
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST(TargetStepper2DTest, StepsStopAtTheTargetAndListsStayBounded) {
    TargetStepper2D stepper;
    stepper.targetX = 10.0f;
    stepper.stepX = 4.0f;
    stepper.targetY = -3.0f;
    stepper.stepY = -5.0f;
    stepper.Step();
    EXPECT_EQ(stepper.x, 4.0f);
    EXPECT_EQ(stepper.y, -3.0f);
    EXPECT_EQ(stepper.stepY, 0.0f);
    stepper.Step();
    stepper.Step();
    EXPECT_EQ(stepper.x, 10.0f);
    EXPECT_EQ(stepper.stepX, 0.0f);

    int32_t items[2] = {0, 0};
    BoundedIntList list{2, 0, items};
    list.Push(5);
    list.Push(6);
    list.Push(7);
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(items[1], 6);
}

} // namespace
} // namespace Vantor::Velk
