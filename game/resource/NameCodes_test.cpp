#include "game/resource/NameCodes.h"

#include "game/resource/AgeToBirthYear.h"
#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(NameCodesTest, CodesBecomeKatakanaText) {
    struct Case {
        uint8_t codes[5];
        const char* text;
        int32_t result;
    };
    const Case cases[] = {
        {{1, 77, 0, 0, 0}, "\u30A1\u30ED", 1},
        {{78, 79, 80, 81, 82}, "\u30EF\u30F2\u30F3\u30FB\u30FC", 1},
        {{83, 0, 2, 0, 0}, "\u30F4\u30A2", 1},
        {{0, 5, 0, 0, 0}, "\u30A5", 0},          // no first code
        {{3, 84, 4, 0, 0}, "\u30A3\u30A4", 0},   // 84 appends nothing and fails
    };
    for (const Case& c : cases) {
        std::string text = "old";
        EXPECT_EQ(NameCodes::ToText(c.codes, &text), c.result) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

TEST(AgeToBirthYearTest, CountsTheBirthdayOfThisYear) {
    Platform::Os::SystemTime now;
    now.year = 2024;
    now.month = 6;
    now.day = 1;
    now.hour = 12;
    uint64_t fileTime = 0;
    ASSERT_TRUE(Platform::Os::SystemTimeToFileTime(now, &fileTime));
    Platform::Os::Harness::ManualClock clock(fileTime);
    Platform::Os::Harness::ScopedClock scoped(clock);
    EXPECT_EQ(AgeToBirthYear(20, 12, 31), 2003);
    EXPECT_EQ(AgeToBirthYear(20, 6, 1), 2004);
    EXPECT_EQ(AgeToBirthYear(20, 6, 2), 2003);
    EXPECT_EQ(AgeToBirthYear(20, 1, 1), 2004);
}

} // namespace
} // namespace Vantor::Velk
