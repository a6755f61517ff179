#include "platform/steam/Video.h"

#include <gtest/gtest.h>

namespace Platform::Steam {
namespace {

class VideoTest : public ::testing::Test {
protected:
    void TearDown() override { Harness::ResetVideo(); }
};

TEST_F(VideoTest, NobodyBroadcastsByDefault) {
    int32_t viewers = 99;
    EXPECT_FALSE(IsBroadcasting(&viewers));
    EXPECT_EQ(viewers, 0);
    EXPECT_FALSE(IsBroadcasting(nullptr));
}

TEST_F(VideoTest, HarnessStartsAndStopsABroadcast) {
    Harness::SetBroadcasting(true, 12);
    int32_t viewers = 0;
    EXPECT_TRUE(IsBroadcasting(&viewers));
    EXPECT_EQ(viewers, 12);
    EXPECT_TRUE(IsBroadcasting(nullptr));

    Harness::SetBroadcasting(false, 12);
    EXPECT_FALSE(IsBroadcasting(&viewers));
    EXPECT_EQ(viewers, 0);
}

TEST_F(VideoTest, ResetEndsTheBroadcast) {
    Harness::SetBroadcasting(true, 3);
    Harness::ResetVideo();
    EXPECT_FALSE(IsBroadcasting(nullptr));
}

} // namespace
} // namespace Platform::Steam
