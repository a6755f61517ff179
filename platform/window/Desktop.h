#pragma once
// Internal to the window layer: the one in-memory desktop that every call of the layer works on,
// and helpers that run with its lock held (suffix Locked). Not for use outside platform/window.

#include "platform/window/Library.h"
#include "platform/window/Messages.h"
#include "platform/window/RawInput.h"
#include "platform/window/SystemParameters.h"
#include "platform/window/Touch.h"
#include "platform/window/WindowHarness.h"
#include "platform/window/WindowTypes.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Window::Detail {

struct WindowRecord {
    WindowHandle handle = nullptr;
    uint64_t order = 0; // creation order
    std::u16string className;
    WindowProcedure procedure = nullptr;
    CursorHandle classCursor = nullptr;
    InstanceHandle instance = nullptr;
    std::u16string title;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t frameStyle = 0; // style whose frame the client area is computed with
    uint32_t frameExStyle = 0;
    Rect rect;        // window rectangle (the normal one while minimised)
    Rect restoreRect; // rectangle before maximising
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    WindowHandle parent = nullptr;
    uint32_t thread = 0;
    int64_t userData = 0;
    IconHandle smallIcon = nullptr;
    IconHandle bigIcon = nullptr;
    bool destroying = false;
};

struct ClassRecord {
    Atom atom = 0;
    std::u16string name;
    uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    IconHandle icon = nullptr;
    IconHandle smallIcon = nullptr;
    CursorHandle cursor = nullptr;
    BrushHandle background = nullptr;
};

// A message sent to a window of another thread, waiting for that thread to run the procedure.
struct SentMessage {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t sender = 0;
    bool done = false;
    int64_t result = 0;
};

struct ThreadQueue {
    std::deque<Message> posted;
    std::deque<Message> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quitPending = false;
    int32_t quitCode = 0;
    uint64_t generation = 0; // grows with every arrival; waiting threads watch it
    std::condition_variable wake;
    std::array<uint8_t, 256> keyState{}; // as of the last removed key message
};

struct HookRecord {
    HookHandle handle = nullptr;
    int32_t kind = 0;
    HookProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    uint32_t thread = 0;
};

struct RawPacket {
    RawInputHandle handle = nullptr;
    RawInput record;
};

struct DropRecord {
    Point point;
    std::vector<std::string> files;
};

// A message to deliver once the lock is released.
struct Delivery {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// Fixed handles of the program module, its icon and the stock brushes, far above the range of the
// handles made at run time.
constexpr uintptr_t kProgramInstanceValue = 0x7FF600000000ull;
constexpr uintptr_t kIconBase = 0x7FF610000000ull;
constexpr uintptr_t kBrushBase = 0x7FF630000000ull;

constexpr size_t kDefaultLogLimit = 4096;
constexpr size_t kRawPacketLimit = 256;

struct DesktopState {
    int32_t screenWidth = 1920;
    int32_t screenHeight = 1080;
    bool programModuleAvailable = true;
    int32_t failClassRegistrations = 0;
    int32_t failWindowCreations = 0;

    std::vector<ClassRecord> classes;
    Atom nextAtom = 0xC000;
    std::map<WindowHandle, WindowRecord> windows;
    std::vector<WindowHandle> zOrder; // front = top
    uint64_t nextOrder = 1;
    std::map<uint32_t, std::unique_ptr<ThreadQueue>> queues;
    WindowHandle foreground = nullptr;
    WindowHandle capture = nullptr;
    std::deque<Harness::DefaultProcessingRecord> defaultLog;

    std::array<uint8_t, 256> asyncKeys{};
    std::vector<HookRecord> hooks; // oldest first

    int32_t cursorCounter = 0;
    Point cursor{960, 540};
    std::optional<Rect> clip;
    CursorHandle cursorShape = nullptr;

    std::vector<RawInputDevice> rawDevices;
    std::deque<RawPacket> rawPackets;

    bool touchAvailable = false;
    bool touchRegistrationRefused = false;
    std::vector<Harness::TouchRegistration> touchWindows;
    std::map<TouchInputHandle, std::vector<TouchInput>> touchHandles;

