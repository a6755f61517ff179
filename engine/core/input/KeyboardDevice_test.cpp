#include "engine/core/input/KeyboardDevice.h"

#include "engine/core/input/InputAction.h"
#include "engine/core/input/InputTestSupport.h"
#include "platform/window/Keyboard.h"
#include "platform/window/SystemParameters.h"
#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

namespace W = Platform::Window;
using Testing::InputTest;

class KeyboardDeviceTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        manager->Startup();
        main = MakeMainWindow();
        ASSERT_EQ(manager->InstallDevice(std::make_unique<KeyboardDevice>()), 0);
    }
    const KeyboardDeviceBase& keyboard() { return manager->GetKeyboard(); }
    void Key(uint8_t vk, bool down, bool extended = false) {
        W::Harness::InjectKey(vk, 0, extended, down);
        Pump(true);
    }
    W::WindowHandle main = nullptr;
};

TEST_F(KeyboardDeviceTest, InitializeServesEveryWindowOfTheTable) {
    EXPECT_EQ(keyboard().IsInitialized(), 1);
    EXPECT_EQ(keyboard().GetCount(), 1);
    W::WindowHandle second = MakeWindow(800, 100);
    GetInputWindows().Set(2, second);
    manager->InstallDevice(std::make_unique<KeyboardDevice>());
    EXPECT_EQ(keyboard().GetCount(), 2);
    manager->RemoveDevice(InputDeviceKind::Keyboard);
    EXPECT_EQ(manager->GetKeyboard().GetCount(), 0);
}

TEST_F(KeyboardDeviceTest, KeyEdgesFollowTheFrames) {
    Key('A', true);
    Frame();
    EXPECT_EQ(keyboard().IsKeyDown('A'), 1);
    EXPECT_EQ(keyboard().IsKeyPressed('A'), 1);
    EXPECT_EQ(keyboard().IsKeyReleased('A'), 0);
    Frame();
    EXPECT_EQ(keyboard().IsKeyDown('A'), 1);
    EXPECT_EQ(keyboard().IsKeyPressed('A'), 0);
    Key('A', false);
    Frame();
    EXPECT_EQ(keyboard().IsKeyDown('A'), 0);
    EXPECT_EQ(keyboard().IsKeyReleased('A'), 1);
    Frame();
    EXPECT_EQ(keyboard().IsKeyReleased('A'), 0);
    EXPECT_EQ(keyboard().IsKeyDown(-1), 0);
    EXPECT_EQ(keyboard().IsKeyDown(256), 0);
}

TEST_F(KeyboardDeviceTest, KeyDownAndUpBetweenUpdatesGivesTwoEventsButNoEdge) {
    Key('B', true);
    Key('B', false);
    Frame();
    EXPECT_EQ(keyboard().IsKeyPressed('B'), 0);
    EXPECT_EQ(keyboard().IsKeyDown('B'), 0);
    // 'B' down is translated into a character message, dispatched after the key-down.
    ASSERT_EQ(keyboard().GetEventCount(0), 3);
    EXPECT_EQ(keyboard().GetEvent(0, 0)->type, KeyEventType::kKeyDown);
    EXPECT_EQ(keyboard().GetEvent(0, 0)->key, 'B');
    EXPECT_EQ(keyboard().GetEvent(0, 1)->type, KeyEventType::kCharacter);
    EXPECT_EQ(keyboard().GetEvent(0, 1)->key, 0);
    EXPECT_EQ(keyboard().GetEvent(0, 1)->character, 'b');
    EXPECT_EQ(keyboard().GetEvent(0, 2)->type, KeyEventType::kKeyUp);
    EXPECT_EQ(keyboard().GetEvent(0, 2)->key, 'B');
    // Out of range reads answer the zero event.
    EXPECT_EQ(keyboard().GetEvent(0, 3)->type, 0);
    EXPECT_EQ(keyboard().GetEvent(4, 0)->key, 0);
    EXPECT_EQ(keyboard().GetEventCount(4), 0);
    // The next update moves the (empty) write array in.
    Frame();
    EXPECT_EQ(keyboard().GetEventCount(0), 0);
}

