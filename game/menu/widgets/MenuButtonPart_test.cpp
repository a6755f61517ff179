#include "game/menu/widgets/MenuButtonPart.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "game/battle/TouchTracker.h"
#include "game/menu/widgets/DecideInput.h"
#include "game/menu/widgets/MenuLoginMessage.h"
#include "game/menu/widgets/MenuSheetTestSupport.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

constexpr uint64_t kMenuButton = 0x1000000000000000ull;

// A button part that records the cues it plays.
class RecordingButtons : public MenuButtonPart {
public:
    using MenuButtonPart::MenuButtonPart;
    std::vector<std::pair<int32_t, int32_t>> cues; // (cue, mode)

protected:
    void PlayCue(int32_t cue, int32_t mode) override { cues.emplace_back(cue, mode); }
};

// Sprite 0 of a pair sits around x 0, sprite 1 around x 2000.
class MenuButtonPartTest : public WidgetTesting::MenuSheetTest {
protected:
    void SetUp() override {
        MenuSheetTest::SetUp();
        GameInput::SetTriggerSource(&keys);
        mouse = InputManager::GetInstance().GetMouse().GetOrCreateState(nullptr);
        ASSERT_NE(mouse, nullptr);
        mouse->pointer = MouseState{};
    }
    void TearDown() override {
        mouse->pointer = MouseState{};
        GameInput::SetTriggerSource(nullptr);
        MenuSheetTest::TearDown();
    }
    std::unique_ptr<RecordingButtons> Ready(int32_t type) {
        auto part = std::make_unique<RecordingButtons>(type);
        part->secondPosition[0] = 2000.0f;
        part->Setup();
        part->Open();
        for (int i = 0; i < 30 && part->step == MenuButtonPart::kOpening; ++i) {
            Step(*part);
        }
        EXPECT_EQ(part->step, MenuButtonPart::kWaiting);
        return part;
    }
    void Step(MenuButtonPart& part) {
        Frame();
        part.Update();
    }
    // One update with a single touch point.
    void Touch(MenuButtonPart& part, int32_t state, int32_t x) {
        tracker.touches.clear();
        TouchPoint point;
        point.state = state;
        point.x = x;
        tracker.touches.push_back(point);
        Step(part);
        tracker.touches.clear();
    }
    void Tap(MenuButtonPart& part, int32_t x) {
        Touch(part, TouchState::kPressed, x);
        Touch(part, TouchState::kTappedLate, x);
    }

    WidgetTesting::KeysDouble keys;
    TouchTracker tracker;
    MouseWindowState* mouse = nullptr;
};

TEST_F(MenuButtonPartTest, TheSpritesOfEachType) {
    const struct {
        int32_t type;
        int32_t sprite;
        int32_t scene;
        float pattern;
    } cases[] = {{1, 0, 3, 5.0f}, {1, 1, 3, 6.0f}, {2, 2, 2, 0.0f}, {3, 2, 3, 0.0f}, {4, 2, 2, 1.0f}, {5, 2, 2, 2.0f}};
    for (const auto& c : cases) {
        MenuButtonPart part(c.type);
        part.layer = 6;
        part.Setup();
        const LayoutAnim* record = Record(part.sprites[c.sprite].handle);
        ASSERT_NE(record, nullptr) << c.type;
        EXPECT_EQ(record->sceneIndex, c.scene) << c.type;
        EXPECT_EQ(record->patternFrame, c.pattern) << c.type;
        EXPECT_EQ(record->layer, 6);
        EXPECT_FALSE(part.sprites[c.sprite].IsVisible());
    }
    MenuButtonPart pair(0);
    pair.Setup();
    EXPECT_EQ(Record(pair.sprites[1].handle)->sceneIndex, 1);
    EXPECT_EQ(pair.sprites[2].handle, 0u);
    pair.SetupFromSheets(2, 2);
    EXPECT_EQ(Record(pair.sprites[0].handle)->sceneIndex, 19);
    EXPECT_EQ(Record(pair.sprites[1].handle)->patternFrame, 1.0f);
}

TEST_F(MenuButtonPartTest, ALiftOnTheOtherButtonMovesTheFocusAndASecondTapDecides) {
    auto part = Ready(0);
    EXPECT_GE(part->sprites[0].GetFrame(), 100.0f) << "the focused button loops";
    Tap(*part, 2000);
    EXPECT_EQ(part->focus, 1);
    EXPECT_EQ(part->step, MenuButtonPart::kWaiting);
    ASSERT_EQ(part->cues.size(), 1u);
    EXPECT_EQ(part->cues[0], std::make_pair(0, 1)); // the cursor sound
    Tap(*part, 2000);
    EXPECT_EQ(part->step, MenuButtonPart::kDecided);
    EXPECT_EQ(part->cues.back(), std::make_pair(1, 0)); // the decide sound
    EXPECT_FLOAT_EQ(part->sprites[1].GetFrame(), 70.0f);
    for (int i = 0; i < 60 && part->step != MenuButtonPart::kDone; ++i) {
        Step(*part);
    }
    EXPECT_EQ(part->step, MenuButtonPart::kDone);
    EXPECT_EQ(part->focus, 1);
}

TEST_F(MenuButtonPartTest, ATouchLiftedElsewhereDecidesNothingAndRestoresTheFocus) {
    auto part = Ready(0);
    Touch(*part, TouchState::kPressed, 0);
    EXPECT_EQ(part->touched, 0);
    EXPECT_GE(part->sprites[0].GetFrame(), 10.0f);
    EXPECT_LE(part->sprites[0].GetFrame(), 69.0f);
    Touch(*part, TouchState::kTappedLate, 5000);
    EXPECT_EQ(part->touched, -1);
    EXPECT_EQ(part->step, MenuButtonPart::kWaiting);
    EXPECT_TRUE(part->cues.empty());
    EXPECT_GE(part->sprites[0].GetFrame(), 100.0f);
}

