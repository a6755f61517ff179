#pragma once
// The mouse: per window a pointer record (position in client pixels, movement of the frame,
// buttons with pressed and released masks, wheel) and the mouse events of the frame, plus the
// cursor controller that shows, hides, auto-hides or locks the system cursor.
//
// MouseDevice is the base form and the manager's inert default (it has no window states until
// someone creates them); RawInputMouseDevice (RawInputMouseDevice.h) is the form the Windows
// application installs. Main thread only.

#include "engine/core/input/InputDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vantor {

// Button bits of MouseState and MouseEvent.
namespace MouseButtonBit {
constexpr uint32_t kLeft = 1;
constexpr uint32_t kRight = 2;
constexpr uint32_t kMiddle = 4;
constexpr uint32_t kExtra1 = 8;
constexpr uint32_t kExtra2 = 16;
} // namespace MouseButtonBit

// Cursor modes ("System/Mouse/CursorMode").
enum class CursorMode : int32_t {
    None = 0,   // shown; hidden after the time-out without activity when the time-out is positive
    Hidden = 1, // hidden over the client area
    Locked = 2, // hidden and held in place
};

// The record game code reads.
struct MouseState {
    int32_t x = 0; // client pixels
    int32_t y = 0;
    int32_t dx = 0; // movement accumulated in this update
    int32_t dy = 0;
    uint32_t buttons = 0;  // held
    uint32_t pressed = 0;  // went down since the previous update
    uint32_t released = 0; // went up since the previous update
    int32_t wheel = 0;     // sum of the wheel deltas of this update
};

// MouseRawEvent::kind.
namespace MouseRawKind {
constexpr int32_t kRelativeMove = 0; // a, b = dx, dy: movement only
constexpr int32_t kPosition = 1;     // a, b = x, y: position
constexpr int32_t kMoveClamped = 2;  // a, b = dx, dy: movement and position, clamped to the bounds
constexpr int32_t kButtons = 3;      // a = the new button mask
constexpr int32_t kWheel = 4;        // a = wheel delta
} // namespace MouseRawKind

struct MouseRawEvent {
    int32_t kind = 0;
    int32_t a = 0;
    int32_t b = 0;
};

// MouseEvent::type.
namespace MouseEventType {
constexpr int32_t kMove = 0;
constexpr int32_t kButtonDown = 1;
constexpr int32_t kButtonUp = 2;
constexpr int32_t kWheel = 3;
} // namespace MouseEventType

struct MouseEvent {
    int32_t type = 0;
    int32_t buttons = 0; // move and wheel: the held mask; down and up: the single button bit
    int32_t x = 0;       // the position after the event
    int32_t y = 0;
    int32_t value = 0; // wheel delta for wheel events, else 0
};

struct MouseWindowState;

// Something attached to a window state that turns window messages into raw events.
class MouseStateListener : public HeapObject {
public:
    virtual ~MouseStateListener() = default;
    // Once per update, before the state's raw events are processed.
    virtual void Update(float deltaSeconds) = 0;
    // A message of the state's window.
    virtual void HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                               int64_t lParam) = 0;
};

// One window's mouse state; owned by the device.
struct MouseWindowState : public HeapObject {
    std::vector<std::unique_ptr<MouseStateListener>> listeners;
    std::vector<MouseRawEvent> rawEvents; // in arrival order, emptied by each update
    std::vector<MouseEvent> events;       // of the last update
    MouseState pointer;
    MouseState saved;         // the pointer record at the end of the previous update
    int32_t cursorMode = 0;     // a CursorMode value, set by the application
    float cursorTimeout = 0.0f; // seconds, set by the application
};

// Runs the system cursor for the window that has the foreground.
class CursorController {
public:
    virtual ~CursorController() = default;
    // One run: forced -> shown; else the mode's rule. Then leaves the system's display counter at
    // exactly 0 when visible and -1 when not.
    virtual void Update(MouseState& record, float deltaSeconds);
    virtual void UpdateNone(MouseState& record, float deltaSeconds);
    virtual void UpdateHidden(MouseState& record, float deltaSeconds);
    // Writes the saved position into the record's x and y while the cursor is held.
    virtual void UpdateLocked(MouseState& record, float deltaSeconds);

    int32_t visible = 1;
    int32_t changed = 0;
    int32_t forced = 0;
    int32_t savedX = 0; // screen pixels
    int32_t savedY = 0;
    float idle = 0.0f; // seconds without activity
    int32_t mode = 0;
    float timeout = 0.0f;
    Platform::Window::WindowHandle window = nullptr;
};

// Called for every window state after each update.
using MouseStateCallback = void (*)(uint64_t key, const MouseState* pointer, void* userData);

class MouseDevice : public InputDevice {
public:
    MouseDevice() = default;
    ~MouseDevice() override;

    // The base form acquires nothing. Returns 0.
    int32_t Initialize(int32_t reserved) override;
    // Destroys every state's listeners, then the states; clears the initialised flag.
    void Terminate() override;
    // For every state in key order: its listeners' per-frame operation, then ProcessEvents; then
    // UpdateCursor; then the state callback for every state. Returns 0.
    int32_t Update(float deltaSeconds) override;
    int32_t GetKind() const override { return static_cast<int32_t>(InputDeviceKind::Mouse); }
    // The base form ignores messages. Returns 0.
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override;

    virtual int32_t IsCursorVisible() const { return m_cursor.visible; }
    // Sets the maximum of the clamp bounds (the minimum stays 0, 0).
    virtual void SetBounds(int32_t maxX, int32_t maxY);
    // Base form: the state stored under that key, or null.
    virtual MouseWindowState* FindState(uint64_t key) const;
    // The state of that window, created when missing (the count grows). Null when the state cannot
    // be allocated.
    virtual MouseWindowState* GetOrCreateState(Platform::Window::WindowHandle window);
    virtual void SetStateCallback(MouseStateCallback callback, void* userData);
    // While on != 0 the cursor is always shown.
    virtual void ForceCursorVisible(int32_t on);
    // Turns the raw queue of one state into its pointer record and events.
    virtual void ProcessEvents(MouseWindowState& state);
    // Runs the cursor controller once.
    virtual void UpdateCursor(float deltaSeconds);

    // The key a window's state is stored under.
    static uint64_t KeyOf(Platform::Window::WindowHandle window) { return reinterpret_cast<uint64_t>(window); }

    const CursorController& GetCursorController() const { return m_cursor; }
    int32_t GetMaxX() const { return m_maxX; }
    int32_t GetMaxY() const { return m_maxY; }

protected:
    // Points the controller at the state of the foreground window (fg may be null) and runs it.
    void RunCursorFor(Platform::Window::WindowHandle foreground, MouseWindowState* state, float deltaSeconds);
    void DestroyStates();

    MouseStateCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
    int32_t m_minX = 0;
    int32_t m_minY = 0;
    int32_t m_maxX = 2147483647;
    int32_t m_maxY = 2147483647;
    CursorController m_cursor;
    std::map<uint64_t, std::unique_ptr<MouseWindowState>> m_states;
};

// Game code's view of the main window's pointer: the record of FindState(0), or the zero state
// when there is none. Never null.
const MouseState& GetMainPointer(const MouseDevice& mouse);
// The state of window 0 of the mouse in slot 2 of the process's input devices, or the zero state
// (all fields 0; one object for the life of the process, made once, thread-safely). Never null.
const MouseState* GetMouseState();
const MouseState& ZeroMouseState();

} // namespace Vantor
