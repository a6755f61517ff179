#include "game/spine/CardIdentity.h"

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

} // namespace
} // namespace Vantor
