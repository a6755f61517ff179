#include "game/battle/load/RushDisplayHolder.h"

#include "game/battle/PerfectRushController.h"
#include "game/resource/LayoutAnimManager.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class RushDisplayHolderTest : public ::testing::Test {
protected:
    void SetUp() override { anims.SetPool(std::make_unique<LayoutAnimPool>()); }

    // Animations not marked released.
    size_t LiveAnims() const {
        size_t live = 0;
        for (uint32_t handle = 1; handle < 100; ++handle) {
            const LayoutAnimPool::Anim* anim = anims.GetPool()->Find(handle);
            live += anim != nullptr && (anim->flags & LayoutAnimPool::kFlagReleased) == 0 ? 1 : 0;
        }
        return live;
    }

    LayoutAnimManager anims;
};

TEST_F(RushDisplayHolderTest, PrepareTwiceMakesOneStateAndKeepsTenAnims) {
    RushDisplayHolder holder;
    EXPECT_EQ(RushDisplayHolder::GetInstance(), &holder);
    holder.Prepare();
    RushState* first = holder.GetRush();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->phase, 0);
    EXPECT_EQ(first->flag, 1);
    EXPECT_EQ(LiveAnims(), 10u);
    for (int32_t scene = 0; scene < 10; ++scene) {
        const LayoutAnimPool::Anim* anim = anims.GetPool()->Find(first->display->GetAnim(scene));
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->scene, scene);
        EXPECT_NE(anim->flags & LayoutAnimPool::kFlagHidden, 0u);
    }
    first->phase = 3;
    holder.Prepare();
    EXPECT_EQ(holder.GetRush(), first); // one state
    EXPECT_EQ(first->phase, 3);
    EXPECT_EQ(LiveAnims(), 10u); // the first ten were released, not leaked
    holder.End();
    EXPECT_EQ(holder.GetRush(), nullptr);
    EXPECT_EQ(LiveAnims(), 0u);
    holder.End(); // nothing to end
    EXPECT_EQ(holder.GetRush(), nullptr);
}

TEST_F(RushDisplayHolderTest, DestructionEndsTheRushAndClearsThePointer) {
    {
        RushDisplayHolder holder;
        holder.Prepare();
        EXPECT_EQ(LiveAnims(), 10u);
    }
    EXPECT_EQ(LiveAnims(), 0u);
    EXPECT_EQ(RushDisplayHolder::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
