#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/InputManager.h"

#include "engine/core/input/InputTestSupport.h"
#include "engine/core/input/RawInputMouseDevice.h"
#include "platform/window/Cursor.h"
#include "platform/window/RawInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor {
namespace {

namespace W = Platform::Window;
using Testing::InputTest;
using W::Harness::MouseButton;

class MouseDeviceTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        manager->Startup();
        main = MakeMainWindow();
        ASSERT_EQ(manager->InstallDevice(std::make_unique<RawInputMouseDevice>()), 0);
        W::Point origin{0, 0};
        W::ClientToScreen(main, &origin);
        clientOrigin = origin;
        // Put the cursor over the window and let that settle.
        W::Harness::InjectMouseMoveTo(clientOrigin.x + 50, clientOrigin.y + 40);
        Pump();
        Frame();
    }
    MouseDevice& mouse() { return manager->GetMouse(); }
    MouseWindowState& state() { return *mouse().FindState(0); }
    const MouseState& pointer() { return state().pointer; }
    std::vector<MouseEvent> Events() { return state().events; }

    W::WindowHandle main = nullptr;
    W::Point clientOrigin;
};

TEST_F(MouseDeviceTest, InitializeMakesOneStatePerWindowAndRegistersRawInput) {
    EXPECT_EQ(mouse().IsInitialized(), 1);
    EXPECT_EQ(mouse().GetCount(), 1);
    ASSERT_NE(mouse().FindState(0), nullptr);
    EXPECT_EQ(mouse().FindState(0), mouse().FindState(MouseDevice::KeyOf(main)));
    EXPECT_EQ(mouse().FindState(1), nullptr);
    EXPECT_EQ(mouse().FindState(0)->listeners.size(), 1u);
    auto registrations = W::Harness::RawInputRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].usagePage, 1);
    EXPECT_EQ(registrations[0].usage, 2);
    EXPECT_EQ(registrations[0].flags, W::RawDeviceFlag::kInputSink);
    EXPECT_EQ(registrations[0].target, main);
}

TEST_F(MouseDeviceTest, SeveralWindowsRegisterWithoutFlagsOrTarget) {
    W::WindowHandle second = MakeWindow(900, 100);
    GetInputWindows().Set(1, second);
    manager->InstallDevice(std::make_unique<RawInputMouseDevice>());
    EXPECT_EQ(mouse().GetCount(), 2);
    EXPECT_EQ(mouse().FindState(1), mouse().FindState(MouseDevice::KeyOf(second)));
    auto registrations = W::Harness::RawInputRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].flags, 0u);
    EXPECT_EQ(registrations[0].target, nullptr);
}

TEST_F(MouseDeviceTest, MoveGivesMovementFromRawInputAndPositionFromMoveMessages) {
    W::Harness::InjectMouseMove(10, -4);
    Pump();
    Frame();
    EXPECT_EQ(pointer().dx, 10);
    EXPECT_EQ(pointer().dy, -4);
    EXPECT_EQ(pointer().x, 60);
    EXPECT_EQ(pointer().y, 36);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].type, MouseEventType::kMove);
    EXPECT_EQ(Events()[0].x, 60);

    Frame(); // movement starts empty in every update; the position carries over
    EXPECT_EQ(pointer().dx, 0);
    EXPECT_EQ(pointer().x, 60);
    EXPECT_TRUE(Events().empty());
}

TEST_F(MouseDeviceTest, RawRelativeMovementNeverChangesThePosition) {
    W::RawMouse packet;
    packet.lastX = 25;
    packet.lastY = 7;
    W::Harness::InjectRawMouse(packet);
    W::Harness::InjectRawMouse(packet);
    Pump();
    Frame();
    EXPECT_EQ(pointer().dx, 50);
    EXPECT_EQ(pointer().dy, 14);
    EXPECT_EQ(pointer().x, 50);
    EXPECT_EQ(pointer().y, 40);
    EXPECT_TRUE(Events().empty());
}

TEST_F(MouseDeviceTest, AbsoluteRawInputQueuesDifferencesAfterTheFirstPosition) {
    W::Harness::SetScreenSize(1000, 500);
    W::RawMouse packet;
    packet.flags = W::RawMouseFlag::kMoveAbsolute;
    packet.lastX = 0;
    packet.lastY = 65535;
    W::Harness::InjectRawMouse(packet);
    packet.lastX = 6553;  // 99.99 pixels
    packet.lastY = 32767; // 249.99 pixels
    W::Harness::InjectRawMouse(packet);
    Pump();
    Frame();
    EXPECT_EQ(pointer().dx, 99);
    EXPECT_EQ(pointer().dy, -250);
}