TEST_F(KeyboardDeviceTest, MessagesMapToEvents) {
    struct Case {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        int32_t type;
        int32_t key;
        int32_t character;
    };
    const int64_t extended = W::KeyBits::kExtended;
    const Case cases[] = {
        {W::Msg::kKeyDown, 13, 0, KeyEventType::kKeyDown, 13, 0},
        {W::Msg::kKeyDown, 13, extended, KeyEventType::kKeyDown, 108, 0},
        {W::Msg::kKeyUp, 13, extended, KeyEventType::kKeyUp, 108, 0},
        {W::Msg::kSysKeyDown, 0x12, 0, KeyEventType::kKeyDown, 0x12, 0},
        {W::Msg::kSysKeyUp, 0x73, 0, KeyEventType::kKeyUp, 0x73, 0},
        {W::Msg::kChar, 'x', 0, KeyEventType::kCharacter, 0, 'x'},
        {W::Msg::kSysChar, 'y', extended, KeyEventType::kCharacter, 0, 'y'},
        {W::Msg::kKeyDown, 0x25, extended, KeyEventType::kKeyDown, 0x25, 0},
    };
    for (const Case& c : cases) {
        manager->ForwardMessage(main, c.message, c.wParam, c.lParam);
    }
    // Ignored: dead characters, other messages, windows outside the table.
    manager->ForwardMessage(main, W::Msg::kDeadChar, 'z', 0);
    manager->ForwardMessage(main, W::Msg::kSysDeadChar, 'z', 0);
    manager->ForwardMessage(main, W::Msg::kMouseMove, 0, 0);
    W::WindowHandle outsider = MakeWindow(900, 100);
    manager->ForwardMessage(outsider, W::Msg::kKeyDown, 'Q', 0);
    Frame();
    ASSERT_EQ(keyboard().GetEventCount(0), static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const KeyEvent* e = keyboard().GetEvent(0, static_cast<int32_t>(i));
        EXPECT_EQ(e->type, cases[i].type);
        EXPECT_EQ(e->key, cases[i].key);
        EXPECT_EQ(e->character, cases[i].character);
    }
}

TEST_F(KeyboardDeviceTest, InjectedKeypadEnterReadsAs108) {
    Key(W::Vk::kReturn, true, true);
    Key(W::Vk::kReturn, false, true);
    Key(W::Vk::kReturn, true, false);
    Frame();
    ASSERT_GE(keyboard().GetEventCount(0), 3);
    EXPECT_EQ(keyboard().GetEvent(0, 0)->key, 108);
    int32_t lastKey = 0;
    for (int32_t i = 0; i < keyboard().GetEventCount(0); ++i) {
        if (keyboard().GetEvent(0, i)->type == KeyEventType::kKeyDown) {
            lastKey = keyboard().GetEvent(0, i)->key;
        }
    }
    EXPECT_EQ(lastKey, 13);
}

TEST_F(KeyboardDeviceTest, InactiveMainWindowReadsAllKeysUp) {
    Key('C', true);
    Frame();
    EXPECT_EQ(keyboard().IsKeyDown('C'), 1);

    W::Harness::InjectActivate(main, false);
    Pump();
    Frame();
    EXPECT_EQ(keyboard().IsKeyDown('C'), 0);
    EXPECT_EQ(keyboard().IsKeyReleased('C'), 1);

    W::Harness::InjectActivate(main, true);
    Pump();
    Frame();
    EXPECT_EQ(keyboard().IsKeyDown('C'), 1);
    EXPECT_EQ(keyboard().IsKeyPressed('C'), 1);
}

TEST_F(KeyboardDeviceTest, ModifierFlagsFollowLeftAndRightKeys) {
    Key(W::Vk::kLControl, true);
    Key(W::Vk::kRShift, true);
    Key(W::Vk::kLMenu, true);
    Key(W::Vk::kRMenu, true);
    Frame();
    const uint8_t* m = keyboard().GetModifiers();
    EXPECT_EQ(m[KeyModifier::kControl], 0x80);
    EXPECT_EQ(m[KeyModifier::kShift], 0x01);
    EXPECT_EQ(m[KeyModifier::kAlt], 0x81);
    EXPECT_EQ(m[3], 0);

    W::Harness::InjectActivate(main, false);
    Pump();
    Frame();
    EXPECT_EQ(m[KeyModifier::kControl] | m[KeyModifier::kShift] | m[KeyModifier::kAlt], 0);
}

