#include "game/menu/widgets/MenuPopupWindow.h"

#include "game/battle/TouchTracker.h"
#include "game/menu/widgets/MenuMessageWindow.h"
#include "game/menu/widgets/MenuSheetTestSupport.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

constexpr uint64_t kCloseKey = 0x1000000000000002ull;

class MenuPopupWindowTest : public WidgetTesting::MenuSheetTest {
protected:
    void SetUp() override {
        MenuSheetTest::SetUp();
        GameInput::SetTriggerSource(&keys);
        popup.slot->Create(0, 6, 10, 0, true);
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        GameInputLock = 0;
        MenuSheetTest::TearDown();
    }
    void Step() {
        Frame();
        popup.Update();
    }
    // Updates until the phase leaves `phase` (at most 100).
    void StepWhile(int32_t phase) {
        for (int i = 0; i < 100 && popup.GetPhase() == phase; ++i) {
            Step();
        }
    }
    void OpenFully() {
        popup.Open();
        StepWhile(MenuPopupWindow::kOpening);
        ASSERT_EQ(popup.GetPhase(), MenuPopupWindow::kShown);
    }

    WidgetTesting::KeysDouble keys;
    MenuPopupWindow popup;
};

TEST_F(MenuPopupWindowTest, OpensToItsStillAndOpenOnAShownPopupDoesNothing) {
    popup.Open();
    Step();
    EXPECT_EQ(popup.GetSubStep(), 1);
    StepWhile(MenuPopupWindow::kOpening);
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kShown);
    EXPECT_FLOAT_EQ(popup.slot->GetFrame(), 9.0f);
    popup.NextSubStep();
    popup.Open();
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kShown);
    EXPECT_EQ(popup.GetSubStep(), 1) << "nothing changed";
}

TEST_F(MenuPopupWindowTest, APressRunsItsAnimationAndFinishWaitsForItUnlessForced) {
    OpenFully();
    popup.Press();
    Step();
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kPressed);
    EXPECT_FLOAT_EQ(popup.slot->GetFrame(), 70.0f);
    popup.Finish(false);
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kPressed);
    StepWhile(MenuPopupWindow::kPressed);
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kShown);

    popup.Press();
    popup.Finish(true);
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kClosing);
}

TEST_F(MenuPopupWindowTest, ClosingStartsWhereTheWindowStandsAndEndsHidden) {
    // Finish on a hidden popup: a closing from 0 to 0.
    popup.slot->SetFrame(0.0f);
    popup.Finish(false);
    StepWhile(MenuPopupWindow::kClosing);
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kHidden);

    // Closed while opening at frame 5: from 5 down to 0.
    popup.Open();
    while (popup.slot->GetFrame() < 5.0f) {
        Step();
    }
    popup.Finish(false);
    popup.Update();
    EXPECT_FLOAT_EQ(popup.slot->GetFrame(), 5.0f);
    Step();
    EXPECT_FLOAT_EQ(popup.slot->GetFrame(), 4.0f);
    popup.Open(); // refused while closing
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kClosing);
    StepWhile(MenuPopupWindow::kClosing);
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kHidden);
    EXPECT_FLOAT_EQ(popup.slot->GetFrame(), 0.0f);
    popup.Open();
    popup.Update();
    EXPECT_FLOAT_EQ(popup.slot->GetFrame(), 0.0f) << "the opening starts from frame 0";
}

TEST_F(MenuPopupWindowTest, TheCloseKeyAndAReleasedTouchPressAShownPopup) {
    popup.closeKey = kCloseKey;
    EXPECT_FALSE(popup.IsClosePressed()) << "not shown";
    OpenFully();
    EXPECT_FALSE(popup.IsClosePressed());
    keys.keys.insert(kCloseKey);
    EXPECT_TRUE(popup.IsClosePressed());
    GameInputLock = 1;
    EXPECT_FALSE(popup.IsClosePressed());
    GameInputLock = 0;
    popup.inputEnabled = 0;
    EXPECT_FALSE(popup.IsClosePressed());
    popup.inputEnabled = 1;
    keys.keys.clear();

    TouchTracker tracker;
    TouchPoint point;
    point.state = TouchState::kTappedLate;
    tracker.touches.push_back(point);
    EXPECT_TRUE(popup.IsClosePressed());
    Step();
    EXPECT_EQ(popup.GetPhase(), MenuPopupWindow::kPressed);
}

TEST_F(MenuPopupWindowTest, APopupWithoutASpriteStillLeavesItsOpeningAndClosing) {
    MenuPopupWindow bare;
    bare.Open();
    for (int i = 0; i < 3; ++i) {
        bare.Update();
    }
    EXPECT_EQ(bare.GetPhase(), MenuPopupWindow::kShown);
    bare.Finish(false);
    for (int i = 0; i < 3; ++i) {
        bare.Update();
    }
    EXPECT_EQ(bare.GetPhase(), MenuPopupWindow::kHidden);
}