TEST_F(MouseDeviceTest, ButtonDownAndUpBetweenUpdatesGiveEventsButNoEdges) {
    W::Harness::InjectMouseButton(MouseButton::Left, true);
    W::Harness::InjectMouseButton(MouseButton::Left, false);
    Pump();
    Frame();
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].type, MouseEventType::kButtonDown);
    EXPECT_EQ(Events()[0].buttons, 1);
    EXPECT_EQ(Events()[0].x, 50);
    EXPECT_EQ(Events()[1].type, MouseEventType::kButtonUp);
    EXPECT_EQ(Events()[1].buttons, 1);
    EXPECT_EQ(pointer().pressed, 0u);
    EXPECT_EQ(pointer().released, 0u);
    EXPECT_EQ(pointer().buttons, 0u);
}

TEST_F(MouseDeviceTest, ButtonEdgesAcrossUpdates) {
    struct Step {
        MouseButton button;
        bool down;
        uint32_t buttons;
        uint32_t pressed;
        uint32_t released;
    };
    const Step steps[] = {
        {MouseButton::Right, true, 2, 2, 0}, {MouseButton::Middle, true, 6, 4, 0},  {MouseButton::X1, true, 14, 8, 0},
        {MouseButton::X2, true, 30, 16, 0},  {MouseButton::Right, false, 28, 0, 2}, {MouseButton::X1, false, 20, 0, 8},
    };
    for (const Step& step : steps) {
        W::Harness::InjectMouseButton(step.button, step.down);
        Pump();
        Frame();
        EXPECT_EQ(pointer().buttons, step.buttons);
        EXPECT_EQ(pointer().pressed, step.pressed);
        EXPECT_EQ(pointer().released, step.released);
    }
    Frame();
    EXPECT_EQ(pointer().buttons, 20u);
    EXPECT_EQ(pointer().pressed, 0u);
}

TEST_F(MouseDeviceTest, WheelDeltasAddUpWithOneEventEach) {
    W::Harness::InjectMouseWheel(-120);
    W::Harness::InjectMouseWheel(-120);
    Pump();
    Frame();
    EXPECT_EQ(pointer().wheel, -240);
    ASSERT_EQ(Events().size(), 2u);
    for (const MouseEvent& e : Events()) {
        EXPECT_EQ(e.type, MouseEventType::kWheel);
        EXPECT_EQ(e.value, -120);
    }
    Frame();
    EXPECT_EQ(pointer().wheel, 0);
}

TEST_F(MouseDeviceTest, ClampedMovementStaysInsideTheBounds) {
    mouse().SetBounds(100, 80);
    state().rawEvents.push_back(MouseRawEvent{MouseRawKind::kMoveClamped, 70, 70});
    state().rawEvents.push_back(MouseRawEvent{MouseRawKind::kMoveClamped, -500, 0});
    Frame();
    EXPECT_EQ(pointer().x, 0);
    EXPECT_EQ(pointer().y, 80);
    EXPECT_EQ(pointer().dx, -430);
    EXPECT_EQ(pointer().dy, 70);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].x, 100);
    EXPECT_EQ(Events()[0].y, 80);
}

TEST_F(MouseDeviceTest, StateCallbackRunsForEveryStateAfterTheUpdate) {
    struct Seen {
        std::vector<uint64_t> keys;
        std::vector<int32_t> dx;
    } seen;
    mouse().SetStateCallback(
        [](uint64_t key, const MouseState* p, void* data) {
            auto* s = static_cast<Seen*>(data);
            s->keys.push_back(key);
            s->dx.push_back(p->dx);
        },
        &seen);
    W::Harness::InjectMouseMove(3, 0);
    Pump();
    Frame();
    ASSERT_EQ(seen.keys.size(), 1u);
    EXPECT_EQ(seen.keys[0], MouseDevice::KeyOf(main));
    EXPECT_EQ(seen.dx[0], 3);
}

TEST_F(MouseDeviceTest, ModeNoneHidesAfterTimeoutWithoutActivity) {
    state().cursorMode = static_cast<int32_t>(CursorMode::None);
    state().cursorTimeout = 3.0f;
    const int expectedVisible[] = {1, 1, 1, 1, 0, 0};
    for (int v : expectedVisible) {
        Frame(1000);
        EXPECT_EQ(mouse().IsCursorVisible(), v);
        EXPECT_EQ(W::Harness::GetCursorState().displayCounter, v ? 0 : -1);
    }
    W::Harness::InjectMouseWheel(120); // the wheel is not activity
    Pump();
    Frame(1000);
    EXPECT_EQ(mouse().IsCursorVisible(), 0);
    W::Harness::InjectMouseMove(1, 0);
    Pump();
    Frame(1000);
    EXPECT_EQ(mouse().IsCursorVisible(), 1);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, 0);
}

TEST_F(MouseDeviceTest, ModeNoneWithoutTimeoutNeverHides) {
    state().cursorTimeout = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Frame(5000);
        EXPECT_EQ(mouse().IsCursorVisible(), 1);
    }
}

