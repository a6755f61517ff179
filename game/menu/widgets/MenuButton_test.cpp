#include "game/menu/widgets/MenuButton.h"

#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/battle/TouchTracker.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantor::Velk::Menu {
namespace {

using WidgetTesting::KeysDouble;

class MenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiButtonLatch::GetInstance().Clear();
        GameInput::SetTriggerSource(&keys);
        GameInputLock = 0;
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        GameInputLock = 0;
    }
    void Touch(int32_t x, int32_t y, int32_t state) {
        TouchPoint point;
        point.id = static_cast<int32_t>(touches.touches.size()) + 1;
        point.state = state;
        point.x = x;
        point.y = y;
        touches.touches.push_back(point);
    }
    // One frame with the given touches (cleared afterwards).
    void Frame(MenuButton& button) {
        button.Update();
        touches.touches.clear();
        keys.keys.clear();
    }

    KeysDouble keys;
    TouchTracker touches;
};

TEST_F(MenuButtonTest, ReleasedTouchPositionIsTheFirstReleasedPoint) {
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_FALSE(GetReleasedTouchPosition(&x, &y));
    Touch(5, 6, TouchState::kHeld);
    EXPECT_FALSE(GetReleasedTouchPosition(&x, &y));
    Touch(50, 60, TouchState::kTappedLate);
    Touch(70, 80, TouchState::kTappedLate);
    EXPECT_TRUE(GetReleasedTouchPosition(&x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
}

TEST_F(MenuButtonTest, TapsSelectThenDecideAndTheEdgesHit) {
    MenuButton button(100.0f, 100.0f, 50.0f, 20.0f, false);
    // A touch still down, and a release outside: nothing.
    Touch(120, 110, TouchState::kHeld);
    Frame(button);
    Touch(10, 10, TouchState::kTappedLate);
    Frame(button);
    EXPECT_FALSE(button.IsSelected());
    // First tap (on the bottom-right corner) selects, without deciding.
    Touch(150, 120, TouchState::kTappedLate);
    Frame(button);
    EXPECT_TRUE(button.IsJustSelected());
    EXPECT_FALSE(button.IsDecided());
    // Second tap decides.
    Touch(100, 100, TouchState::kTappedLate);
    Frame(button);
    EXPECT_FALSE(button.IsJustSelected());
    EXPECT_TRUE(button.IsJustDecided());
    Frame(button);
    EXPECT_TRUE(button.IsDecided());
    EXPECT_FALSE(button.IsJustDecided());
    // Deciding again makes it just decided again; selecting again does not make it just selected.
    button.SetDecided();
    EXPECT_TRUE(button.IsJustDecided());
    button.Select();
    EXPECT_FALSE(button.IsJustSelected());
}

TEST_F(MenuButtonTest, GatesOfTheDecision) {
    struct Case {
        const char* name;
        bool direct;
        bool selected;
        bool visible;
        bool active;
        bool acceptsKeys;
        int32_t lock;
        uint32_t shortcut;
        bool tap;
        uint64_t key;
        bool decided;
    };
    const uint64_t decide = MenuButton::kDecideKey;
    const Case cases[] = {
        {"tap on a direct button decides at once", true, false, true, true, true, 0, 0, true, 0, true},
        {"decide key on a selected button", false, true, true, true, true, 0, 0, false, decide, true},
        {"decide key on an unselected button", false, false, true, true, true, 0, 0, false, decide, false},
        {"decide key while input is locked", false, true, true, true, true, 1, 0, false, decide, false},
        {"decide key without accepting keys", false, true, true, true, false, 0, 0, false, decide, false},
        {"tap on an invisible selected button", false, true, false, true, true, 0, 0, true, 0, false},
        {"tap on an inactive selected button misses", false, true, true, false, true, 0, 0, true, 0, false},
        {"shortcut of a direct button", true, false, true, true, true, 0, 0x4, false, 0x4, true},
        {"shortcut of an unselected button", false, false, true, true, true, 0, 0x4, false, 0x4, false},
        {"shortcut of a selected button", false, true, true, true, true, 0, 0x4, false, 0x4, true},
        {"the shortcut replaces the decide key", false, true, true, true, true, 0, 0x4, false, decide, false},
        {"shortcut while input is locked", true, false, true, true, true, 1, 0x4, false, 0x4, false},
        {"the shortcut mask has no menu bit", true, false, true, true, true, 0, 0x4, false, 0x1000000000000004ull,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuButton button(0.0f, 0.0f, 100.0f, 100.0f, c.direct);
        if (c.selected) {
            button.Select();
        }
        button.visible = c.visible;
        if (!c.active) {
            button.Hide();
        }
        button.acceptsKeys = c.acceptsKeys;
        button.SetShortcutKey(c.shortcut);
        GameInputLock = c.lock;
        if (c.tap) {
            Touch(50, 50, TouchState::kTappedLate);
        }
        if (c.key != 0) {
            keys.keys.insert(c.key);
        }
        Frame(button);
        EXPECT_EQ(button.IsDecided(), c.decided);
        GameInputLock = 0;
    }
}

TEST_F(MenuButtonTest, GroupSelectionDeselectsTheOthers) {
    MenuButtonGroup group;
    EXPECT_FALSE(group.AnyJustDecided());
    EXPECT_FALSE(group.AnySelected());
    MenuButton a(0.0f, 0.0f, 10.0f, 10.0f, false);
    MenuButton b(20.0f, 0.0f, 10.0f, 10.0f, false);
    MenuButton c(40.0f, 0.0f, 10.0f, 10.0f, false);
    group.Add(&a);
    group.Add(&b);
    group.Add(&c);
    EXPECT_EQ(b.group, &group);
    a.Select();
    a.SetDecided();
    b.Select();
    EXPECT_EQ(group.selectedIndex, 1);
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(a.IsDecided()); // deselecting clears the decided latch
    EXPECT_TRUE(group.AnySelected());
    EXPECT_TRUE(group.AnyJustSelected());
    for (MenuButton* button : {&a, &b, &c}) {
        button->Update();
    }
    EXPECT_TRUE(group.AnySelected());
    EXPECT_FALSE(group.AnyJustSelected());
    // A tap on c selects it and deselects b.
    Touch(45, 5, TouchState::kTappedLate);
    c.Update();
    touches.touches.clear();
    EXPECT_EQ(group.selectedIndex, 2);
    EXPECT_FALSE(b.IsSelected());
    group.DeselectAll();
    EXPECT_FALSE(group.AnySelected());
    c.Select();
    group.ResetAll();
    EXPECT_FALSE(c.IsSelected());
}

} // namespace
} // namespace Vantor::Velk::Menu