class MenuMessageWindowTest : public WidgetTesting::MenuSheetTest {
protected:
    void Step() {
        Frame();
        window.Update();
    }
    void StepWhile(int32_t phase) {
        for (int i = 0; i < 100 && window.GetPhase() == phase; ++i) {
            Step();
        }
    }
    const TextLabelEntry* Label() { return window.GetLabels().Find(MenuMessageWindow::kLabel); }

    MenuMessageWindow window;
};

TEST_F(MenuMessageWindowTest, FrameTypesPickTheirWindowAndAnchorScenes) {
    const struct {
        int32_t type;
        int32_t window;
        int32_t anchor;
    } cases[] = {{0, 7, 10}, {1, 18, 21}, {2, 1, 6}, {3, 1, 10}, {4, 0, 5}, {5, 0, 14}, {6, 15, 17}, {7, 0, 0}};
    for (const auto& c : cases) {
        window.SetFrameType(c.type);
        ASSERT_NE(Record(window.windowSlot->handle), nullptr) << c.type;
        EXPECT_EQ(Record(window.windowSlot->handle)->sceneIndex, c.window) << c.type;
        EXPECT_EQ(Record(window.windowSlot->handle)->layer, 2);
        float anchor[4];
        ASSERT_TRUE(GetLayoutScenePosition(6, 10, c.anchor, anchor, true));
        EXPECT_EQ(window.textPosition[0], anchor[0]) << c.type;
        EXPECT_EQ(window.textPosition[1], anchor[1]) << c.type;
    }
}

TEST_F(MenuMessageWindowTest, OpensAndClosesOverItsFramesAndCloseRestartsAClosing) {
    window.Close();
    EXPECT_EQ(window.GetPhase(), MenuMessageWindow::kHidden);
    const float frames[2] = {2.0f, 8.0f};
    MenuMessageWindowFrame custom;
    custom.windowSheet = 6;
    custom.windowLayoutFile = 10;
    custom.windowScene = 3;
    custom.anchorSheet = 6;
    custom.anchorLayoutFile = 10;
    custom.anchorScene = 4;
    custom.openFrames = frames;
    window.SetCustomFrame(custom);
    window.SetFrameType(2); // the opening frames stay
    window.windowSlot->SetFrame(5.0f);
    window.Open();
    window.Update();
    EXPECT_FLOAT_EQ(window.windowSlot->GetFrame(), 2.0f);
    StepWhile(MenuMessageWindow::kOpening);
    EXPECT_EQ(window.GetPhase(), MenuMessageWindow::kShown);
    EXPECT_FLOAT_EQ(window.windowSlot->GetFrame(), 8.0f);

    window.Close();
    window.Update();
    Step();
    Step();
    const float standing = window.windowSlot->GetFrame();
    EXPECT_LT(standing, 8.0f);
    window.Close(); // restarts from where it stands
    window.Update();
    EXPECT_FLOAT_EQ(window.windowSlot->GetFrame(), standing);
    StepWhile(MenuMessageWindow::kClosing);
    EXPECT_EQ(window.GetPhase(), MenuMessageWindow::kHidden);
    EXPECT_FLOAT_EQ(window.windowSlot->GetFrame(), 2.0f);
}

TEST_F(MenuMessageWindowTest, TheStoredWidthFollowsSetMessageRefreshAndScreenChanges) {
    window.SetFrameType(1);
    window.SetMaxWidth(300);
    EXPECT_EQ(Label(), nullptr);
    window.SetMessage("Hello", 4);
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(window.maxLineWidth, 0);
    EXPECT_EQ(Label()->maxWidth, 0);
    EXPECT_EQ(Label()->screen, 1);
    window.SetMaxWidth(250);
    window.RefreshMessage();
    EXPECT_EQ(Label()->maxWidth, 250);
    window.SetScreen(2);
    EXPECT_EQ(Label()->text, "Hello");
    EXPECT_EQ(Label()->screen, 2);
    EXPECT_EQ(Label()->maxWidth, 250);
    EXPECT_EQ(Record(window.windowSlot->handle)->playerMask, 3);
    window.SetLayer(7);
    EXPECT_EQ(Record(window.windowSlot->handle)->layer, 7);
    EXPECT_EQ(Label()->maxWidth, 250);
    const int32_t masks[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
    for (const auto& m : masks) {
        EXPECT_EQ(MenuMessageWindow::PlayerMaskOfScreen(m[0]), m[1]);
    }
}

} // namespace
} // namespace Vantor::Velk::Menu