TEST_F(MouseDeviceTest, ModeHiddenHidesOverTheClientArea) {
    state().cursorMode = static_cast<int32_t>(CursorMode::Hidden);
    Frame();
    EXPECT_EQ(mouse().IsCursorVisible(), 0);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, -1);
    W::Harness::InjectMouseMoveTo(clientOrigin.x + 640, clientOrigin.y + 10); // right edge is outside
    Pump();
    Frame();
    EXPECT_EQ(mouse().IsCursorVisible(), 1);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, 0);
}

TEST_F(MouseDeviceTest, ModeLockedHoldsTheCursorAtItsPosition) {
    state().cursorMode = static_cast<int32_t>(CursorMode::Locked);
    Frame(); // the change stores the position
    EXPECT_EQ(mouse().IsCursorVisible(), 0);
    EXPECT_EQ(mouse().GetCursorController().savedX, clientOrigin.x + 50);
    EXPECT_FALSE(W::Harness::GetCursorState().confined);

    W::Harness::InjectMouseMove(30, 20);
    Pump();
    Frame();
    W::Harness::CursorState cursor = W::Harness::GetCursorState();
    EXPECT_EQ(cursor.position.x, clientOrigin.x + 50);
    EXPECT_EQ(cursor.position.y, clientOrigin.y + 40);
    EXPECT_FALSE(cursor.confined);
    EXPECT_EQ(pointer().dx, 30); // the movement still counts
    EXPECT_EQ(pointer().x, clientOrigin.x + 50);
    EXPECT_EQ(pointer().y, clientOrigin.y + 40);
}

TEST_F(MouseDeviceTest, AnotherProgramInTheForegroundShowsTheCursor) {
    state().cursorMode = static_cast<int32_t>(CursorMode::Hidden);
    Frame();
    EXPECT_EQ(mouse().IsCursorVisible(), 0);
    W::Harness::InjectActivate(main, false);
    Pump();
    Frame();
    EXPECT_EQ(mouse().IsCursorVisible(), 1);
    EXPECT_EQ(mouse().GetCursorController().mode, 0);
    EXPECT_EQ(mouse().GetCursorController().window, nullptr);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, 0);
}

TEST_F(MouseDeviceTest, ForcedCursorStaysShownAndCounterEndsExact) {
    state().cursorMode = static_cast<int32_t>(CursorMode::Hidden);
    mouse().ForceCursorVisible(1);
    for (int i = 0; i < 5; ++i) {
        W::ShowCursor(false);
    }
    Frame();
    EXPECT_EQ(mouse().IsCursorVisible(), 1);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, 0);
    for (int i = 0; i < 3; ++i) {
        W::ShowCursor(true);
    }
    mouse().ForceCursorVisible(0);
    Frame();
    EXPECT_EQ(mouse().IsCursorVisible(), 0);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, -1);
}

TEST_F(MouseDeviceTest, TerminateDestroysTheStates) {
    manager->RemoveDevice(InputDeviceKind::Mouse);
    EXPECT_EQ(manager->GetMouse().FindState(0), nullptr);
    EXPECT_EQ(manager->GetMouse().GetCount(), 0);
}

TEST(MouseDeviceBaseTest, BaseFormRunsTheCursorOnKeyZeroOnly) {
    W::Harness::Reset();
    MouseDevice mouse;
    EXPECT_EQ(mouse.Update(1.0f), 0); // no states: nothing happens
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, 0);
    MouseWindowState* state = mouse.GetOrCreateState(nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(mouse.GetCount(), 1);
    EXPECT_EQ(mouse.FindState(0), state);
    state->cursorTimeout = 0.5f;
    mouse.Update(1.0f); // the time-out change resets idle
    mouse.Update(1.0f);
    EXPECT_EQ(mouse.IsCursorVisible(), 0);
    EXPECT_EQ(W::Harness::GetCursorState().displayCounter, -1);
    W::Harness::Reset();
}

} // namespace
} // namespace Vantor

namespace Vantor {
namespace {

TEST(MouseStateAccessTest, TheZeroStateIsOneObjectBeforeInstallAndAfterRemoval) {
    InputManager& inputs = InputManager::GetInstance();
    const MouseState* before = GetMouseState();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before, &ZeroMouseState());
    EXPECT_EQ(0, std::memcmp(before, &ZeroMouseState(), sizeof(MouseState)));
    EXPECT_EQ(before->x, 0);
    EXPECT_EQ(before->buttons, 0u);
    EXPECT_EQ(before->wheel, 0);
    ASSERT_EQ(inputs.InstallDevice(std::make_unique<MouseDevice>()), 0);
    MouseWindowState* state = inputs.GetMouse().GetOrCreateState(nullptr); // window 0
    ASSERT_NE(state, nullptr);
    state->pointer.x = 17;
    state->pointer.buttons = 1;
    EXPECT_EQ(GetMouseState(), &state->pointer);
    EXPECT_EQ(GetMouseState()->x, 17);
    inputs.RemoveDevice(InputDeviceKind::Mouse);
    EXPECT_EQ(GetMouseState(), before);
    EXPECT_EQ(GetMouseState()->x, 0);
}

} // namespace
} // namespace Vantor
