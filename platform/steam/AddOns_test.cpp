#include "platform/steam/AddOns.h"

#include "platform/steam/SteamHarness.h"
#include "platform/steam/Video.h"

#include <gtest/gtest.h>

namespace Platform::Steam {
namespace {

class AddOnsTest : public ::testing::Test {
protected:
    void TearDown() override { Harness::ResetAddOns(); }
};

TEST_F(AddOnsTest, EveryAddOnIsOwnedByDefault) {
    EXPECT_TRUE(IsAddOnOwned(4702210));
    EXPECT_TRUE(IsAddOnOwned(4709340));
    EXPECT_TRUE(IsAddOnOwned(1));
}

TEST_F(AddOnsTest, HarnessRemovesAndRestoresOneAddOn) {
    Harness::SetAddOnOwned(4709340, false);
    EXPECT_FALSE(IsAddOnOwned(4709340));
    EXPECT_TRUE(IsAddOnOwned(4709341));
    Harness::SetAddOnOwned(4709340, true);
    EXPECT_TRUE(IsAddOnOwned(4709340));
}

TEST_F(AddOnsTest, ResetMakesEveryAddOnOwnedAgain) {
    Harness::SetAddOnOwned(4702210, false);
    Harness::SetAddOnOwned(4709341, false);
    Harness::ResetAddOns();
    EXPECT_TRUE(IsAddOnOwned(4702210));
    EXPECT_TRUE(IsAddOnOwned(4709341));
}

} // namespace
} // namespace Platform::Steam

namespace Platform::Steam {
namespace {

TEST(SteamHarnessReset, StartsAddOnsAndBroadcastAfresh) {
    Harness::SetAddOnOwned(4709340, false);
    Harness::SetBroadcasting(true, 12);
    Harness::Reset();
    EXPECT_TRUE(IsAddOnOwned(4709340));
    int32_t viewers = -1;
    EXPECT_FALSE(IsBroadcasting(&viewers));
    EXPECT_EQ(viewers, 0);
}

} // namespace
} // namespace Platform::Steam
