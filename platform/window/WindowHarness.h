#pragma once
// Harness face of the window layer, for tests: reset, screen size, injected failures and input,
// and read access to what the layer recorded. Thread-safe like the product face; Reset must not
// run while another thread uses the layer.

#include "platform/window/RawInput.h"
#include "platform/window/SystemParameters.h"
#include "platform/window/Touch.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Window::Harness {

// Drops every window (no messages are sent), class, queue, hook, registration, handle and record,
// and restores the defaults: screen 1920 x 1080, cursor at its centre with counter 0, no touch,
// session library present, default system parameters, frame limit from the environment.
void Reset();

// Size of the one screen (also the virtual screen).
void SetScreenSize(int32_t width, int32_t height);

// Failures: GetModuleHandle(null) returns null; the next `count` class registrations or window
// creations fail.
void SetProgramModuleAvailable(bool available);
void FailNextClassRegistrations(int32_t count);
void FailNextWindowCreations(int32_t count);

// ---- Windows, classes and handles ----

struct WindowInfo {
    WindowHandle handle = nullptr;
    std::u16string className;
    std::u16string title;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect windowRect; // as GetWindowRect reports it
    Rect clientRect; // as GetClientRect
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    WindowHandle parent = nullptr;
    uint32_t threadId = 0;
    int64_t userData = 0;
    IconHandle smallIcon = nullptr;
    IconHandle bigIcon = nullptr;
};

// Live windows in creation order.
std::vector<WindowHandle> Windows();
std::optional<WindowInfo> GetWindowInfo(WindowHandle window);

struct ClassInfo {
    Atom atom = 0;
    std::u16string name;
    uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    IconHandle icon = nullptr;
    CursorHandle cursor = nullptr;
    BrushHandle background = nullptr;
};
std::vector<ClassInfo> Classes();

// The SystemCursor id of a shared cursor, 0 for anything else.
int32_t SystemCursorId(CursorHandle cursor);
// The resource id of an icon loaded by LoadIcon, 0 for anything else.
int32_t IconResourceId(IconHandle icon);
// The StockBrush index of a stock brush, -1 for anything else.
int32_t StockBrushIndex(BrushHandle brush);

// Every call of DefWindowProc (the latest 4,096), oldest first.
struct DefaultProcessingRecord {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};
std::vector<DefaultProcessingRecord> DefaultProcessingLog();
void ClearDefaultProcessingLog();

// The messages waiting in a thread's queue, in the order they would be retrieved (posted, then
// input; the quit message last when one is pending). Nothing is removed.
std::vector<Message> PendingMessages(uint32_t threadId);

// ---- Input ----

// A key goes down or up (virtual key, scan code, extended-key flag). The low-level hooks see it
// first (newest first); when one swallows it nothing else happens and false is returned.
// Otherwise the key state changes and, when one of this process's windows has the foreground, the
// key message goes to that window's queue: Msg::kSysKeyDown / kSysKeyUp while Alt is held without
// Control and for F10, else Msg::kKeyDown / kKeyUp; a down of a key already down is a repeat.
// Shift, Control and Alt may be given generically (Vk::kShift ...: the side follows the scan code
// or the extended flag) or per side; their messages carry the generic code. Character messages
// come from TranslateMessage.
bool InjectKey(uint8_t virtualKey, uint32_t scanCode, bool extended, bool down);
// Presses and releases a key.
bool InjectKeyPress(uint8_t virtualKey, uint32_t scanCode = 0, bool extended = false);
// A character typed by other means (an input method): Msg::kChar to the foreground window.
// False when none of this process's windows has the foreground.
bool InjectCharacter(char16_t character);

enum class MouseButton { Left, Right, Middle, X1, X2 };

// The mouse moves by (dx, dy): a raw relative packet, the cursor moves (kept inside the
// confinement and the screen) and, when it moved, Msg::kMouseMove goes to the capture window or
// the visible window under the cursor.
void InjectMouseMove(int32_t dx, int32_t dy);
// The mouse moves so that the cursor would reach (x, y) on the screen.
void InjectMouseMoveTo(int32_t x, int32_t y);
// A button goes down or up: a raw packet, the key state of its virtual key, and the button
// message to the capture window or the window under the cursor.
void InjectMouseButton(MouseButton button, bool down);
// A wheel turn (kWheelDelta per notch): a raw packet and Msg::kMouseWheel to the foreground
// window.
void InjectMouseWheel(int32_t delta);
// A raw mouse packet only (absolute packets included); no cursor movement, no window message.
void InjectRawMouse(const RawMouse& packet);

