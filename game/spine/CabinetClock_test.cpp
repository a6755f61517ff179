#include "game/spine/CabinetClock.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

constexpr int64_t kHour = 36000000000; // 100-ns units

uint64_t FileTimeOf(int64_t unixSeconds) {
    return static_cast<uint64_t>(unixSeconds) * 10000000ull + Platform::Os::kFileTimeUnixEpoch;
}

class CabinetClockTest : public ::testing::Test {
protected:
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped{clock};
};

TEST_F(CabinetClockTest, LocalDateTimeIsTheClockSourcesLocalTime) {
    clock.SetFileTime(FileTimeOf(1528297200)); // 2018-06-06 15:00:00 UTC
    clock.SetLocalOffset(9 * kHour);
    EXPECT_EQ((CabinetDateTime{2018, 6, 7, 0, 0, 0}), CabinetClock::GetLocalDateTime());
}

TEST_F(CabinetClockTest, ValueIsUtcSecondsTakenAsLocalTimeOnceMore) {
    // Without an offset the value is the plain seconds since 1970.
    clock.SetLocalOffset(0);
    EXPECT_EQ(1528297200, CabinetClock::DateTimeToValue(CabinetDateTime{2018, 6, 6, 15, 0, 0}));
    EXPECT_EQ(0, CabinetClock::DateTimeToValue(CabinetDateTime{1970, 1, 1, 0, 0, 0}));
    // With local time 9 hours ahead, the local fields move back twice.
    clock.SetLocalOffset(9 * kHour);
    EXPECT_EQ(1528297200 - 2 * 9 * 3600, CabinetClock::DateTimeToValue(CabinetDateTime{2018, 6, 6, 15, 0, 0}));
    clock.SetFileTime(FileTimeOf(1528297200));
    EXPECT_EQ(1528297200 - 9 * 3600, CabinetClock::GetNow());
}

TEST_F(CabinetClockTest, ConversionsAreInverse) {
    const CabinetDateTime times[] = {
        {2018, 6, 7, 0, 0, 0}, {2026, 12, 17, 11, 59, 59}, {2000, 2, 29, 23, 0, 1}, {1999, 12, 31, 23, 59, 59}};
    for (int64_t offsetHours : {0, 9, -5}) {
        clock.SetLocalOffset(offsetHours * kHour);
        for (const CabinetDateTime& t : times) {
            const int64_t value = CabinetClock::DateTimeToValue(t);
            EXPECT_EQ(t, CabinetClock::ValueToDateTime(value)) << offsetHours << " " << value;
        }
    }
}

TEST_F(CabinetClockTest, OutOfRangeFieldsAndValuesFail) {
    clock.SetLocalOffset(0);
    EXPECT_EQ(-1, CabinetClock::DateTimeToValue(CabinetDateTime{2018, 13, 1, 0, 0, 0}));
    EXPECT_EQ(-1, CabinetClock::DateTimeToValue(CabinetDateTime{2018, 2, 30, 0, 0, 0}));
    EXPECT_EQ(-1, CabinetClock::DateTimeToValue(CabinetDateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(-1, CabinetClock::DateTimeToValue(CabinetDateTime{-1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(CabinetDateTime{}, CabinetClock::ValueToDateTime(-1));
    EXPECT_EQ(CabinetDateTime{}, CabinetClock::ValueToDateTime(32535215999 + 1));
    EXPECT_EQ((CabinetDateTime{3000, 12, 31, 23, 59, 59}), CabinetClock::ValueToDateTime(32535215999));
}

} // namespace
} // namespace Vantor::Velk
