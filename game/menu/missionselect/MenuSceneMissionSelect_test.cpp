#include "game/menu/missionselect/MenuSceneMissionSelect.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(MenuSceneMissionSelectTest, UpdateStepsThePresentationUntilItFinishes) {
    MenuSceneMissionSelect scene;
    EXPECT_EQ(scene.IsReady(), 1);
    EXPECT_FALSE(scene.GetPresentation().IsFinished());
    scene.Update();
    EXPECT_TRUE(scene.GetPresentation().IsFinished());
    scene.Update();
    EXPECT_TRUE(scene.GetPresentation().IsFinished());
}

TEST(MenuSceneMissionSelectTest, ResultIsBackUntilAChoice) {
    MenuSceneMissionSelect scene;
    EXPECT_EQ(scene.GetResult(), 0);
    scene.SetResult(MissionSelectResult::DataScreens);
    EXPECT_EQ(scene.GetResult(), 3);
    scene.SetResult(MissionSelectResult::CardRegistration);
    EXPECT_EQ(scene.GetResult(), 1);
}

} // namespace
} // namespace Vantor::Velk::Menu
