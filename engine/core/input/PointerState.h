#pragma once
// The merged pointer: the main window's mouse and touch state as one record on the 1280 x 720
// virtual screen. Main thread only.

#include <cstdint>

namespace Vantor {

class InputManager;
struct Viewport;

namespace Input {

// Size of the virtual screen the position is scaled to.
constexpr int32_t kVirtualScreenWidth = 1280;
constexpr int32_t kVirtualScreenHeight = 720;

struct PointerState {
    int32_t x = 0;     // virtual screen, 0..1279 inside viewport 0
    int32_t y = 0;     // virtual screen, 0..719 inside viewport 0
    int32_t wheel = 0; // the mouse wheel of the frame
    int32_t dx = 0;    // movement of the frame in window pixels (not scaled)
    int32_t dy = 0;
    int32_t triggered = 0; // went down this frame
    int32_t held = 0;      // is down
    int32_t released = 0;  // went up this frame
};

// The pointer of the frame from the manager's mouse (window 0) and touch (window 0), touch taking
// precedence, scaled through the final rectangle of the given viewport (left in window pixels
// when its width or height is 0). No side effects.
PointerState MergePointerState(const InputManager& manager, const Viewport& viewport);

// MergePointerState with the process-wide manager and the application's viewport 0.
PointerState GetPointerState();

} // namespace Input
} // namespace Vantor
