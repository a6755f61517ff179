#include "game/resource/LayoutAnimManager.h"

#include "game/resource/ItemIconTextures.h"
#include "game/resource/MoviePlayer.h"
#include "game/resource/ScreenFade.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(LayoutAnimPool, ReleasedAnimationsGoAtTheNextUpdateAndHiddenOnesCountAsFinished) {
    LayoutAnimPool pool;
    const uint32_t shown = pool.Create(0, 2, true);
    const uint32_t hidden = pool.Create(1, 2, false);
    const uint32_t released = pool.Create(2, 2, true);
    EXPECT_NE(shown, 0u);
    EXPECT_FALSE(pool.IsFinished(shown));
    EXPECT_TRUE(pool.IsFinished(hidden)); // hidden without 0x8000
    pool.Release(released);
    EXPECT_EQ(pool.Count(), 3u);
    pool.Update();
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_TRUE(pool.IsFinished(released)); // unknown now
    EXPECT_FALSE(pool.IsFinished(shown));
    pool.Update();
    EXPECT_TRUE(pool.IsFinished(shown));
    EXPECT_EQ(pool.Find(hidden)->frame, 2u); // a hidden animation still advances
}

TEST(LayoutAnimManager, OwnsItsPoolUntilReleased) {
    LayoutAnimManager manager;
    EXPECT_EQ(LayoutAnimManager::GetInstance(), &manager);
    EXPECT_EQ(manager.GetPool(), nullptr);
    manager.SetPool(std::make_unique<LayoutAnimPool>());
    ASSERT_NE(manager.GetPool(), nullptr);
    manager.ReleasePool();
    EXPECT_EQ(manager.GetPool(), nullptr);
}

TEST(ScreenFade, FadeInOverlaysAreReleasedWhenFinished) {
    ScreenFade fade;
    fade.FadeIn(ScreenFade::kTypeMenuFade, 100.0f, ScreenFade::kBothPlayers, 7);
    fade.FadeIn(ScreenFade::kTypeMenuFade, 50.0f, 0, 7);
    ASSERT_EQ(fade.Overlays().size(), 2u);
    EXPECT_EQ(fade.Overlays()[0].value, 7);
    fade.Update();
    EXPECT_EQ(fade.Overlays().size(), 1u);
    fade.Update();
    EXPECT_TRUE(fade.Overlays().empty());
}

TEST(MoviePlayer, StepsThroughStartHeaderPlayAndStop) {
    MoviePlayer player;
    player.Update();
    EXPECT_EQ(player.GetState(), MoviePlayer::State::Idle);
    player.Play("resource/movie/a.usm", 2);
    std::vector<MoviePlayer::State> states;
    for (int frame = 0; frame < 6; ++frame) {
        player.Update();
        states.push_back(player.GetState());
    }
    using S = MoviePlayer::State;
    EXPECT_EQ(states, (std::vector<S>{S::Header, S::Play, S::Play, S::Stop, S::Idle, S::Idle}));
}

TEST(ItemIconTextures, IconsUnusedForTheIdleFramesAreReleased) {
    ItemIconTextures icons;
    icons.Use(5);
    for (uint32_t frame = 1; frame < ItemIconTextures::kIdleFramesBeforeRelease; ++frame) {
        icons.Update();
    }
    EXPECT_TRUE(icons.Holds(5));
    icons.Use(5);
    icons.Update();
    EXPECT_TRUE(icons.Holds(5));
    for (uint32_t frame = 0; frame < ItemIconTextures::kIdleFramesBeforeRelease; ++frame) {
        icons.Update();
    }
    EXPECT_FALSE(icons.Holds(5));
}

} // namespace
} // namespace Vantor::Velk
