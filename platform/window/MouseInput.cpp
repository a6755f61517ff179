// Mouse input injected by the harness: raw packets, cursor movement and the mouse messages.

#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <limits>

namespace Platform::Window::Harness {

using namespace Detail;

namespace {

// The window that gets a pointer message at a screen point: the capture window, else the window
// under the point when the point lies in its client area.
WindowRecord* PointerTargetLocked(DesktopState& s, Point screen, Point* client) {
    WindowRecord* target = FindWindowLocked(s, s.capture);
    if (target == nullptr) {
        target = WindowAtLocked(s, screen);
        if (target == nullptr) {
            return nullptr;
        }
        Point origin = ClientOriginLocked(*target);
        Point size = ClientSizeLocked(*target);
        if (!Rect{origin.x, origin.y, origin.x + size.x, origin.y + size.y}.Contains(screen)) {
            return nullptr;
        }
    }
    Point origin = ClientOriginLocked(*target);
    *client = Point{screen.x - origin.x, screen.y - origin.y};
    return target;
}

struct ButtonInfo {
    uint8_t key;
    uint32_t downMessage;
    uint32_t upMessage;
    uint16_t rawDown;
    uint16_t rawUp;
    uint32_t xButton; // 0 for the three main buttons
};

ButtonInfo InfoOf(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return {Vk::kLButton, Msg::kLButtonDown, Msg::kLButtonUp, RawButton::kLeftDown, RawButton::kLeftUp, 0};
    case MouseButton::Right:
        return {Vk::kRButton, Msg::kRButtonDown, Msg::kRButtonUp, RawButton::kRightDown, RawButton::kRightUp, 0};
    case MouseButton::Middle:
        return {Vk::kMButton, Msg::kMButtonDown, Msg::kMButtonUp, RawButton::kMiddleDown, RawButton::kMiddleUp, 0};
    case MouseButton::X1:
        return {Vk::kXButton1,           Msg::kXButtonDown,     Msg::kXButtonUp,
                RawButton::kButton4Down, RawButton::kButton4Up, XButton::kFirst};
    case MouseButton::X2:
    default:
        return {Vk::kXButton2,           Msg::kXButtonDown,     Msg::kXButtonUp,
                RawButton::kButton5Down, RawButton::kButton5Up, XButton::kSecond};
    }
}

} // namespace

void InjectMouseMove(int32_t dx, int32_t dy) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    RawMouse packet;
    packet.flags = RawMouseFlag::kMoveRelative;
    packet.lastX = dx;
    packet.lastY = dy;
    DeliverRawMouseLocked(s, packet);
    Point moved = ClampCursorLocked(s, Point{s.cursor.x + dx, s.cursor.y + dy});
    if (moved == s.cursor) {
        return;
    }
    s.cursor = moved;
    Point client;
    if (WindowRecord* target = PointerTargetLocked(s, s.cursor, &client)) {
        QueueLocked(s, *target, true, Msg::kMouseMove, MouseKeyFlagsLocked(s), MakeLParam(client.x, client.y));
    }
}

void InjectMouseMoveTo(int32_t x, int32_t y) {
    Point now;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        now = d.state.cursor;
    }
    InjectMouseMove(x - now.x, y - now.y);
}

void InjectMouseButton(MouseButton button, bool down) {
    ButtonInfo info = InfoOf(button);
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    RawMouse packet;
    packet.buttonFlags = down ? info.rawDown : info.rawUp;
    DeliverRawMouseLocked(s, packet);
    ApplyKeyTransition(s.asyncKeys, info.key, down, true);
    Point client;
    if (WindowRecord* target = PointerTargetLocked(s, s.cursor, &client)) {
        uint64_t wParam = MakeWParam(MouseKeyFlagsLocked(s), info.xButton);
        QueueLocked(s, *target, true, down ? info.downMessage : info.upMessage, wParam, MakeLParam(client.x, client.y));
    }
}

void InjectMouseWheel(int32_t delta) {
    int32_t clamped =
        std::clamp(delta, int32_t{std::numeric_limits<int16_t>::min()}, int32_t{std::numeric_limits<int16_t>::max()});
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    RawMouse packet;
    packet.buttonFlags = RawButton::kWheel;
    packet.buttonData = static_cast<uint16_t>(static_cast<int16_t>(clamped));
    DeliverRawMouseLocked(s, packet);
    if (WindowRecord* target = FindWindowLocked(s, ForegroundLocked(s))) {
        uint64_t wParam = MakeWParam(MouseKeyFlagsLocked(s), static_cast<uint32_t>(static_cast<uint16_t>(clamped)));
        QueueLocked(s, *target, true, Msg::kMouseWheel, wParam, MakeLParam(s.cursor.x, s.cursor.y));
    }
}

} // namespace Platform::Window::Harness
