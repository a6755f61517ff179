#pragma once
// The headless window system: the program's module and its icon, window classes, windows, their
// geometry, styles and titles, activation and the default window procedure.
//
// Windows live in memory only; there is one screen (WindowHarness.h sets its size, default
// 1920 x 1080). Every call is thread-safe. Window procedures and hooks are never called while the
// layer holds its internal lock, so they may call back into the layer. A window belongs to the
// thread that created it: its messages are queued to that thread (MessageQueue.h) and only that
// thread may destroy it. Coordinates are screen pixels for every window (an owner given as parent
// is remembered and takes its owned windows with it when destroyed; windows are not nested).

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>

namespace Platform::Window {

// Resource id of the program's icon.
constexpr int32_t kProgramIconId = 102;

// The program's module instance for a null name; null for any other name, or when the harness
// made the program's module unavailable.
InstanceHandle GetModuleHandle(const char16_t* moduleName);

// The icon resource id of the program module: the program's icon for kProgramIconId, null for
// any other id or instance. The same handle is returned every time (a shared icon).
IconHandle LoadIcon(InstanceHandle instance, int32_t resourceId);

// A stock brush (StockBrush::*), null for an unknown index.
BrushHandle GetStockBrush(int32_t index);

// Registers a window class. Returns its atom, or 0 when the name is null or empty, the procedure
// is null, a class of that name (compared without case) is already registered, or the harness
// injected a failure.
Atom RegisterClass(const WindowClass& windowClass);

// Unregisters a class by name; false when there is no such class or a window of it still exists.
bool UnregisterClass(const char16_t* className, InstanceHandle instance);

// Creates a window of a registered class (name compared without case) on the calling thread.
// x or width kUseDefault lets the system choose (an overlapped window is placed at 26, 26 and
// gets three quarters of the screen; other windows get 0). A top-level overlapped window (neither
// Style::kPopup nor Style::kChild) always gets Style::kCaption and Style::kClipSiblings. The
// procedure receives Msg::kGetMinMaxInfo (as SetWindowPos describes) for an overlapped or sizable
// window, then Msg::kNcCreate (0 fails the creation) and Msg::kCreate (-1 fails it: the window is
// destroyed again) with a CreateStruct; with Style::kVisible the window is then shown
// as by ShowWindow(Show::kShow). Returns null on failure (unknown class, invalid parent, refused
// creation, injected failure).
WindowHandle CreateWindowEx(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style,
                            int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent, void* menu,
                            InstanceHandle instance, void* createParams);

// Destroys a window: hides it, deactivates it when active (Msg::kActivate inactive, then
// Msg::kActivateApp false), releases the mouse capture, destroys its owned windows, then sends
// Msg::kDestroy and Msg::kNcDestroy. Messages still queued for it are dropped. False for an
// invalid handle, a window of another thread, or one already being destroyed.
bool DestroyWindow(WindowHandle window);

bool IsWindow(WindowHandle window);
bool IsWindowVisible(WindowHandle window);
bool IsIconic(WindowHandle window); // minimised

// The id of the thread that owns the window (0 for an invalid handle); *processId (if given)
// receives the process id.
uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId);

// Shows, hides, minimises, maximises or restores a window (Show::*). Commands that activate make
// the window the foreground window (Msg::kActivateApp true, Msg::kActivate active are sent);
// Show::kMinimize deactivates it. Size changes send Msg::kSize. Returns whether the window was
// visible before the call (false also for an invalid handle).
bool ShowWindow(WindowHandle window, int32_t command);

// Moves, sizes, restyles the frame, re-orders (InsertAfter::* values) and shows or hides a window
// (Placement::* flags). For an overlapped or sizable window a new size is offered to the window as
// Msg::kGetMinMaxInfo (defaults: minimum tracking size 136 x 39, maximum the screen plus 20) and
// limited to the tracking sizes it returns; a changed client size sends Msg::kSize. Without
// Placement::kNoActivate a window that is visible afterwards becomes the foreground window. The
// frame used for the client area is the style's as of creation or the last
// Placement::kFrameChanged. False for an invalid handle.
bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags);

// The InsertAfter::* value as the handle SetWindowPos takes.
inline WindowHandle InsertAfterHandle(intptr_t value) {
    return reinterpret_cast<WindowHandle>(value);
}

// Window rectangle in screen coordinates (a minimised window reports -32000, -32000, 160 x 28).
bool GetWindowRect(WindowHandle window, Rect* rect);
// Client rectangle: 0, 0, client width, client height (all 0 while minimised).
bool GetClientRect(WindowHandle window, Rect* rect);
bool ClientToScreen(WindowHandle window, Point* point);
bool ScreenToClient(WindowHandle window, Point* point);

// Grows a client rectangle into the window rectangle that a window of that style has. The frame:
// Style::kThickFrame 8 pixels on each side, otherwise a dialog frame 3, otherwise a border 1;
// a caption (Style::kCaption) adds 23 at the top, a menu 20, ExStyle::kClientEdge 2 on each side.
// Always true.
bool AdjustWindowRectEx(Rect* rect, uint32_t style, bool hasMenu, uint32_t exStyle);

// Window data: WindowLong::kStyle, kExStyle, kUserData. Set returns the previous value; setting
// the style changes the visibility with Style::kVisible but sends no message. Both return 0 for
// an invalid handle or index.
int64_t GetWindowLongPtr(WindowHandle window, int32_t index);
int64_t SetWindowLongPtr(WindowHandle window, int32_t index, int64_t value);

bool SetWindowText(WindowHandle window, const char16_t* text);
// The title; empty for an invalid handle.
std::u16string GetWindowText(WindowHandle window);

// The first window of that class (and title, when not null), compared without case; null if none.
WindowHandle FindWindow(const char16_t* className, const char16_t* title);

// The foreground window: one of this process's windows, or null while another program has the
// foreground. The active window is the same window.
WindowHandle GetForegroundWindow();
WindowHandle GetActiveWindow();
// Makes a window the foreground window (activation messages as ShowWindow). False for an invalid
// handle.
bool SetForegroundWindow(WindowHandle window);

// Screen and system metrics (Metric::*); 0 for an unknown index.
int32_t GetSystemMetrics(int32_t index);

// Default processing: Msg::kClose destroys the window; Msg::kNcCreate returns 1; Msg::kNcHitTest
// tests the point against the window's client area, caption and frame; Msg::kSetCursor over the
// client area sets the class cursor; Msg::kSetIcon / kGetIcon store and read the window's icons;
// Msg::kSysCommand closes (SysCommand::kClose), minimises, maximises or restores. Everything else
// returns 0 and does nothing. Every call is recorded for the harness.
int64_t DefWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

} // namespace Platform::Window