TEST_F(KeyboardDeviceTest, InjectedKeysDriveKeyActions) {
    InputAction* fire = manager->FindActionMap("")->FindOrCreateAction("Fire");
    fire->AddBinding(BindingKind::kKey, 0, W::Vk::kSpace);
    Key(W::Vk::kSpace, true);
    Frame(250);
    EXPECT_EQ(fire->IsDown(), 1);
    EXPECT_EQ(fire->IsPressed(), 1);
    EXPECT_EQ(fire->IsRepeat(), 1);
    Frame(250); // -0.5 + 0.25 + 0.25 reaches 0: the delay has passed
    EXPECT_EQ(fire->IsPressed(), 0);
    EXPECT_EQ(fire->IsRepeat(), 1);
    Key(W::Vk::kSpace, false);
    Frame(250);
    EXPECT_EQ(fire->IsDown(), 0);
    EXPECT_EQ(fire->IsReleased(), 1);
    EXPECT_EQ(fire->IsRepeat(), 0);
}

// ---- Accessibility shortcut guard ----

class AccessibilityTest : public InputTest {
protected:
    static W::Harness::SystemParameterState State(uint32_t sticky, uint32_t toggle, uint32_t filter) {
        W::Harness::SystemParameterState state;
        state.stickyKeys.flags = sticky;
        state.toggleKeys.flags = toggle;
        state.filterKeys.flags = filter;
        state.filterKeys.waitMilliseconds = 1000;
        state.mouseTrails = 7;
        state.screenSaverActive = true;
        return state;
    }
};

constexpr uint32_t kOn = W::AccessibilityFlag::kOn;
constexpr uint32_t kAvailable = W::AccessibilityFlag::kAvailable;
constexpr uint32_t kHotKey = W::AccessibilityFlag::kHotKeyActive;
constexpr uint32_t kConfirm = W::AccessibilityFlag::kConfirmHotKey;

TEST_F(AccessibilityTest, SuppressDoesNothingBeforeSave) {
    W::Harness::SetSystemParameterState(State(kHotKey, kHotKey, kHotKey));
    SuppressAccessibilityShortcuts(1);
    RestoreAccessibilitySettings();
    EXPECT_TRUE(W::Harness::SystemParameterWrites().empty());
    EXPECT_FALSE(HasSavedAccessibilitySettings());
}

TEST_F(AccessibilityTest, SuppressClearsShortcutsOnlyOfSwitchedOffFeatures) {
    const uint32_t offFeature = kAvailable | kHotKey | kConfirm;
    const uint32_t onFeature = kOn | kAvailable | kHotKey | kConfirm;
    W::Harness::SetSystemParameterState(State(offFeature, onFeature, offFeature | 0x20));
    SaveAccessibilitySettings();
    EXPECT_TRUE(HasSavedAccessibilitySettings());

    SuppressAccessibilityShortcuts(1);
    W::Harness::SystemParameterState now = W::Harness::GetSystemParameterState();
    EXPECT_EQ(now.stickyKeys.flags, kAvailable);
    EXPECT_EQ(now.toggleKeys.flags, onFeature); // switched on by the user: untouched
    EXPECT_EQ(now.filterKeys.flags, kAvailable | 0x20u);
    EXPECT_EQ(now.filterKeys.waitMilliseconds, 1000u);
    EXPECT_EQ(now.mouseTrails, 1);
    EXPECT_FALSE(now.screenSaverActive);
    for (const auto& write : W::Harness::SystemParameterWrites()) {
        EXPECT_EQ(write.profileUpdate, W::ProfileUpdate::kNone);
    }

    SuppressAccessibilityShortcuts(0);
    now = W::Harness::GetSystemParameterState();
    EXPECT_EQ(now.stickyKeys.flags, offFeature);
    EXPECT_EQ(now.filterKeys.flags, offFeature | 0x20u);
    EXPECT_EQ(now.mouseTrails, 7);
    EXPECT_TRUE(now.screenSaverActive);
}

