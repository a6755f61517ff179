#include "game/spine/CardIdentity.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vantor {
namespace {

TEST(CardIdentityTest, CardNumbersHaveTypePrefixAndTenDigits) {
    struct Case {
        int32_t type;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {0, "12345", "010000012345"},       {255, "12345", "2560000012345"},
        {0x1FF, "7", "2560000000007"}, // only the low byte counts
        {9, "card", "100000000000"},        {1, "  42abc", "020000000042"},
        {1, "-123", "02-000000123"},        {1, "2147483647", "022147483647"},
        {1, "99999999999", "022147483647"}, {1, "", "020000000000"},
        {1, nullptr, "020000000000"},
    };
    for (const Case& c : cases) {
        std::string out = "previous";
        FormatCardNumber(c.type, c.text, out);
        EXPECT_EQ(out, c.expected) << c.type;

        char fixed[kCardNumberBufferSize];
        std::memset(fixed, 'x', sizeof(fixed));
        FormatCardNumberFixed(c.type, c.text, fixed);
        EXPECT_STREQ(fixed, c.expected) << c.type;
    }
}

TEST(CardIdentityTest, WithoutACardTheIdentityIsMinusOneZeroAndTheLocalTime) {
    Platform::Os::Harness::ManualClock clock(1528297200ull * 10000000ull + Platform::Os::kFileTimeUnixEpoch);
    clock.SetLocalOffset(9ll * 36000000000ll);
    Platform::Os::Harness::ScopedClock scoped(clock);
    int32_t number = 5;
    int32_t subNumber = 5;
    CardTimeRecord time{1, 1, 1, 1, 1, 1};
    GetCardIdentity(&number, &subNumber, &time);
    EXPECT_EQ(-1, number);
    EXPECT_EQ(0, subNumber);
    EXPECT_EQ((CardTimeRecord{2018, 6, 7, 0, 0, 0}), time);

    clock.AdvanceMilliseconds(61000);
    GetCardIdentity(&number, nullptr, &time);
    EXPECT_EQ((CardTimeRecord{2018, 6, 7, 0, 1, 1}), time);
    GetCardIdentity(nullptr, nullptr, nullptr); // null outputs are skipped
}

} // namespace
} // namespace Vantor