    bool sessionLibraryAvailable = true;
    std::vector<Harness::SessionRegistration> sessionWindows;
    std::map<std::u16string, int32_t> libraryLoads; // by lower-case name

    std::map<DropHandle, DropRecord> drops;

    std::vector<Harness::MessageBoxRecord> messageBoxes;
    std::deque<int32_t> messageBoxResults;

    Harness::SystemParameterState parameters = DefaultParameters();
    std::vector<Harness::SystemParameterWrite> parameterWrites;

    bool maxFramesOverridden = false;
    std::optional<uint64_t> maxFramesOverride;
    bool maxFramesRead = false;
    std::optional<uint64_t> maxFrames;
    uint64_t frameCount = 0;
    bool closePosted = false;

    static Harness::SystemParameterState DefaultParameters();
};

struct Desktop {
    std::mutex mutex;
    DesktopState state;
};

Desktop& GetDesktop();

// A fresh handle value of any kind: never 0 and never below 0x10000, never reused.
uintptr_t NewHandleValue();

uint32_t CurrentThread();
uint32_t TickCount();

// Lower-cases ASCII letters (names of classes and libraries compare without case).
std::u16string FoldCase(std::u16string_view text);

// The live window, or null (also for null).
WindowRecord* FindWindowLocked(DesktopState& s, WindowHandle window);
// The thread's queue, made on first use. The reference stays valid until Reset.
ThreadQueue& QueueLocked(DesktopState& s, uint32_t thread);

// Queues a message for the window's thread: as posted message or as input.
void QueueLocked(DesktopState& s, const WindowRecord& window, bool input, uint32_t message, uint64_t wParam,
                 int64_t lParam);

// Frame widths of a style: left, top, right, bottom.
Rect FrameInsets(uint32_t style, uint32_t exStyle, bool hasMenu);
// Client size of a window (0 x 0 while minimised) and the screen position of its client origin.
Point ClientSizeLocked(const WindowRecord& window);
Point ClientOriginLocked(const WindowRecord& window);

// The foreground window if it is a live window, else null.
WindowHandle ForegroundLocked(DesktopState& s);

// Changes the foreground window (null: another program takes it) and returns the activation
// messages to deliver, in order. activateCode is the Activate::* of the new window.
std::vector<Delivery> ChangeForegroundLocked(DesktopState& s, WindowHandle next, uint32_t activateCode);

// Moves a window to the top of the z-order (to the bottom with toTop false).
void RaiseLocked(DesktopState& s, WindowHandle window, bool toTop);

// The visible, not minimised window whose rectangle holds the point, topmost first; null if none.
WindowRecord* WindowAtLocked(DesktopState& s, Point screenPoint);

// Sends each delivery (SendMessage) or queues it as input; call without the lock.
void SendDeliveries(const std::vector<Delivery>& deliveries);
void QueueDeliveriesAsInputLocked(DesktopState& s, const std::vector<Delivery>& deliveries);

// Keyboard: the side-specific code of a key as the key state keeps it.
uint8_t SpecificKey(uint8_t virtualKey, uint32_t scanCode, bool extended);
// Applies a key or button transition to a 256-byte state (bit 7 down, bit 0 toggled per press);
// the generic Shift, Control and Alt entries follow their two sides.
void ApplyKeyTransition(std::array<uint8_t, 256>& state, uint8_t specificKey, bool down, bool toggle);

// The point kept inside the cursor confinement (or the screen).
Point ClampCursorLocked(const DesktopState& s, Point p);

// Mouse-button flags (MouseKey::*) of the current async state.
uint32_t MouseKeyFlagsLocked(const DesktopState& s);

// The touch function of "user32.dll" with that name, null while the machine has no touch input.
ProcAddress FindTouchFunction(const char* name);

// Delivers a raw mouse packet to the registered mouse target, if any.
void DeliverRawMouseLocked(DesktopState& s, const RawMouse& packet);

} // namespace Platform::Window::Detail
