#include "game/resource/model/CharacterRig.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(CharacterRigTest, LoadedOnceRequestedAndMotionEntriesGrow) {
    CharacterRig rig;
    EXPECT_EQ(0, rig.Poll()); // nothing requested
    EXPECT_EQ(-1, rig.Build());
    EXPECT_EQ(0, rig.Request(12, "resource/form/character/KAB/KAB_C03_T02"));
    EXPECT_EQ(1, rig.Poll()); // no description pending
    EXPECT_EQ(0, rig.Build());
    EXPECT_TRUE(rig.IsBuilt());
    rig.SetMotionFile(2, 12, "a.emb", 7);
    rig.SetFingerFile(1, "f.emb");
    rig.SetMotionFile(-1, 12, "bad.emb", 1);
    rig.SetMotionFile(1 << 20, 12, "bad.emb", 1);
    ASSERT_EQ(3u, rig.GetMotionEntries().size());
    EXPECT_EQ("f.emb", rig.GetMotionEntries()[1].fingerFile);
    EXPECT_EQ(-1, rig.GetMotionEntries()[1].motionIndex);
    EXPECT_EQ(7, rig.GetMotionEntries()[2].motionIndex);
    rig.Release();
    EXPECT_FALSE(rig.IsBuilt());
    EXPECT_EQ(0, rig.Poll());
}

} // namespace
} // namespace Vantor::Velk
