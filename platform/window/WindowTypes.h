#pragma once
// Handles, records and callback types of the window system. Handles are opaque values: they are
// never dereferenced, a destroyed object's handle stays invalid (it is not reused while the
// process runs), and no handle value is below 0x10000, so a handle never equals a small index.

#include <cstdint>

namespace Platform::Window {

struct WindowTag;
struct InstanceTag;
struct IconTag;
struct CursorTag;
struct BrushTag;
struct HookTag;
struct RawInputTag;
struct TouchInputTag;
struct DropTag;
struct ModuleTag;

using WindowHandle = WindowTag*;
using InstanceHandle = InstanceTag*;
using IconHandle = IconTag*;
using CursorHandle = CursorTag*;
using BrushHandle = BrushTag*;
using HookHandle = HookTag*;
using RawInputHandle = RawInputTag*;
using TouchInputHandle = TouchInputTag*;
using DropHandle = DropTag*;
using ModuleHandle = ModuleTag*;

// A registered window class, as a 16-bit atom (0 = none).
using Atom = uint16_t;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

inline bool operator==(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A queued message. window is null for a message posted to the thread (and for the quit message).
struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t time = 0; // tick count (milliseconds) when it was queued
    Point point;       // cursor position (screen) when it was queued
};

// A window procedure: (window, message, first parameter, second parameter) -> result.
using WindowProcedure = int64_t (*)(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

// A hook procedure: (hook code, first parameter, second parameter) -> result; non-zero swallows.
using HookProcedure = int64_t (*)(int32_t code, uint64_t wParam, int64_t lParam);

// The record a window procedure finds behind the second parameter of the create messages
// (Msg::kNcCreate, Msg::kCreate). Valid only during that call.
struct CreateStruct {
    void* createParams = nullptr;
    InstanceHandle instance = nullptr;
    void* menu = nullptr;
    WindowHandle parent = nullptr;
    int32_t cy = 0;
    int32_t cx = 0;
    int32_t y = 0;
    int32_t x = 0;
    int32_t style = 0;
    const char16_t* name = nullptr;
    const char16_t* className = nullptr;
    uint32_t exStyle = 0;
};

// The record behind the second parameter of Msg::kGetMinMaxInfo; the procedure may change it.
struct MinMaxInfo {
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};
static_assert(sizeof(MinMaxInfo) == 40);

// Description of a window class for RegisterClass.
struct WindowClass {
    uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    IconHandle icon = nullptr;
    CursorHandle cursor = nullptr;
    BrushHandle background = nullptr;
    const char16_t* menuName = nullptr;
    const char16_t* className = nullptr; // required, not empty
    IconHandle smallIcon = nullptr;
};

// Packs two 16-bit values the way the message parameters carry them.
constexpr int64_t MakeLParam(int32_t low, int32_t high) {
    return static_cast<int64_t>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                                      ((static_cast<uint32_t>(high) & 0xFFFFu) << 16)));
}
constexpr uint64_t MakeWParam(uint32_t low, uint32_t high) {
    return static_cast<uint64_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr uint32_t LowWord(uint64_t value) {
    return static_cast<uint32_t>(value & 0xFFFFu);
}
constexpr uint32_t HighWord(uint64_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFFu);
}
// The signed 16-bit coordinates of a point parameter.
constexpr int32_t SignedLowWord(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}
constexpr int32_t SignedHighWord(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFF));
}

} // namespace Platform::Window
