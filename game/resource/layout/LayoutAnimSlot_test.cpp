#include "game/resource/layout/LayoutAnimSlot.h"

#include "game/battle/TouchTracker.h"
#include "game/menu/widgets/InputIconBinder.h"
#include "game/resource/layout/LayoutTestSupport.h"

namespace Vantor::Velk {
namespace {

using LayoutTesting::LayoutModuleTest;

class LayoutAnimSlotTest : public LayoutModuleTest {
protected:
    void Step(LayoutAnimSlot& slot, int updates) {
        for (int i = 0; i < updates; ++i) {
            Pool().Update();
            slot.Update();
        }
    }
};

TEST_F(LayoutAnimSlotTest, CreateHoldsFrameZeroAndReplacesTheOldAnimation) {
    LayoutAnimSlot slot;
    slot.Create(0, 0, 0, 0, false);
    ASSERT_NE(slot.handle, 0u);
    const LayoutAnimHandle first = slot.handle;
    EXPECT_FALSE(slot.IsVisible());
    EXPECT_EQ(LayoutAnim::FromHandle(first)->rangeEnd, 0.0f);
    slot.Create(0, 0, 0, 4, true);
    EXPECT_NE(LayoutAnim::FromHandle(first)->flags & LayoutAnimFlag::Release, 0u);
    EXPECT_TRUE(slot.IsVisible());
    EXPECT_EQ(slot.GetSceneIndex(), 4);
    LayoutAnimSlot empty;
    EXPECT_FALSE(empty.IsFinished());
    EXPECT_FALSE(empty.IsBusy());
    EXPECT_EQ(empty.GetSceneIndex(), -1);
}

TEST_F(LayoutAnimSlotTest, PlaysRangesAndRunsTheQueuedAction) {
    LayoutAnimSlot backwards;
    backwards.Create(0, 0, 0, 0, true);
    backwards.Play(30.0f, 10.0f, false, false);
    EXPECT_FALSE(backwards.IsFinished());
    Step(backwards, 20);
    EXPECT_EQ(backwards.GetFrame(), 10.0f);
    EXPECT_TRUE(backwards.IsFinished());

    LayoutAnimSlot hiding;
    hiding.Create(0, 0, 0, 0, true);
    hiding.Play(0.0f, 5.0f, false, true);
    Step(hiding, 4);
    EXPECT_FALSE(hiding.IsFinished());
    Pool().Update(); // frame 5: the play has finished, the hide waits for the slot's update
    EXPECT_FALSE(hiding.IsFinished());
    hiding.Update();
    EXPECT_FALSE(hiding.IsVisible());
    EXPECT_TRUE(hiding.IsFinished());

    LayoutAnimSlot intro;
    intro.Create(0, 0, 0, 0, true);
    intro.Play(0.0f, 20.0f, false, false);
    intro.queuedStart = 20.0f;
    intro.queuedEnd = 29.0f;
    intro.queuedAction = LayoutAnimSlotAction::LoopRange;
    for (int i = 0; i < 60; ++i) {
        Step(intro, 1);
        EXPECT_TRUE(intro.IsBusy()) << i;
        EXPECT_FALSE(intro.IsFinished()) << i;
    }
    EXPECT_GE(intro.GetFrame(), 20.0f);

    LayoutAnimSlot hold;
    hold.Create(0, 0, 0, 0, true);
    hold.Play(10.0f, 12.0f, false, false);
    hold.queuedStopFrame = 9.0f;
    hold.queuedAction = LayoutAnimSlotAction::StopAtFrame;
    Step(hold, 3);
    EXPECT_EQ(hold.GetFrame(), 9.0f);
    EXPECT_EQ(hold.queuedAction, LayoutAnimSlotAction::None);
    hold.PlayFrom(3.0f);
    EXPECT_EQ(LayoutAnim::FromHandle(hold.handle)->rangeStart, -1.0f);
}

TEST_F(LayoutAnimSlotTest, DigitSlotsShowANumber) {
    LayoutAnimSlot digits[3];
    LayoutAnimSlot* row[3] = {&digits[0], &digits[1], &digits[2]};
    for (LayoutAnimSlot& slot : digits) {
        slot.Create(0, 0, 0, 0, true);
    }
    struct DigitCase {
        int32_t value;
        bool zeros;
        float patterns[3]; // ones, tens, hundreds
        bool visible[3];
    };
    const DigitCase cases[] = {
        {7, false, {7, 0, 0}, {true, false, false}},
        {0, false, {0, 0, 0}, {true, false, false}},
        {1234, false, {4, 3, 12}, {true, true, true}},
        {5, true, {5, 0, 0}, {true, true, true}},
        {105, false, {5, 0, 1}, {true, true, true}},
    };
    for (const DigitCase& c : cases) {
        ASSERT_TRUE(SetDigitSlots(row, 3, c.value, c.zeros));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(LayoutAnim::FromHandle(digits[i].handle)->patternFrame, c.patterns[i]) << c.value << " " << i;
            EXPECT_EQ(digits[i].IsVisible(), c.visible[i]) << c.value << " " << i;
        }
    }
    EXPECT_FALSE(SetDigitSlots(nullptr, 3, 1, false));
    EXPECT_TRUE(SetDigitSlots(row, 0, 1, false));
    LayoutAnimSlot* many[20] = {};
    EXPECT_FALSE(SetDigitSlots(many, 20, 1, false)); // more digits than a 64-bit divisor holds
    LayoutAnimSlot* gap[3] = {&digits[0], nullptr, &digits[2]};
    EXPECT_FALSE(SetDigitSlots(gap, 3, 999, false));
    EXPECT_EQ(LayoutAnim::FromHandle(digits[2].handle)->patternFrame, 9.0f); // set before the gap was met
}

TEST_F(LayoutAnimSlotTest, InputIconsFollowTheGlyphKindAndSlotsSurviveTerminate) {
    Menu::InputIconBinder binder;
    binder.SetControllerGlyphs(true);
    auto slot = std::make_unique<LayoutAnimSlot>();
    slot->Create(0, 0, 0, 0, true);
    slot->RegisterInputIcon();
    EXPECT_EQ(LayoutAnim::FromHandle(slot->handle)->patternFrame, 1.0f);
    EXPECT_EQ(binder.PatternSwitchCount(), 1u);
    binder.SetControllerGlyphs(false);
    EXPECT_EQ(LayoutAnim::FromHandle(slot->handle)->patternFrame, 0.0f);
    EXPECT_FALSE(slot->IsTouched(0xFFFFFFFFu)); // no touch tracker
    LayoutAnimSlotPoint inside{100.0f, 50.0f};
    EXPECT_TRUE(slot->HitTest(inside));

    manager->Terminate();
    slot.reset(); // releases after the pool is gone: only the holder is zeroed
    EXPECT_EQ(binder.PatternSwitchCount(), 0u);
}

TEST_F(LayoutAnimSlotTest, IsTouchedNeedsAPointOnTheAnimationWhoseStateMeetsTheMask) {
    LayoutAnimSlot slot;
    slot.Create(0, 0, 0, 0, true);             // the tree's root node: 100, 50 with a 20 by 10 hit area
    EXPECT_FALSE(slot.IsTouched(0xFFFFFFFFu)); // no tracker
    TouchTracker tracker;
    TouchPoint off;
    off.state = TouchState::kTapped;
    off.x = 150;
    off.y = 50;
    TouchPoint on = off;
    on.state = TouchState::kPressed;
    on.x = 105;
    tracker.touches = {off, on};
    struct Case {
        const char* name;
        uint32_t mask;
        bool touched;
    };
    const Case cases[] = {
        {"the point on the animation is pressed", TouchState::kPressed, true},
        {"only the point off the animation is tapped", TouchState::kTapped, false},
        {"no point is held", TouchState::kHeld, false},
        {"either state", TouchState::kTapped | TouchState::kPressed, true},
        {"empty mask", 0, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(slot.IsTouched(test.mask), test.touched) << test.name;
    }
    LayoutAnimSlot empty;
    EXPECT_FALSE(empty.IsTouched(TouchState::kPressed));
    tracker.touches.clear();
    EXPECT_FALSE(slot.IsTouched(0xFFFFFFFFu));
}

} // namespace
} // namespace Vantor::Velk
