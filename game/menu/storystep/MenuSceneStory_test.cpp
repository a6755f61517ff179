#include "game/menu/storystep/MenuSceneStory.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(MenuSceneStoryTest, StartsReadyWithNoRequestAndNoDestination) {
    MenuSceneStory story;
    EXPECT_EQ(story.IsReady(), 1);
    EXPECT_EQ(story.finished, 0);
    EXPECT_EQ(story.requestFlag, 0);
    EXPECT_EQ(story.destinationId, -1);
    story.Start();
    story.Update();
    EXPECT_TRUE(story.IsStarted());
    EXPECT_EQ(story.GetFrame(), 1);
}

} // namespace
} // namespace Vantor::Velk::Menu
