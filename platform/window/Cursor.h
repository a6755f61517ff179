#pragma once
// The mouse cursor: display counter, position, confinement, shape and mouse capture.

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// Ids of the shared system cursors for LoadCursor.
namespace SystemCursor {
constexpr int32_t kArrow = 32512;
constexpr int32_t kIBeam = 32513;
constexpr int32_t kWait = 32514;
constexpr int32_t kCross = 32515;
constexpr int32_t kSizeNwse = 32642;
constexpr int32_t kSizeNesw = 32643;
constexpr int32_t kSizeWe = 32644;
constexpr int32_t kSizeNs = 32645;
constexpr int32_t kSizeAll = 32646;
constexpr int32_t kHand = 32649;
} // namespace SystemCursor

// Adds 1 (show) or -1 (hide) to the cursor display counter and returns the new value. The cursor
// is visible while the counter is 0 or more; it starts at 0.
int32_t ShowCursor(bool show);

// The cursor position in screen coordinates (starts at the screen centre).
bool GetCursorPos(Point* point);
// Moves the cursor, kept inside the confinement rectangle and the screen. Always true.
bool SetCursorPos(int32_t x, int32_t y);

// Confines the cursor to a rectangle (clipped to the screen; the cursor moves inside it); null
// lifts the confinement. Always true.
bool ClipCursor(const Rect* rect);
// The confinement rectangle, the whole screen when none is set.
bool GetClipCursor(Rect* rect);

// A shared system cursor (SystemCursor::*) for a null instance; null for other ids or instances.
CursorHandle LoadCursor(InstanceHandle instance, int32_t cursorId);
// Sets the cursor shape; returns the previous one.
CursorHandle SetCursor(CursorHandle cursor);
CursorHandle GetCursor();

// Sends all mouse messages to this window (of the calling thread) until released. The window that
// loses the capture gets Msg::kCaptureChanged (second parameter: the new capture window). Returns
// the previous capture window; null (no change) for an invalid window.
WindowHandle SetCapture(WindowHandle window);
bool ReleaseCapture();
WindowHandle GetCapture();

} // namespace Platform::Window
