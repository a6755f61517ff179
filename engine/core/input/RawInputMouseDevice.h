#pragma once
// The mouse device the Windows application installs: one state per window of the input window
// table, fed by raw input (movement), mouse-move messages (position) and button and wheel
// messages. Main thread only.

#include "engine/core/input/MouseDevice.h"

namespace Vantor {

// The listener of each window state: turns the window's mouse messages into raw events.
class MouseRawTracker : public MouseStateListener {
public:
    MouseRawTracker(MouseWindowState& state, Platform::Window::WindowHandle window);

    // Does nothing.
    void Update(float deltaSeconds) override;
    void HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                       int64_t lParam) override;

    float GetLastAbsoluteX() const { return m_lastX; }
    float GetLastAbsoluteY() const { return m_lastY; }

private:
    void HandleRawInput(int64_t lParam);

    MouseWindowState& m_state;
    Platform::Window::WindowHandle m_window;
    float m_lastX = -1.0f; // last absolute raw position, -1 while none
    float m_lastY = -1.0f;
};

class RawInputMouseDevice : public MouseDevice {
public:
    // Creates a state and its tracker for every non-null window of the input window table, in
    // index order, and registers for raw mouse input (the registration result is ignored). Returns
    // 0, or InputResult::kOutOfMemory when a state cannot be allocated.
    int32_t Initialize(int32_t reserved) override;
    // Hands the message to the first listener of the window's state. Returns 0.
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override;
    // A key 0..3 selects the window of that entry of the input window table (null for an empty
    // entry); any other key is a window handle.
    MouseWindowState* FindState(uint64_t key) const override;
    // Runs the controller on the state of the foreground window, or in mode None without time-out
    // on a zero record when another program has the foreground.
    void UpdateCursor(float deltaSeconds) override;
};

} // namespace Vantor
