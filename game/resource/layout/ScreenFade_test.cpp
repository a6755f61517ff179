#include "game/resource/layout/ScreenFade.h"

#include "game/resource/layout/LayoutTestSupport.h"

namespace Vantor::Velk {
namespace {

using LayoutTesting::LayoutModuleTest;

class ScreenFadeTest : public LayoutModuleTest {
protected:
    const LayoutAnim* Anim(const ScreenFade& fade, int player) {
        return LayoutAnim::FromHandle(fade.GetLayer().handles[player]);
    }
};

TEST_F(ScreenFadeTest, EveryTypePlaysItsScenesForEachPlayer) {
    ScreenFade fade;
    struct FadeCase {
        int32_t type;
        bool in;
        int32_t file;
        int32_t scene1;
        int32_t scene2;
    };
    const FadeCase cases[] = {
        {0, true, 21, 0, 0}, {0, false, 21, 1, 1}, {1, true, 21, 2, 2}, {1, false, 21, 3, 3},
        {2, true, 2, 0, 0},  {2, false, 2, 1, 1},  {3, true, 2, 2, 2},  {3, false, 2, 3, 3},
        {4, true, 2, 5, 5},  {4, false, 2, 4, 4},  {5, true, 2, 8, 9},  {5, false, 2, 4, 4},
    };
    for (const FadeCase& c : cases) {
        if (c.in) {
            fade.FadeIn(c.type, 100.0f, 2, 9);
        } else {
            fade.FadeOut(c.type, 100.0f, 2, 9);
        }
        for (int player = 0; player < 2; ++player) {
            const LayoutAnim* anim = Anim(fade, player);
            ASSERT_NE(anim, nullptr);
            EXPECT_NE(anim->sceneInstance, nullptr) << c.type;
            EXPECT_EQ(anim->fileIndex, c.file) << c.type;
            EXPECT_EQ(anim->sceneIndex, player == 0 ? c.scene1 : c.scene2) << c.type << " " << c.in;
            EXPECT_EQ(anim->playerMask, player + 1);
            EXPECT_EQ(anim->layer, 9);
            EXPECT_EQ(fade.GetLayer().states[player], c.in ? 1 : 0);
        }
    }
    const LayoutAnimHandle before = fade.GetLayer().handles[0];
    fade.FadeIn(6, 100.0f, 2, 9);
    fade.FadeIn(-1, 100.0f, 2, 9);
    EXPECT_EQ(fade.GetLayer().handles[0], before);
    Pool().Update();
    EXPECT_EQ(Pool().liveCount, 2); // every replaced fade was released
}

TEST_F(ScreenFadeTest, DurationsSetTheSpeed) {
    ScreenFade fade;
    EXPECT_EQ(fade.PlayFadeLayout(0, 21, 0, 100.0f, 0), 1.0f);
    EXPECT_EQ(fade.PlayFadeLayout(0, 21, 0, 1.0f, 0), 100.0f);
    EXPECT_EQ(fade.PlayFadeLayout(0, 21, 0, 0.5f, 0), 0.0f);
    EXPECT_EQ(Anim(fade, 0)->frame, 100.0f);
    EXPECT_EQ(fade.PlayFadeLayoutByName("Fade_out_White", 50.0f, 1), 2.0f);
    EXPECT_EQ(Anim(fade, 1)->fileIndex, 22);
    EXPECT_EQ(Anim(fade, 1)->sceneIndex, 2);
}

TEST_F(ScreenFadeTest, FadeInsAreReleasedWhenDoneAndFadeOutsStay) {
    ScreenFade fade;
    fade.FadeIn(0, 1.0f, 1, 2); // player 2 only
    EXPECT_EQ(fade.GetLayer().handles[0], 0u);
    EXPECT_EQ(fade.GetLayer().states[0], 0);
    EXPECT_TRUE(fade.IsDone(0));
    EXPECT_FALSE(fade.IsPlayer1Done());
    EXPECT_FALSE(fade.IsDone(1));
    Pool().Update(); // frame 100 in one update
    fade.Update();
    EXPECT_EQ(fade.GetLayer().handles[1], 0u);
    EXPECT_EQ(fade.GetLayer().states[1], 0);

    fade.FadeOut(0, 1.0f, 0, 2);
    for (int i = 0; i < 5; ++i) {
        Pool().Update();
        fade.Update();
    }
    EXPECT_NE(fade.GetLayer().handles[0], 0u);
    EXPECT_TRUE(fade.IsPlayer1Done());
    EXPECT_TRUE(fade.IsDone(7)); // any other index answers for both players

    fade.FadeIn(2, 100.0f, 2, 2);
    fade.Clear();
    EXPECT_TRUE(fade.IsDone(2));
    EXPECT_EQ(fade.GetLayer().states[0], 1);
    fade.Update();
    EXPECT_EQ(fade.GetLayer().states[0], 0);
}

TEST_F(ScreenFadeTest, FadesDestroyedAfterTerminateTouchNothing) {
    auto fade = std::make_unique<ScreenFade>();
    fade->FadeIn(0, 100.0f, 2, 2);
    manager->Terminate();
    fade->Clear();
    fade->FadeIn(0, 100.0f, 2, 2); // no pool: no animations, the states are still set
    EXPECT_EQ(fade->GetLayer().handles[0], 0u);
    EXPECT_EQ(fade->GetLayer().states[1], 1);
    EXPECT_TRUE(fade->IsDone(2));
    fade.reset();
    EXPECT_EQ(ScreenFade::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
