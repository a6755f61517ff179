#include "game/menu/widgets/StatePart.h"
#include "game/menu/widgets/StepPart.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk::Menu {
namespace {

// Records each handler run with the counters it saw.
class CountingPart : public StatePart {
public:
    struct Seen {
        int which;
        int32_t previous;
        uint32_t frames;
        int32_t subStep;
    };
    void First() {
        seen.push_back({1, previousFrameCount, frameCount, subStep});
        ++subStep;
        if (switchAfterFirst) {
            SetState(&CountingPart::Second);
        }
    }
    void Second() { seen.push_back({2, previousFrameCount, frameCount, subStep}); }
    bool switchAfterFirst = false;
    std::vector<Seen> seen;
};

class IdleFromTheStart : public StatePart {
public:
    IdleFromTheStart() { SetState(&StatePart::Idle); }
};

TEST(StatePartTest, APartWithoutAHandlerDoesNothingAndIsNotIdle) {
    CountingPart part;
    part.Run();
    part.Tick();
    EXPECT_TRUE(part.seen.empty());
    EXPECT_FALSE(IsIdle(part));
    EXPECT_EQ(part.frameCount, 1u);
}

TEST(StatePartTest, APartStartingIdleIsIdleBeforeItsFirstTickAndTickingChangesNothing) {
    IdleFromTheStart part;
    EXPECT_TRUE(IsIdle(part));
    part.Tick();
    EXPECT_TRUE(IsIdle(part));
    EXPECT_EQ(part.subStep, 0);
    CountingPart other;
    other.SetState(&CountingPart::Second);
    EXPECT_FALSE(IsIdle(other)); // another handler is not the empty one
}

TEST(StatePartTest, TheFrameCountStopsAtItsLimitAndTheHandlerStillRuns) {
    CountingPart part;
    part.SetState(&CountingPart::Second);
    part.frameCount = 0xFFFFFFFEu;
    part.Tick();
    EXPECT_EQ(part.frameCount, 0xFFFFFFFFu);
    part.Tick();
    EXPECT_EQ(part.frameCount, 0xFFFFFFFFu);
    EXPECT_EQ(part.previousFrameCount, static_cast<int32_t>(0xFFFFFFFFu));
    EXPECT_EQ(part.seen.size(), 2u);
}

TEST(StatePartTest, AStateSwitchResetsTheCountersAndTheNewHandlerRunsOnTheNextTick) {
    CountingPart part;
    part.switchAfterFirst = true;
    part.SetState(&CountingPart::First);
    part.Tick();
    part.Tick();
    part.Tick();
    part.Tick();
    ASSERT_EQ(part.seen.size(), 4u);
    EXPECT_EQ(part.seen[0].which, 1);
    EXPECT_EQ(part.seen[0].frames, 1u);
    // The switch took effect after the first tick: frame count and sub-step 0, the previous count kept.
    EXPECT_EQ(part.seen[1].which, 2);
    EXPECT_EQ(part.seen[1].frames, 1u);
    EXPECT_EQ(part.seen[1].previous, 0);
    EXPECT_EQ(part.seen[1].subStep, 0);
    EXPECT_EQ(part.seen[3].frames, 3u);
    EXPECT_EQ(part.seen[3].previous, 2);

    part.subStep = 5;
    part.previousFrameCount = 7;
    part.SetState(&CountingPart::First);
    EXPECT_EQ(part.frameCount, 0u);
    EXPECT_EQ(part.subStep, 0);
    EXPECT_EQ(part.previousFrameCount, 7);
}

TEST(StepPartTest, APhaseChangeAlwaysPutsTheSubStepBackToZero) {
    StepPart part("test part");
    EXPECT_EQ(part.GetPhase(), 0);
    part.NextSubStep();
    part.NextSubStep();
    EXPECT_EQ(part.GetSubStep(), 2);
    part.SetPhase(1);
    EXPECT_EQ(part.GetPhase(), 1);
    EXPECT_EQ(part.GetSubStep(), 0);
    part.NextSubStep();
    part.SetPhase(1); // the same phase again
    EXPECT_EQ(part.GetSubStep(), 0);
}

} // namespace
} // namespace Vantor::Velk::Menu
