#pragma once
// Touch input. The functions are reached only by name through "user32.dll" (Library.h): on a
// machine without touch input (the default; WindowHarness.h: SetTouchAvailable) they are not
// exported, so callers find them missing.
//
//   "RegisterTouchWindow"    RegisterTouchWindowFunction: the window gets Msg::kTouch; non-zero on
//                            success, 0 for an invalid window or when the harness refuses it.
//   "UnregisterTouchWindow"  UnregisterTouchWindowFunction: non-zero when it was registered.
//   "GetTouchInputInfo"      GetTouchInputInfoFunction: copies up to count records of the handle
//                            (second parameter of Msg::kTouch; the first parameter's low word is
//                            the number of records); size must be sizeof(TouchInput); 0 for an
//                            unknown or closed handle, count 0 or a wrong size.
//   "CloseTouchInputHandle"  CloseTouchInputHandleFunction: frees the handle; 0 when unknown.

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// Flags of RegisterTouchWindow.
namespace TouchWindowFlag {
constexpr uint32_t kFineTouch = 0x01;
constexpr uint32_t kWantPalm = 0x02;
} // namespace TouchWindowFlag

// TouchInput::flags.
namespace TouchFlag {
constexpr uint32_t kMove = 0x0001;
constexpr uint32_t kDown = 0x0002;
constexpr uint32_t kUp = 0x0004;
constexpr uint32_t kInRange = 0x0008;
constexpr uint32_t kPrimary = 0x0010;
constexpr uint32_t kNoCoalesce = 0x0020;
constexpr uint32_t kPalm = 0x0080;
} // namespace TouchFlag

// One touch record: x and y in hundredths of a screen pixel.
struct TouchInput {
    int32_t x = 0;
    int32_t y = 0;
    void* source = nullptr;
    uint32_t id = 0;
    uint32_t flags = 0;
    uint32_t mask = 0;
    uint32_t time = 0;
    uint64_t extraInfo = 0;
    uint32_t contactWidth = 0;
    uint32_t contactHeight = 0;
};
static_assert(sizeof(TouchInput) == 48);

using RegisterTouchWindowFunction = int32_t (*)(WindowHandle window, uint32_t flags);
using UnregisterTouchWindowFunction = int32_t (*)(WindowHandle window);
using GetTouchInputInfoFunction = int32_t (*)(TouchInputHandle handle, uint32_t count, TouchInput* inputs,
                                              int32_t size);
using CloseTouchInputHandleFunction = int32_t (*)(TouchInputHandle handle);

} // namespace Platform::Window
