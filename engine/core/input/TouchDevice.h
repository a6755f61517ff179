#pragma once
// Touch: per window the current contacts (up to 16) and the touch events (down, move, up) of the
// frame. The system's touch functions are looked up by name at Initialize, so a machine without
// them still runs: the device then reports the facility missing and the manager keeps its inert
// default. TouchDeviceBase is the interface and that default; TouchDevice is the real device.
// Main thread only.

#include "engine/core/input/InputDevice.h"
#include "engine/core/input/TouchTypes.h"
#include "platform/window/Touch.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Vantor {

class TouchDeviceBase : public InputDevice {
public:
    int32_t Initialize(int32_t reserved) override { return InputResult::kOk; }
    void Terminate() override { m_initialized = 0; }
    int32_t Update(float deltaSeconds) override { return 0; }
    int32_t GetKind() const override { return static_cast<int32_t>(InputDeviceKind::Touch); }
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override {
        return 0;
    }

    // The window's contact block; never null: a shared zero block when the index is not below the
    // count.
    virtual const TouchState* GetTouchState(int32_t windowIndex) const { return &ZeroState(); }
    // Events of the window's last update; 0 when the index is not below the count.
    virtual int32_t GetTouchEventCount(int32_t windowIndex) const { return 0; }
    // Never null: a shared zero event when either index is out of range.
    virtual const TouchEvent* GetTouchEvent(int32_t windowIndex, int32_t eventIndex) const { return &ZeroEvent(); }

    static const TouchState& ZeroState();
    static const TouchEvent& ZeroEvent();
};

class TouchDevice : public TouchDeviceBase {
public:
    TouchDevice() = default;
    ~TouchDevice() override;

    // Loads "user32.dll" and its four touch functions (missing: InputResult::kFacilityMissing),
    // then registers every non-null window of the input window table for touch, palm contacts
    // included (a refusal: InputResult::kFailed). Returns 0 when ready.
    int32_t Initialize(int32_t reserved) override;
    // Unregisters the windows, releases the library and forgets the windows.
    void Terminate() override;
    // Turns each window's queued touch records into its contacts and events. Returns 0.
    int32_t Update(float deltaSeconds) override;
    // Queues the records of the touch message (at most 16) of a served window. Returns 0.
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override;

    const TouchState* GetTouchState(int32_t windowIndex) const override;
    int32_t GetTouchEventCount(int32_t windowIndex) const override;
    const TouchEvent* GetTouchEvent(int32_t windowIndex, int32_t eventIndex) const override;

private:
    struct WindowState {
        TouchState contacts;
        TouchState previous;
        std::vector<TouchEvent> events;
        std::vector<Platform::Window::TouchInput> queue; // x, y already in client pixels
    };

    void ReleaseLibrary();
    static void UpdateWindow(WindowState& state);

    Platform::Window::ModuleHandle m_library = nullptr;
    Platform::Window::RegisterTouchWindowFunction m_register = nullptr;
    Platform::Window::UnregisterTouchWindowFunction m_unregister = nullptr;
    Platform::Window::GetTouchInputInfoFunction m_getInfo = nullptr;
    Platform::Window::CloseTouchInputHandleFunction m_close = nullptr;
    std::array<WindowState, kMaxInputWindows> m_windowStates;
    std::map<Platform::Window::WindowHandle, WindowState*> m_windows;
};

} // namespace Vantor
