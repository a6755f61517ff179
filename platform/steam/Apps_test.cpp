#include "platform/steam/Apps.h"

#include <gtest/gtest.h>

namespace Platform::Steam {
namespace {

TEST(SteamApps, BetaNameIsReportedOnlyWhenABranchIsInstalled) {
    char buffer[128] = "untouched";
    EXPECT_FALSE(GetCurrentBetaName(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "untouched");
    Harness::SetCurrentBetaName("public-test");
    EXPECT_TRUE(GetCurrentBetaName(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "public-test");
    char small[4];
    EXPECT_TRUE(GetCurrentBetaName(small, sizeof(small)));
    EXPECT_STREQ(small, "pub");
    Harness::SetCurrentBetaName("");
    EXPECT_FALSE(GetCurrentBetaName(buffer, sizeof(buffer)));
}

} // namespace
} // namespace Platform::Steam
