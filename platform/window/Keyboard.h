#pragma once
// Keyboard state and the low-level keyboard hook. Keys reach the system only through the harness
// (WindowHarness.h: InjectKey); the hooks see every key first and can swallow it.

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>

namespace Platform::Window {

// Hook kinds of SetWindowsHookEx.
namespace HookKind {
constexpr int32_t kKeyboardLowLevel = 13;
} // namespace HookKind

// Hook code of an ordinary call of a hook procedure.
constexpr int32_t kHookAction = 0;

// Flags of KeyboardHookRecord.
namespace HookFlag {
constexpr uint32_t kExtended = 0x01;
constexpr uint32_t kInjected = 0x10;
constexpr uint32_t kAltDown = 0x20;
constexpr uint32_t kUp = 0x80;
} // namespace HookFlag

// What a low-level keyboard hook finds behind its second parameter; its first parameter is the
// key message (Msg::kKeyDown, kKeyUp, kSysKeyDown or kSysKeyUp). vkCode is the side-specific code
// for Shift, Control and Alt (Vk::kLShift ...).
struct KeyboardHookRecord {
    uint32_t vkCode = 0;
    uint32_t scanCode = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    uint64_t extraInfo = 0;
};
static_assert(sizeof(KeyboardHookRecord) == 24);

// The key's state as of now: bit 15 (0x8000) set while it is down. 0 for a code above 255.
int16_t GetAsyncKeyState(int32_t virtualKey);

// The virtual-key code of a keyboard scan code (set 1, extended keys as 0x80 + code, the numbering of the
// game's key bindings) on the US layout; left and right Shift, Control and Alt give the shared codes.
// 0 for a code without a key.
int32_t ScanCodeToVirtualKey(int32_t scanCode);

// The US English name of the key of a scan code (same numbering), such as "Esc", "A", "=", "Num 7"
// or "Page Up"; empty for a code without a key.
std::string GetKeyNameText(int32_t scanCode);

// The key's state as of the last key message the calling thread removed from its queue: bit 15
// while down, bit 0 toggled by every press (the lock state of Caps Lock and the like).
int16_t GetKeyState(int32_t virtualKey);

// The calling thread's state of all 256 keys in that form (bit 7 down, bit 0 toggled). False for
// a null buffer.
bool GetKeyboardState(uint8_t state[256]);

// Installs a hook. Only HookKind::kKeyboardLowLevel with thread 0 (the whole desktop) is
// available; anything else, or a null procedure, returns null. The newest hook is called first;
// it passes the key on with CallNextHookEx. The procedure runs on the thread that injects the key.
HookHandle SetWindowsHookEx(int32_t hookKind, HookProcedure procedure, InstanceHandle instance, uint32_t threadId);

// Removes a hook; false when it is not installed.
bool UnhookWindowsHookEx(HookHandle hook);

// Calls the hook installed before the given one (the next in the chain) and returns its result;
// 0 when there is none (the key then goes on).
int64_t CallNextHookEx(HookHandle hook, int32_t code, uint64_t wParam, int64_t lParam);

} // namespace Platform::Window
