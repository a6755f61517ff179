#include "platform/os/Clock.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace Platform::Os {
namespace {

struct CalendarCase {
    uint64_t fileTime;
    SystemTime time;
};

SystemTime Make(uint16_t year, uint16_t month, uint16_t dayOfWeek, uint16_t day, uint16_t hour, uint16_t minute,
                uint16_t second, uint16_t milliseconds) {
    SystemTime t;
    t.year = year;
    t.month = month;
    t.dayOfWeek = dayOfWeek;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.milliseconds = milliseconds;
    return t;
}

void ExpectSame(const SystemTime& expected, const SystemTime& actual, uint64_t fileTime) {
    SCOPED_TRACE(fileTime);
    EXPECT_EQ(expected.year, actual.year);
    EXPECT_EQ(expected.month, actual.month);
    EXPECT_EQ(expected.dayOfWeek, actual.dayOfWeek);
    EXPECT_EQ(expected.day, actual.day);
    EXPECT_EQ(expected.hour, actual.hour);
    EXPECT_EQ(expected.minute, actual.minute);
    EXPECT_EQ(expected.second, actual.second);
    EXPECT_EQ(expected.milliseconds, actual.milliseconds);
}

const CalendarCase kCalendarCases[] = {
    {0, Make(1601, 1, 1, 1, 0, 0, 0, 0)},
    {kFileTimeUnixEpoch, Make(1970, 1, 4, 1, 0, 0, 0, 0)},
    {132698597500110000ull, Make(2021, 7, 0, 4, 8, 9, 10, 11)},
    {94405824000000000ull, Make(1900, 3, 4, 1, 0, 0, 0, 0)},
    {157519728000000000ull, Make(2100, 2, 0, 28, 12, 0, 0, 0)},
    {133536618152500000ull, Make(2024, 2, 4, 29, 6, 30, 15, 250)},
    {2650467743999990000ull, Make(9999, 12, 5, 31, 23, 59, 59, 999)},
    {0x7FFFFFFFFFFFFFFFull, Make(30828, 9, 4, 14, 2, 48, 5, 477)},
};

TEST(ClockTest, FileTimeToSystemTimeGivesCalendarFields) {
    for (const CalendarCase& c : kCalendarCases) {
        SystemTime t;
        ASSERT_TRUE(FileTimeToSystemTime(c.fileTime, &t));
        ExpectSame(c.time, t, c.fileTime);
    }
}

TEST(ClockTest, SystemTimeToFileTimeIsTheExactInverse) {
    for (const CalendarCase& c : kCalendarCases) {
        uint64_t fileTime = 0;
        // Sub-millisecond ticks are dropped by the calendar form.
        ASSERT_TRUE(SystemTimeToFileTime(c.time, &fileTime)) << c.fileTime;
        EXPECT_EQ(c.fileTime / 10000 * 10000, fileTime);
    }
}

TEST(ClockTest, EveryDayOfFourHundredYearsRoundTrips) {
    const uint64_t day = 864000000000ull;
    SystemTime previous;
    ASSERT_TRUE(FileTimeToSystemTime(0, &previous));
    for (uint64_t d = 1; d < 146097 + 400; ++d) {
        const uint64_t fileTime = d * day + 37230123ull * 10000; // 10:20:30.123
        SystemTime t;
        ASSERT_TRUE(FileTimeToSystemTime(fileTime, &t));
        ASSERT_EQ((previous.dayOfWeek + 1) % 7, t.dayOfWeek);
        ASSERT_EQ(10, t.hour);
        ASSERT_EQ(20, t.minute);
        ASSERT_EQ(30, t.second);
        ASSERT_EQ(123, t.milliseconds);
        uint64_t back = 0;
        ASSERT_TRUE(SystemTimeToFileTime(t, &back));
        ASSERT_EQ(fileTime, back);
        previous = t;
    }
}

TEST(ClockTest, OutOfRangeValuesFail) {
    SystemTime t;
    EXPECT_FALSE(FileTimeToSystemTime(0x8000000000000000ull, &t));
    EXPECT_FALSE(FileTimeToSystemTime(~0ull, &t));
    EXPECT_FALSE(FileTimeToSystemTime(0, nullptr));

    const SystemTime valid = Make(2021, 7, 0, 4, 8, 9, 10, 11);
    struct Bad {
        const char* what;
        SystemTime time;
    };
    auto with = [&](auto change) {
        SystemTime copy = valid;
        change(copy);
        return copy;
    };
    const Bad bad[] = {
        {"year 1600", with([](SystemTime& s) { s.year = 1600; })},
        {"month 0", with([](SystemTime& s) { s.month = 0; })},
        {"month 13", with([](SystemTime& s) { s.month = 13; })},
        {"day 0", with([](SystemTime& s) { s.day = 0; })},
        {"June 31", with([](SystemTime& s) {
             s.month = 6;
             s.day = 31;
         })},
        {"1900-02-29", with([](SystemTime& s) {
             s.year = 1900;
             s.month = 2;
             s.day = 29;
         })},
        {"hour 24", with([](SystemTime& s) { s.hour = 24; })},
        {"minute 60", with([](SystemTime& s) { s.minute = 60; })},
        {"second 60", with([](SystemTime& s) { s.second = 60; })},
        {"millisecond 1000", with([](SystemTime& s) { s.milliseconds = 1000; })},
        {"past the last file time", Make(30828, 9, 0, 14, 2, 48, 5, 478)},
        {"year 30829", Make(30829, 1, 0, 1, 0, 0, 0, 0)},
    };
    for (const Bad& b : bad) {
        uint64_t out = 12345;
        EXPECT_FALSE(SystemTimeToFileTime(b.time, &out)) << b.what;
        EXPECT_EQ(12345u, out) << b.what;
    }
    uint64_t out = 0;
    EXPECT_TRUE(SystemTimeToFileTime(Make(2000, 2, 0, 29, 0, 0, 0, 0), &out));
}

TEST(ClockTest, DayOfWeekIsIgnoredWhenConverting) {
    uint64_t a = 0;
    uint64_t b = 0;
    ASSERT_TRUE(SystemTimeToFileTime(Make(2021, 7, 0, 4, 8, 9, 10, 11), &a));
    ASSERT_TRUE(SystemTimeToFileTime(Make(2021, 7, 6, 4, 8, 9, 10, 11), &b));
    EXPECT_EQ(a, b);
}

TEST(ClockTest, RealClockCountsAtTenMegahertzAndTracksTheSystemTime) {
    EXPECT_EQ(10000000, QueryPerformanceFrequency());
    const int64_t first = QueryPerformanceCounter();
    const int64_t second = QueryPerformanceCounter();
    EXPECT_LE(first, second);

    const uint64_t fileTime = GetSystemTimeAsFileTime();
    const uint64_t unixSeconds = (fileTime - kFileTimeUnixEpoch) / 10000000;
    const auto now = static_cast<uint64_t>(std::time(nullptr));
    EXPECT_LE(unixSeconds, now + 1);
    EXPECT_GE(unixSeconds + 1, now);
}

class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        m_oldZone = old != nullptr ? old : "";
    }
    void TearDown() override {
        if (m_hadZone) {
            setenv("TZ", m_oldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

TEST_F(TimeZoneTest, RealLocalOffsetFollowsTheZoneAndItsDaylightRules) {
    // 2021-07-04 08:09:10.011 UTC.
    const uint64_t summer = 132698597500110000ull;
    // 2021-01-15 00:00:00 UTC.
    SystemTime winterTime = Make(2021, 1, 0, 15, 0, 0, 0, 0);
    uint64_t winter = 0;
    ASSERT_TRUE(SystemTimeToFileTime(winterTime, &winter));

    UseZone("UTC0");
    EXPECT_EQ(0, GetClockSource().LocalOffset(summer));
    UseZone("JST-9");
    EXPECT_EQ(9ll * 3600 * 10000000, GetClockSource().LocalOffset(summer));
    uint64_t local = 0;
    ASSERT_TRUE(FileTimeToLocalFileTime(summer, &local));
    SystemTime t;
    ASSERT_TRUE(FileTimeToSystemTime(local, &t));
    EXPECT_EQ(17, t.hour);
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(-4ll * 3600 * 10000000, GetClockSource().LocalOffset(summer));
    EXPECT_EQ(-5ll * 3600 * 10000000, GetClockSource().LocalOffset(winter));
}

TEST(ClockTest, LocalFileTimeOutOfRangeFails) {
    Harness::ManualClock clock;
    Harness::ScopedClock scoped(clock);
    clock.SetLocalOffset(-3600ll * 10000000);
    uint64_t local = 0;
    EXPECT_FALSE(FileTimeToLocalFileTime(0, &local));
    EXPECT_TRUE(FileTimeToLocalFileTime(3600ll * 10000000, &local));
    EXPECT_EQ(0u, local);
    clock.SetLocalOffset(3600ll * 10000000);
    EXPECT_FALSE(FileTimeToLocalFileTime(0x7FFFFFFFFFFFFFFFull, &local));
    EXPECT_FALSE(FileTimeToLocalFileTime(0x8000000000000000ull, &local));
    EXPECT_FALSE(FileTimeToLocalFileTime(0, nullptr));
}

TEST(ClockTest, LocalAndSystemTimeComeFromTheInstalledClock) {
    Harness::ManualClock clock(132698597500110000ull); // 2021-07-04 08:09:10.011 UTC
    Harness::ScopedClock scoped(clock);
    clock.SetLocalOffset(-2ll * 3600 * 10000000 - 30ll * 60 * 10000000);

    SystemTime utc;
    GetSystemTime(&utc);
    ExpectSame(Make(2021, 7, 0, 4, 8, 9, 10, 11), utc, 0);
    SystemTime local;
    GetLocalTime(&local);
    ExpectSame(Make(2021, 7, 0, 4, 5, 39, 10, 11), local, 0);
}

} // namespace
} // namespace Platform::Os
