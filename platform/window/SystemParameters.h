#pragma once
// System parameters: the accessibility records (sticky keys, toggle keys, filter keys), mouse
// trails and the screen saver switch, kept as recorded state (WindowHarness.h reads and sets them).

#include <cstdint>

namespace Platform::Window {

// Actions of SystemParametersInfo.
namespace SystemParameter {
constexpr uint32_t kGetScreenSaveActive = 0x0010;
constexpr uint32_t kSetScreenSaveActive = 0x0011;
constexpr uint32_t kGetFilterKeys = 0x0032;
constexpr uint32_t kSetFilterKeys = 0x0033;
constexpr uint32_t kGetToggleKeys = 0x0034;
constexpr uint32_t kSetToggleKeys = 0x0035;
constexpr uint32_t kGetStickyKeys = 0x003A;
constexpr uint32_t kSetStickyKeys = 0x003B;
constexpr uint32_t kSetMouseTrails = 0x005D;
constexpr uint32_t kGetMouseTrails = 0x005E;
} // namespace SystemParameter

// The last parameter of SystemParametersInfo.
namespace ProfileUpdate {
constexpr uint32_t kNone = 0;
constexpr uint32_t kUpdateIniFile = 0x01;
constexpr uint32_t kSendChange = 0x02;
} // namespace ProfileUpdate

// Bits shared by the flags of the three accessibility records.
namespace AccessibilityFlag {
constexpr uint32_t kOn = 0x00000001;
constexpr uint32_t kAvailable = 0x00000002;
constexpr uint32_t kHotKeyActive = 0x00000004;
constexpr uint32_t kConfirmHotKey = 0x00000008;
constexpr uint32_t kHotKeySound = 0x00000010;
constexpr uint32_t kIndicator = 0x00000020;
} // namespace AccessibilityFlag

struct StickyKeys {
    uint32_t size = sizeof(StickyKeys);
    uint32_t flags = 0;
};
static_assert(sizeof(StickyKeys) == 8);

struct ToggleKeys {
    uint32_t size = sizeof(ToggleKeys);
    uint32_t flags = 0;
};
static_assert(sizeof(ToggleKeys) == 8);

struct FilterKeys {
    uint32_t size = sizeof(FilterKeys);
    uint32_t flags = 0;
    uint32_t waitMilliseconds = 0;
    uint32_t delayMilliseconds = 0;
    uint32_t repeatMilliseconds = 0;
    uint32_t bounceMilliseconds = 0;
};
static_assert(sizeof(FilterKeys) == 24);

// Reads or writes one parameter:
//   get/set sticky, toggle, filter keys: uiParam and the record's size field must both equal the
//     record's size; the record is behind pvParam;
//   get mouse trails: pvParam -> int32_t; set: the value in uiParam;
//   get screen saver active: pvParam -> int32_t (0 or 1); set: uiParam non-zero = active.
// profileUpdate (ProfileUpdate::*) is recorded with every write. False for an unknown action, a
// null pvParam where one is read or written, or a wrong size; nothing changes then.
bool SystemParametersInfo(uint32_t action, uint32_t uiParam, void* pvParam, uint32_t profileUpdate);

} // namespace Platform::Window
