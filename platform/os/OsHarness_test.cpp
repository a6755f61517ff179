#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Platform::Os::Harness {
namespace {

TEST(ManualClockTest, MovesOnlyWhenToldOrSleptOn) {
    ManualClock clock(1000);
    EXPECT_EQ(0, clock.PerformanceCounter());
    EXPECT_EQ(10000000, clock.PerformanceFrequency());
    EXPECT_EQ(1000u, clock.SystemFileTime());
    EXPECT_EQ(0, clock.PerformanceCounter());

    clock.AdvanceTicks(7);
    EXPECT_EQ(7, clock.PerformanceCounter());
    EXPECT_EQ(1007u, clock.SystemFileTime());
    clock.AdvanceMilliseconds(3);
    EXPECT_EQ(30007, clock.PerformanceCounter());
    EXPECT_EQ(31007u, clock.SystemFileTime());

    clock.Sleep(5);
    EXPECT_EQ(80007, clock.PerformanceCounter());
    EXPECT_EQ(5u, clock.TotalSleptMilliseconds());

    clock.SetFileTime(42);
    EXPECT_EQ(42u, clock.SystemFileTime());
    EXPECT_EQ(80007, clock.PerformanceCounter());
}

TEST(ManualClockTest, SleepZeroAdvancesOneTickSoWaitLoopsEnd) {
    ManualClock clock;
    ScopedClock scoped(clock);
    const int64_t start = QueryPerformanceCounter();
    Sleep(0);
    EXPECT_EQ(start + 1, QueryPerformanceCounter());
    // A loop that waits for 1 ms by yielding ends after exactly 10,000 yields.
    int spins = 0;
    while (QueryPerformanceCounter() - start < 10000) {
        Sleep(0);
        ++spins;
    }
    EXPECT_EQ(9999, spins);
    EXPECT_EQ(0u, clock.TotalSleptMilliseconds());
}

TEST(ManualClockTest, TickCountFollowsTheCounter) {
    ManualClock clock;
    ScopedClock scoped(clock);
    EXPECT_EQ(0u, GetTickCount());
    Sleep(1500);
    EXPECT_EQ(1500u, GetTickCount());
    clock.AdvanceMilliseconds((1ll << 32) + 1);
    EXPECT_EQ(1501u, GetTickCount()); // wraps at 2^32
}

TEST(ManualClockTest, ScopedClockRestoresTheRealClock) {
    ManualClock clock;
    {
        ScopedClock scoped(clock);
        EXPECT_EQ(&clock, &GetClockSource());
    }
    EXPECT_NE(&clock, &GetClockSource());
    EXPECT_EQ(10000000, QueryPerformanceFrequency());
}

TEST(ManualClockTest, SleepersOnManyThreadsAllCount) {
    ManualClock clock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&clock] {
            for (int i = 0; i < 1000; ++i) {
                clock.Sleep(1);
                clock.PerformanceCounter();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(4000u, clock.TotalSleptMilliseconds());
    EXPECT_EQ(4000 * 10000, clock.PerformanceCounter());
}

} // namespace
} // namespace Platform::Os::Harness