TEST_F(MenuButtonPartTest, KeysMoveTheFocusOfAPairAndTheDecideKeyDecidesASingleButton) {
    auto single = Ready(2);
    keys.keys = {kMenuButton | (uint64_t{1} << 8)};
    Step(*single);
    EXPECT_EQ(single->focus, 0);
    EXPECT_TRUE(single->cues.empty());
    keys.keys = {kDecideButtonMask};
    Step(*single);
    EXPECT_EQ(single->step, MenuButtonPart::kDecided);
    EXPECT_FLOAT_EQ(single->sprites[2].GetFrame(), 70.0f);
    EXPECT_EQ(single->cues.back(), std::make_pair(1, 0));

    keys.keys.clear();
    auto pair = Ready(1);
    keys.keys = {kMenuButton | (uint64_t{1} << 10)};
    Step(*pair);
    EXPECT_EQ(pair->focus, 1);
    EXPECT_EQ(pair->cues.back(), std::make_pair(0, 1));
    keys.keys = {kMenuButton | (uint64_t{1} << 7)};
    Step(*pair);
    EXPECT_EQ(pair->focus, 0);
    EXPECT_EQ(pair->cues.size(), 2u);
}

TEST_F(MenuButtonPartTest, AForcedDecideIsSilentAndTypeFourDecidesWithItsOwnCue) {
    auto forced = Ready(0);
    forced->forcedDecide = 1;
    Step(*forced);
    EXPECT_EQ(forced->step, MenuButtonPart::kDecided);
    EXPECT_TRUE(forced->cues.empty());

    auto four = Ready(4);
    keys.keys = {kDecideButtonMask};
    Step(*four);
    EXPECT_EQ(four->cues.back(), std::make_pair(40, 0));
}

TEST_F(MenuButtonPartTest, APointerPressCountsAsMovedFromTwoPixels) {
    const struct {
        int32_t dx;
        int32_t dy;
        int32_t tracking;
    } cases[] = {{1, 1, 1}, {2, 0, 2}};
    for (const auto& c : cases) {
        auto part = Ready(2);
        mouse->pointer = MouseState{};
        mouse->pointer.pressed = MouseButtonBit::kLeft;
        mouse->pointer.buttons = MouseButtonBit::kLeft;
        Step(*part);
        EXPECT_EQ(part->pointerTracking, 1);
        mouse->pointer.pressed = 0;
        mouse->pointer.dx = c.dx;
        mouse->pointer.dy = c.dy;
        Step(*part);
        EXPECT_EQ(part->pointerTracking, c.tracking) << c.dx << "," << c.dy;
        mouse->pointer = MouseState{};
        mouse->pointer.released = MouseButtonBit::kLeft;
        Step(*part);
        EXPECT_EQ(part->step, MenuButtonPart::kDecided) << c.dx << "," << c.dy;
        EXPECT_EQ(part->pointerTracking, 0);
        mouse->pointer = MouseState{};
    }
}

TEST_F(MenuButtonPartTest, AButtonWithoutSpritesStillOpens) {
    RecordingButtons part(2);
    part.Open();
    part.Update();
    EXPECT_EQ(part.step, MenuButtonPart::kWaiting);
}

class MenuLoginMessageTest : public WidgetTesting::MenuSheetTest {
protected:
    void Open(int32_t number) {
        box.Show(number);
        for (int i = 0; i < 30 && box.GetPhase() == MenuLoginMessage::kOpening; ++i) {
            Frame();
            box.UpdateOpening();
            box.window->Update();
        }
    }
    MenuLoginMessage box;
};

TEST_F(MenuLoginMessageTest, MessagesShowTheirTextAtTheirAnchorAndCloseRemovesIt) {
    box.Show(4);
    EXPECT_EQ(box.GetPhase(), MenuLoginMessage::kIdle) << "no window yet";
    box.Setup();
    EXPECT_FALSE(box.window->IsVisible());
    Open(4);
    EXPECT_EQ(box.GetPhase(), MenuLoginMessage::kIdle);
    EXPECT_TRUE(box.window->IsVisible());
    EXPECT_FLOAT_EQ(box.window->GetFrame(), 10.0f);
    const TextLabelEntry* label = box.GetLabels().Find(MenuLoginMessage::kLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, MenuLoginMessage::TextOfMessage(4));
    EXPECT_EQ(label->screen, 1);
    EXPECT_EQ(label->styleIndex, 1);
    float anchor[4];
    ASSERT_TRUE(GetLayoutScenePosition(1, 15, 3, anchor, true)); // anchor 2 is scene 3
    float placed[4];
    ApplyTextStyleAlignment(anchor, 1, placed);
    EXPECT_FLOAT_EQ(label->position[1], placed[1]);

    box.Hide();
    for (int i = 0; i < 30 && box.GetPhase() == MenuLoginMessage::kClosing; ++i) {
        Frame();
        box.UpdateClosing();
    }
    EXPECT_EQ(box.GetLabels().Find(MenuLoginMessage::kLabel), nullptr);
    EXPECT_FALSE(box.window->IsVisible());

    Open(7);
    EXPECT_TRUE(box.window->IsVisible());
    EXPECT_TRUE(box.GetLabels().IsEmpty()) << "message 7 has no text";
    const int32_t anchors[][2] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {5, 1}, {7, 0}, {8, 0}, {9, 3}, {10, 1}, {13, 1}, {14, 0}};
    for (const auto& a : anchors) {
        EXPECT_EQ(MenuLoginMessage::AnchorOfMessage(a[0]), a[1]) << a[0];
    }
}

} // namespace
} // namespace Vantor::Velk::Menu
