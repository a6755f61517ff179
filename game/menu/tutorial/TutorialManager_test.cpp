#include "game/menu/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantor::Velk::Menu {
namespace {

TEST(TutorialManagerTest, InstanceExistsOnlyWhileMade) {
    EXPECT_EQ(TutorialManager::GetInstance(), nullptr);
    {
        TutorialManager manager;
        EXPECT_EQ(TutorialManager::GetInstance(), &manager);
        manager.steps.resize(3);
        EXPECT_EQ(manager.StepCount(), 3u);
    }
    EXPECT_EQ(TutorialManager::GetInstance(), nullptr);
}

TEST(OnlineTutorialOverlayTest, ReadyWhenAbsentOrWhenItsGuidesAre) {
    EXPECT_EQ(OnlineTutorialOverlay::IsReadyOrAbsent(), 1);
    OnlineTutorialOverlay overlay;
    EXPECT_EQ(OnlineTutorialOverlay::IsReadyOrAbsent(), 1); // no guides, no registry loading
    overlay.focusGuide = std::make_unique<TutorialGuide>();
    EXPECT_EQ(OnlineTutorialOverlay::IsReadyOrAbsent(), 0);
    overlay.focusGuide->loaded = true;
    overlay.messageGuide = std::make_unique<TutorialGuide>();
    EXPECT_EQ(OnlineTutorialOverlay::IsReadyOrAbsent(), 0);
    overlay.messageGuide->loaded = true;
    EXPECT_EQ(OnlineTutorialOverlay::IsReadyOrAbsent(), 1);
}

} // namespace
} // namespace Vantor::Velk::Menu

namespace Vantor::Velk::Menu {
namespace {

TEST(TutorialManagerGateTest, MessageWindowLockAndAllowedSlots) {
    TutorialManager tutorial;
    tutorial.flags = TutorialManager::kFlagMessageWindowLocked;
    EXPECT_FALSE(tutorial.IsMessageWindowLocked()); // not active
    EXPECT_TRUE(tutorial.IsWindowChoiceAllowed(2));
    tutorial.active = 1;
    EXPECT_TRUE(tutorial.IsMessageWindowLocked());
    tutorial.flags = 0;
    EXPECT_FALSE(tutorial.IsMessageWindowLocked());
    tutorial.paused = 1;
    EXPECT_TRUE(tutorial.IsMessageWindowLocked());
    EXPECT_TRUE(tutorial.IsWindowChoiceAllowed(2)); // empty list
    tutorial.allowedWindowSlots = {0, 2};
    EXPECT_TRUE(tutorial.IsWindowChoiceAllowed(2));
    EXPECT_FALSE(tutorial.IsWindowChoiceAllowed(1));
}

TEST(TutorialManagerGateTest, MissionEditTutorialRestrictsChoices) {
    EXPECT_EQ(nullptr, MissionEditTutorial::GetInstance());
    MissionEditTutorial runner;
    EXPECT_EQ(&runner, MissionEditTutorial::GetInstance());
    runner.allowedSlots = {1};
    runner.allowedRanges = {{0, 1}};
    EXPECT_TRUE(runner.AllowsWindowChoice(0)); // not running
    runner.running = 1;
    EXPECT_TRUE(runner.AllowsWindowChoice(0)); // restriction off
    EXPECT_FALSE(runner.IsWindowChoiceAllowed(0));
    runner.flags = MissionEditTutorial::kFlagWindowRestriction;
    EXPECT_FALSE(runner.AllowsWindowChoice(0));
    EXPECT_TRUE(runner.AllowsWindowChoice(1));
    runner.allowedRanges = {{2, 3}};
    EXPECT_FALSE(runner.AllowsWindowChoice(1));
    runner.allowedRanges = {{0, 3}};
    int object = 0;
    runner.restrictionObject = &object;
    EXPECT_TRUE(runner.AllowsWindowChoice(1)); // flag 8 clear
    runner.flags |= MissionEditTutorial::kFlagRestrictionObject;
    EXPECT_FALSE(runner.AllowsWindowChoice(1));
    runner.restrictionObject = nullptr;
    runner.refuseChoices = 1;
    EXPECT_FALSE(runner.AllowsWindowChoice(1));
}

} // namespace
} // namespace Vantor::Velk::Menu
