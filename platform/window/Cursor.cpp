#include "platform/window/Cursor.h"

#include "platform/window/Desktop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>

namespace Platform::Window {

using namespace Detail;

namespace {

constexpr uintptr_t kCursorBase = 0x7FF620000000ull;

Rect ScreenRectLocked(const DesktopState& s) {
    return Rect{0, 0, s.screenWidth, s.screenHeight};
}

// The rectangle the cursor must stay in: the confinement (already within the screen) or the screen.
Rect CursorBoundsLocked(const DesktopState& s) {
    return s.clip ? *s.clip : ScreenRectLocked(s);
}

} // namespace

namespace Detail {

Point ClampCursorLocked(const DesktopState& s, Point p) {
    Rect bounds = CursorBoundsLocked(s);
    p.x = std::clamp(p.x, bounds.left, std::max(bounds.left, bounds.right - 1));
    p.y = std::clamp(p.y, bounds.top, std::max(bounds.top, bounds.bottom - 1));
    return p;
}

} // namespace Detail

int32_t ShowCursor(bool show) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.cursorCounter += show ? 1 : -1;
    return d.state.cursorCounter;
}

bool GetCursorPos(Point* point) {
    if (point == nullptr) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    *point = d.state.cursor;
    return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.cursor = ClampCursorLocked(d.state, Point{x, y});
    return true;
}

bool ClipCursor(const Rect* rect) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (rect == nullptr) {
        s.clip.reset();
        return true;
    }
    Rect screen = ScreenRectLocked(s);
    Rect clip;
    clip.left = std::clamp(rect->left, screen.left, screen.right);
    clip.top = std::clamp(rect->top, screen.top, screen.bottom);
    clip.right = std::clamp(rect->right, clip.left, screen.right);
    clip.bottom = std::clamp(rect->bottom, clip.top, screen.bottom);
    s.clip = clip;
    s.cursor = ClampCursorLocked(s, s.cursor);
    return true;
}

bool GetClipCursor(Rect* rect) {
    if (rect == nullptr) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    *rect = CursorBoundsLocked(d.state);
    return true;
}

CursorHandle LoadCursor(InstanceHandle instance, int32_t cursorId) {
    if (instance != nullptr) {
        return nullptr;
    }
    switch (cursorId) {
    case SystemCursor::kArrow:
    case SystemCursor::kIBeam:
    case SystemCursor::kWait:
    case SystemCursor::kCross:
    case SystemCursor::kSizeNwse:
    case SystemCursor::kSizeNesw:
    case SystemCursor::kSizeWe:
    case SystemCursor::kSizeNs:
    case SystemCursor::kSizeAll:
    case SystemCursor::kHand:
        return reinterpret_cast<CursorHandle>(kCursorBase + static_cast<uintptr_t>(cursorId));
    default:
        return nullptr;
    }
}

CursorHandle SetCursor(CursorHandle cursor) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    CursorHandle previous = d.state.cursorShape;
    d.state.cursorShape = cursor;
    return previous;
}

CursorHandle GetCursor() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.cursorShape;
}

WindowHandle SetCapture(WindowHandle window) {
    WindowHandle previous = nullptr;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        WindowRecord* record = FindWindowLocked(s, window);
        if (record == nullptr || record->thread != CurrentThread()) {
            return nullptr;
        }
        previous = FindWindowLocked(s, s.capture) != nullptr ? s.capture : nullptr;
        s.capture = window;
    }
    if (previous != nullptr && previous != window) {
        SendMessage(previous, Msg::kCaptureChanged, 0, reinterpret_cast<int64_t>(window));
    }
    return previous;
}

bool ReleaseCapture() {
    WindowHandle previous = nullptr;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        previous = FindWindowLocked(s, s.capture) != nullptr ? s.capture : nullptr;
        s.capture = nullptr;
    }
    if (previous != nullptr) {
        SendMessage(previous, Msg::kCaptureChanged, 0, 0);
    }
    return true;
}

WindowHandle GetCapture() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return FindWindowLocked(d.state, d.state.capture) != nullptr ? d.state.capture : nullptr;
}

namespace Harness {

int32_t SystemCursorId(CursorHandle cursor) {
    uintptr_t value = reinterpret_cast<uintptr_t>(cursor);
    if (value <= kCursorBase) {
        return 0;
    }
    int32_t id = static_cast<int32_t>(value - kCursorBase);
    return LoadCursor(nullptr, id) == cursor ? id : 0;
}

CursorState GetCursorState() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    CursorState state;
    state.displayCounter = s.cursorCounter;
    state.position = s.cursor;
    state.confined = s.clip.has_value();
    state.confinement = CursorBoundsLocked(s);
    state.cursor = s.cursorShape;
    state.capture = FindWindowLocked(s, s.capture) != nullptr ? s.capture : nullptr;
    return state;
}

} // namespace Harness

} // namespace Platform::Window
