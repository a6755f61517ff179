#include "game/data/PlayerSession.h"

#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(HasPlayedToday, ComparesTheStoredDateWithTheCabinetDate) {
    EXPECT_TRUE(HasPlayedToday()) << "no player session";
    // 2021-03-04 12:00 UTC.
    Platform::Os::Harness::ManualClock clock(1614859200ull * 10000000ull + Platform::Os::kFileTimeUnixEpoch);
    Platform::Os::Harness::ScopedClock scoped(clock);
    PlayerSession session;
    EXPECT_FALSE(HasPlayedToday()) << "no date stored";
    session.lastPlayDate = 20210303;
    EXPECT_FALSE(HasPlayedToday());
    session.lastPlayDate = 20210304;
    EXPECT_TRUE(HasPlayedToday());
}

TEST(SeriesIndex, KeepsTheProcessWideValue) {
    const int32_t before = SeriesIndex();
    SetSeriesIndex(3);
    EXPECT_EQ(SeriesIndex(), 3);
    SetSeriesIndex(before);
}

} // namespace
} // namespace Vantor::Velk
