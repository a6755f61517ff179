#include "game/menu/deck/DeckEditScenes.h"

#include "game/spine/event/MenuFlow.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(DeckEditScenesTest, PageRunsFromStartUntilFinished) {
    MenuSceneDeckEdit page(0, 1);
    EXPECT_EQ(page.GetMode(), 0);
    EXPECT_EQ(page.GetOption(), 1);
    EXPECT_EQ(page.IsReady(), 1);
    page.Update(); // not started: no frame counted
    page.Start();
    page.Update();
    page.Update();
    EXPECT_EQ(page.GetFrame(), 2);
    EXPECT_EQ(page.IsFinished(), 0);
    page.Finish();
    EXPECT_EQ(page.IsFinished(), 1);
}

TEST(DeckEditScenesTest, CurrentDeckAndSelectionFollowTheDeckContext) {
    MenuFlow::DeckMode = 1;
    MenuFlow::DeckSlot = 0;
    DeckRecord* a = GetCurrentDeck(0);
    ASSERT_NE(a, nullptr);
    a->cards[0] = 11613;
    SetSelectedDeckIndex(4);

    MenuFlow::DeckSlot = 1;
    DeckRecord* b = GetCurrentDeck(0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(GetSelectedDeckIndex(), 0);

    MenuFlow::DeckSlot = 0;
    EXPECT_EQ(GetCurrentDeck(0)->cards[0], 11613);
    EXPECT_EQ(GetSelectedDeckIndex(), 4);

    MenuFlow::DeckMode = 9; // outside the known contexts
    EXPECT_EQ(GetCurrentDeck(0), nullptr);
    EXPECT_EQ(GetSelectedDeckIndex(), 0);
    EXPECT_EQ(GetCurrentDeck(1), nullptr);
    MenuFlow::DeckMode = 0;
}

} // namespace
} // namespace Vantor::Velk::Menu
