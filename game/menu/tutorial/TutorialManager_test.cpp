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