// Touch records (x, y in hundredths of a screen pixel) for a window registered for touch: one
// Msg::kTouch carrying all of them. False (nothing queued) without touch, for a window that is not
// registered, or an empty list.
bool InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs);

// active: the window becomes the foreground window (Msg::kActivateApp true to this process's
// windows when it had no foreground window, then Msg::kActivate active to the window). Otherwise
// another program takes the foreground (Msg::kActivate inactive, then Msg::kActivateApp false).
// The messages are queued as input. False for an invalid window or no change.
bool InjectActivate(WindowHandle window, bool active);
// The user asks the window to close: Msg::kClose queued as input. False for an invalid window.
bool InjectClose(WindowHandle window);
// The user drops files (UTF-8 names) at a client point: Msg::kDropFiles queued as input. False for
// an invalid window, one without ExStyle::kAcceptFiles, or no files.
bool InjectDropFiles(WindowHandle window, Point clientPoint, const std::vector<std::string>& files);
// The user drags the window frame to a new window rectangle: Msg::kEnterSizeMove, the change (as
// SetWindowPos), a repaint (Msg::kPaint), Msg::kExitSizeMove, all sent. Must run on the window's thread. False for an
// invalid window or one of another thread.
bool InjectSizeMove(WindowHandle window, const Rect& windowRect);
// The system settings changed: Msg::kWinIniChange queued as input to every top-level window.
void InjectSettingChange();

// ---- Cursor ----

struct CursorState {
    int32_t displayCounter = 0;
    Point position;
    bool confined = false;
    Rect confinement;
    CursorHandle cursor = nullptr;
    WindowHandle capture = nullptr;
};
CursorState GetCursorState();

// ---- Hooks and registrations ----

struct HookInfo {
    HookHandle handle = nullptr;
    int32_t kind = 0;
    HookProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    uint32_t installingThread = 0;
};
// Installed hooks, oldest first.
std::vector<HookInfo> Hooks();

std::vector<RawInputDevice> RawInputRegistrations();

// Touch input present or not (default not): decides whether "user32.dll" exports the touch
// functions. Registration of touch windows fails while refused.
void SetTouchAvailable(bool available);
void SetTouchRegistrationRefused(bool refused);
struct TouchRegistration {
    WindowHandle window = nullptr;
    uint32_t flags = 0;
};
std::vector<TouchRegistration> TouchRegistrations();
// Touch handles not yet closed.
size_t OpenTouchInputHandles();

// "WTSAPI32.DLL" present or not (default present).
void SetSessionLibraryAvailable(bool available);
struct SessionRegistration {
    WindowHandle window = nullptr;
    uint32_t flags = 0;
};
std::vector<SessionRegistration> SessionRegistrations();
// Loads of a library not yet released (name compared without case).
int32_t LibraryLoadCount(const char16_t* name);

// Drops not yet finished.
size_t OpenDrops();

// ---- Message boxes ----

struct MessageBoxRecord {
    WindowHandle owner = nullptr;
    std::u16string text;
    std::u16string caption;
    uint32_t flags = 0;
    int32_t result = 0;
};
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();
// The next message box returns this result (queued in order; any value, 0 for a failed box).
void QueueMessageBoxResult(int32_t result);

// ---- System parameters ----

struct SystemParameterState {
    StickyKeys stickyKeys;
    ToggleKeys toggleKeys;
    FilterKeys filterKeys;
    int32_t mouseTrails = 0;
    bool screenSaverActive = true;
};
SystemParameterState GetSystemParameterState();
void SetSystemParameterState(const SystemParameterState& state);

// Every successful write through SystemParametersInfo, oldest first.
struct SystemParameterWrite {
    uint32_t action = 0;
    uint32_t profileUpdate = 0;
};
std::vector<SystemParameterWrite> SystemParameterWrites();

// ---- Frame limit ----

// Overrides VANTOR_MAX_FRAMES: a limit, or nullopt for none. Reset goes back to the variable.
void SetMaxFrames(std::optional<uint64_t> limit);
// Calls of NotifyFrame since the last reset.
uint64_t FrameCount();

} // namespace Platform::Window::Harness
