#include "engine/core/Clock.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

using Platform::Os::Harness::ManualClock;
using Platform::Os::Harness::ScopedClock;

class ClockTest : public ::testing::Test {
protected:
    ManualClock m_time;
    ScopedClock m_scope{m_time};
    Clock m_clock;
};

TEST_F(ClockTest, NewClockIsPausedAtZero) {
    EXPECT_TRUE(m_clock.IsPaused());
    m_time.AdvanceMilliseconds(500);
    m_clock.Tick();
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetTime());
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetDelta());
}

TEST_F(ClockTest, ResetThenResumeStartsAtZeroAndTicksDeltas) {
    m_time.AdvanceMilliseconds(1000);
    m_clock.Reset();
    m_clock.Resume();
    EXPECT_FALSE(m_clock.IsPaused());
    m_clock.Tick();
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetTime());
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetDelta());

    m_time.AdvanceMilliseconds(250);
    m_clock.Tick();
    EXPECT_FLOAT_EQ(0.25f, m_clock.GetDelta());
    EXPECT_FLOAT_EQ(0.25f, m_clock.GetTime());

    m_time.AdvanceMilliseconds(100);
    m_clock.Tick();
    EXPECT_FLOAT_EQ(0.1f, m_clock.GetDelta());
    EXPECT_FLOAT_EQ(0.35f, m_clock.GetTime());
}

TEST_F(ClockTest, PausedSpanCountsNeitherInTimeNorInTheNextDelta) {
    m_clock.Resume();
    m_time.AdvanceMilliseconds(200);
    m_clock.Tick();
    ASSERT_FLOAT_EQ(0.2f, m_clock.GetTime());

    m_time.AdvanceMilliseconds(50);
    m_clock.Pause();
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetDelta());
    m_time.AdvanceMilliseconds(1000);
    m_clock.Tick();
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetDelta());
    EXPECT_FLOAT_EQ(0.25f, m_clock.GetTime()); // frozen at the pause start

    m_clock.Resume();
    m_time.AdvanceMilliseconds(100);
    m_clock.Tick();
    EXPECT_FLOAT_EQ(0.15f, m_clock.GetDelta()); // 50 ms before the pause, 100 ms after
    EXPECT_FLOAT_EQ(0.35f, m_clock.GetTime());
}

TEST_F(ClockTest, PauseAndResumeAreIdempotent) {
    m_clock.Resume();
    m_time.AdvanceMilliseconds(100);
    m_clock.Pause();
    const int64_t start = m_clock.GetPauseStart();
    m_time.AdvanceMilliseconds(100);
    m_clock.Pause();
    EXPECT_EQ(start, m_clock.GetPauseStart());

    m_clock.Resume();
    const int64_t total = m_clock.GetPausedTotal();
    m_time.AdvanceMilliseconds(100);
    m_clock.Resume();
    EXPECT_EQ(total, m_clock.GetPausedTotal());
    EXPECT_EQ(0, m_clock.GetPauseStart());
}

TEST_F(ClockTest, ResetClearsEveryCounter) {
    m_clock.Resume();
    m_time.AdvanceMilliseconds(300);
    m_clock.Tick();
    m_clock.Pause();
    m_clock.Reset();
    EXPECT_TRUE(m_clock.IsPaused());
    EXPECT_EQ(0, m_clock.GetPausedTotal());
    EXPECT_EQ(0, m_clock.GetPauseStart());
    EXPECT_EQ(0, m_clock.GetLastTick());
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetTime());
    EXPECT_FLOAT_EQ(0.0f, m_clock.GetDelta());
}

} // namespace
} // namespace Vantor