TEST_F(AccessibilityTest, RestoreWritesBackAndForgets) {
    W::Harness::SetSystemParameterState(State(kHotKey, kHotKey, kHotKey));
    SaveAccessibilitySettings();
    SuppressAccessibilityShortcuts(1);
    EXPECT_EQ(W::Harness::GetSystemParameterState().stickyKeys.flags, 0u);

    RestoreAccessibilitySettings();
    EXPECT_FALSE(HasSavedAccessibilitySettings());
    W::Harness::SystemParameterState now = W::Harness::GetSystemParameterState();
    EXPECT_EQ(now.stickyKeys.flags, kHotKey);
    EXPECT_EQ(now.mouseTrails, 7);
    EXPECT_TRUE(now.screenSaverActive);

    const size_t writes = W::Harness::SystemParameterWrites().size();
    SuppressAccessibilityShortcuts(1); // nothing saved any more
    EXPECT_EQ(W::Harness::SystemParameterWrites().size(), writes);
}

TEST_F(AccessibilityTest, SaveKeepsTheFirstValuesUntilForgotten) {
    W::Harness::SetSystemParameterState(State(kHotKey, 0, 0));
    SaveAccessibilitySettings();
    W::Harness::SetSystemParameterState(State(kHotKey | kConfirm, 0, 0));
    SaveAccessibilitySettings(); // already saved: the first values stay
    SuppressAccessibilityShortcuts(0);
    EXPECT_EQ(W::Harness::GetSystemParameterState().stickyKeys.flags, kHotKey);

    W::Harness::SetSystemParameterState(State(kHotKey | kConfirm, 0, 0));
    ForgetAccessibilitySettings();
    SaveAccessibilitySettings();
    SuppressAccessibilityShortcuts(0);
    EXPECT_EQ(W::Harness::GetSystemParameterState().stickyKeys.flags, kHotKey | kConfirm);
}

} // namespace
} // namespace Vantor

namespace Vantor {
namespace {

TEST_F(KeyboardDeviceTest, NineEventsOfOneFrameAreReadInArrivalOrderAfterOneUpdate) {
    auto& device = static_cast<KeyboardDevice&>(*manager->GetDevice(InputDeviceKind::Keyboard));
    for (int32_t i = 0; i < 9; ++i) {
        const uint32_t message = i % 3 == 2 ? 0x101u : 0x100u; // down, down, up, ...
        device.OnMessage(main, message, static_cast<uint64_t>('0' + i), 0);
    }
    device.OnMessage(main, 0x103, 'x', 0); // a dead character adds nothing
    EXPECT_EQ(keyboard().GetEventCount(0), 0); // not before the update
    Frame();
    ASSERT_EQ(keyboard().GetEventCount(0), 9);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(keyboard().GetEvent(0, i)->key, '0' + i) << i;
        EXPECT_EQ(keyboard().GetEvent(0, i)->type, i % 3 == 2 ? KeyEventType::kKeyUp : KeyEventType::kKeyDown) << i;
    }
    EXPECT_EQ(keyboard().GetEventCount(4), 0);
    EXPECT_EQ(keyboard().GetEventCount(-1), 0);
    Frame();
    EXPECT_EQ(keyboard().GetEventCount(0), 0);
}

TEST(KeyEventQueueTest, SwapHandsTheBackEventsToTheFrontAndKeepsTheStorage) {
    KeyEventQueue queue;
    EXPECT_GE(queue.Front().capacity(), 8u);
    EXPECT_GE(queue.Back().capacity(), 8u);
    for (int32_t i = 0; i < 12; ++i) {
        queue.Append(KeyEvent{KeyEventType::kKeyDown, i, 0});
    }
    const KeyEvent* grown = queue.Back().data();
    const size_t grownCapacity = queue.Back().capacity();
    queue.Swap();
    ASSERT_EQ(queue.Front().size(), 12u);
    EXPECT_EQ(queue.Front().data(), grown); // handed over, not copied
    EXPECT_EQ(queue.Front()[11].key, 11);
    EXPECT_TRUE(queue.Back().empty());
    queue.Append(KeyEvent{KeyEventType::kCharacter, 0, 'a'});
    queue.Swap();
    ASSERT_EQ(queue.Front().size(), 1u);
    EXPECT_TRUE(queue.Back().empty());
    EXPECT_EQ(queue.Back().capacity(), grownCapacity); // emptied, storage kept
}

} // namespace
} // namespace Vantor
