#include "game/spine/GameRoot.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using Platform::Os::Harness::ManualClock;
using Platform::Os::Harness::ScopedClock;

// One frame of a clock case: how the system clock moves before the frame (100-ns units, may be
// negative), whether the clock is enabled, and what the frame must compute.
struct ClockFrame {
    int64_t advance;
    bool enabled;
    int32_t steps;
    float delta;
    int64_t accumulator;
};

struct ClockCase {
    const char* label;
    std::vector<ClockFrame> frames;
};

class GameRootClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(GameRootClockTest, StepsFollowTheFixedStepRule) {
    ManualClock clock;
    ScopedClock scoped(clock);
    GameRoot root;
    // Initial state.
    EXPECT_EQ(1, root.stepCount);
    EXPECT_FLOAT_EQ(0.0166666f, root.stepDelta);
    EXPECT_EQ(-1, root.accumulator);
    EXPECT_EQ(1, root.clockEnabled);
    // The first frame takes the reset path.
    root.AdvanceClock();
    ASSERT_EQ(0, root.accumulator);
    ASSERT_EQ(clock.SystemFileTime(), root.lastTime);
    int frameIndex = 0;
    for (const ClockFrame& frame : GetParam().frames) {
        if (frame.advance >= 0) {
            clock.AdvanceTicks(frame.advance);
        } else {
            clock.SetFileTime(clock.SystemFileTime() - static_cast<uint64_t>(-frame.advance));
        }
        root.SetClockEnabled(frame.enabled);
        root.AdvanceClock();
        EXPECT_EQ(frame.steps, root.GetStepCount()) << GetParam().label << " frame " << frameIndex;
        EXPECT_FLOAT_EQ(frame.delta, root.GetStepDelta()) << GetParam().label << " frame " << frameIndex;
        EXPECT_EQ(frame.accumulator, root.GetAccumulator()) << GetParam().label << " frame " << frameIndex;
        EXPECT_EQ(clock.SystemFileTime(), root.lastTime) << GetParam().label << " frame " << frameIndex;
        ++frameIndex;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameRootClockTest,
    ::testing::Values(
        // 8 ms leaves a negative accumulator; the next frame resets to exactly one step.
        ClockCase{"short frames", {{80000, true, 1, 0.008f, -86666}, {80000, true, 1, 0.0166666f, 0}}},
        ClockCase{"exactly one step", {{166666, true, 1, 0.0166666f, 0}}},
        ClockCase{"40 ms", {{400000, true, 2, 0.04f, 66668}}},
        // 100 ms is beyond four steps: one step of the fixed length, the remainder kept.
        ClockCase{"100 ms stall", {{1000000, true, 1, 0.0166666f, 4}}},
        ClockCase{"66 ms is still caught up", {{660000, true, 3, 0.066f, 160002}}},
        ClockCase{"clock disabled", {{400000, false, 1, 0.0166666f, 0}, {1000000, false, 1, 0.0166666f, 0}}},
        // A clock moving backwards counts the absolute difference.
        ClockCase{"clock moves backwards", {{-400000, true, 2, 0.04f, 66668}}},
        ClockCase{
            "remainder carries over",
            {{400000, true, 2, 0.04f, 66668}, {200000, true, 1, 0.02f, 100002}, {300000, true, 2, 0.03f, 66670}}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) {
        std::string name = info.param.label;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

} // namespace
} // namespace Vantor::Velk
