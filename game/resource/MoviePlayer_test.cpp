#include "game/resource/MoviePlayer.h"

#include "game/resource/ItemIconTextures.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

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
