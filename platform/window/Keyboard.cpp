#include "platform/window/Keyboard.h"

#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Window {

using namespace Detail;

namespace {

// Scan code -> virtual key for codes 0x00..0xFF (0 = no key).
struct ScanCodeVirtualKeys {
    uint8_t keys[256] = {};
    constexpr ScanCodeVirtualKeys() {
        const char* const row1 = "1234567890";
        for (int i = 0; i < 10; ++i) {
            keys[0x02 + i] = static_cast<uint8_t>(row1[i]);
        }
        const char* const row2 = "QWERTYUIOP";
        for (int i = 0; i < 10; ++i) {
            keys[0x10 + i] = static_cast<uint8_t>(row2[i]);
        }
        const char* const row3 = "ASDFGHJKL";
        for (int i = 0; i < 9; ++i) {
            keys[0x1E + i] = static_cast<uint8_t>(row3[i]);
        }
        const char* const row4 = "ZXCVBNM";
        for (int i = 0; i < 7; ++i) {
            keys[0x2C + i] = static_cast<uint8_t>(row4[i]);
        }
        for (int i = 0; i < 10; ++i) {
            keys[0x3B + i] = static_cast<uint8_t>(0x70 + i); // F1..F10
        }
        const struct {
            uint8_t scan;
            uint8_t key;
        } others[] = {
            {0x01, 0x1B}, {0x0C, 0xBD}, {0x0D, 0xBB}, {0x0E, 0x08}, {0x0F, 0x09}, {0x1A, 0xDB}, {0x1B, 0xDD},
            {0x1C, 0x0D}, {0x1D, 0x11}, {0x27, 0xBA}, {0x28, 0xDE}, {0x29, 0xC0}, {0x2A, 0x10}, {0x2B, 0xDC},
            {0x33, 0xBC}, {0x34, 0xBE}, {0x35, 0xBF}, {0x36, 0x10}, {0x37, 0x6A}, {0x38, 0x12}, {0x39, 0x20},
            {0x3A, 0x14}, {0x45, 0x90}, {0x46, 0x91}, {0x47, 0x24}, {0x48, 0x26}, {0x49, 0x21}, {0x4A, 0x6D},
            {0x4B, 0x25}, {0x4C, 0x0C}, {0x4D, 0x27}, {0x4E, 0x6B}, {0x4F, 0x23}, {0x50, 0x28}, {0x51, 0x22},
            {0x52, 0x2D}, {0x53, 0x2E}, {0x56, 0xE2}, {0x57, 0x7A}, {0x58, 0x7B}, {0x73, 0xC1}, {0x7D, 0xDC},
            {0x9C, 0x0D}, {0x9D, 0x11}, {0xB5, 0x6F}, {0xB7, 0x2C}, {0xB8, 0x12}, {0xC5, 0x13}, {0xC7, 0x24},
            {0xC8, 0x26}, {0xC9, 0x21}, {0xCB, 0x25}, {0xCD, 0x27}, {0xCF, 0x23}, {0xD0, 0x28}, {0xD1, 0x22},
            {0xD2, 0x2D}, {0xD3, 0x2E}, {0xDB, 0x5B}, {0xDC, 0x5C}, {0xDD, 0x5D},
        };
        for (const auto& entry : others) {
            keys[entry.scan] = entry.key;
        }
    }
};

constexpr ScanCodeVirtualKeys kScanCodeVirtualKeys;

} // namespace

int32_t ScanCodeToVirtualKey(int32_t scanCode) {
    return scanCode >= 0 && scanCode < 256 ? kScanCodeVirtualKeys.keys[scanCode] : 0;
}

std::string GetKeyNameText(int32_t scanCode) {
    static const char* const kNames[] = {
        "",       "Esc",  "1",           "2",           "3",      "4",      "5",          "6",
        "7",      "8",    "9",           "0",           "-",      "=",      "Backspace",  "Tab",
        "Q",      "W",    "E",           "R",           "T",      "Y",      "U",          "I",
        "O",      "P",    "[",           "]",           "Enter",  "Ctrl",   "A",          "S",
        "D",      "F",    "G",           "H",           "J",      "K",      "L",          ";",
        "'",      "`",    "Shift",       "\\",          "Z",      "X",      "C",          "V",
        "B",      "N",    "M",           ",",           ".",      "/",      "Right Shift", "Num *",
        "Alt",    "Space", "Caps Lock",  "F1",          "F2",     "F3",     "F4",         "F5",
        "F6",     "F7",   "F8",          "F9",          "F10",    "Pause",  "Scroll Lock", "Num 7",
        "Num 8",  "Num 9", "Num -",      "Num 4",       "Num 5",  "Num 6",  "Num +",      "Num 1",
        "Num 2",  "Num 3", "Num 0",      "Num Del",     "",       "",       "\\",         "F11",
        "F12"};
    if (scanCode >= 0 && scanCode < static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]))) {
        return kNames[scanCode];
    }
    switch (scanCode) {
    case 156: return "Num Enter";
    case 157: return "Right Ctrl";
    case 181: return "Num /";
    case 184: return "Right Alt";
    case 197: return "Num Lock";
    case 199: return "Home";
    case 200: return "Up";
    case 201: return "Page Up";
    case 203: return "Left";
    case 205: return "Right";
    case 207: return "End";
    case 208: return "Down";
    case 209: return "Page Down";
    case 210: return "Insert";
    case 211: return "Delete";
    default: return "";
    }
}

int16_t GetAsyncKeyState(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return (d.state.asyncKeys[static_cast<size_t>(virtualKey)] & 0x80) != 0 ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetKeyState(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    uint8_t value = QueueLocked(d.state, CurrentThread()).keyState[static_cast<size_t>(virtualKey)];
    int16_t result = 0;
    if ((value & 0x80) != 0) {
        result = static_cast<int16_t>(result | static_cast<int16_t>(0x8000));
    }
    if ((value & 0x01) != 0) {
        result = static_cast<int16_t>(result | 0x0001);
    }
    return result;
}

bool GetKeyboardState(uint8_t state[256]) {
    if (state == nullptr) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    const auto& keys = QueueLocked(d.state, CurrentThread()).keyState;
    std::memcpy(state, keys.data(), keys.size());
    return true;
}

HookHandle SetWindowsHookEx(int32_t hookKind, HookProcedure procedure, InstanceHandle instance, uint32_t threadId) {
    if (hookKind != HookKind::kKeyboardLowLevel || procedure == nullptr || threadId != 0) {
        return nullptr;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    HookRecord record;
    record.handle = reinterpret_cast<HookHandle>(NewHandleValue());
    record.kind = hookKind;
    record.procedure = procedure;
    record.instance = instance;
    record.thread = CurrentThread();
    d.state.hooks.push_back(record);
    return record.handle;
}

bool UnhookWindowsHookEx(HookHandle hook) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto& hooks = d.state.hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const HookRecord& h) { return h.handle == hook; });
    if (it == hooks.end()) {
        return false;
    }
    hooks.erase(it);
    return true;
}

int64_t CallNextHookEx(HookHandle hook, int32_t code, uint64_t wParam, int64_t lParam) {
    HookProcedure next = nullptr;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        const auto& hooks = d.state.hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const HookRecord& h) { return h.handle == hook; });
        if (it == hooks.end() || it == hooks.begin()) {
            return 0;
        }
        next = std::prev(it)->procedure;
    }
    return next(code, wParam, lParam);
}

namespace Harness {

bool InjectKey(uint8_t virtualKey, uint32_t scanCode, bool extended, bool down) {
    uint8_t key = SpecificKey(virtualKey, scanCode, extended);
    if (key == Vk::kRControl || key == Vk::kRMenu || key == Vk::kLWin || key == Vk::kRWin) {
        extended = true;
    }
    if (key == Vk::kRShift && scanCode == 0) {
        scanCode = Vk::kScanRightShift;
    }
    uint8_t generic = key;
    if (key == Vk::kLShift || key == Vk::kRShift) {
        generic = Vk::kShift;
    } else if (key == Vk::kLControl || key == Vk::kRControl) {
        generic = Vk::kControl;
    } else if (key == Vk::kLMenu || key == Vk::kRMenu) {
        generic = Vk::kMenu;
    }

    KeyboardHookRecord record;
    HookProcedure newest = nullptr;
    uint32_t message = 0;
    uint32_t lParam = 0;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        bool altBefore = (s.asyncKeys[Vk::kMenu] & 0x80) != 0;
        bool controlBefore = (s.asyncKeys[Vk::kControl] & 0x80) != 0;
        bool wasDown = (s.asyncKeys[key] & 0x80) != 0;
        bool alt = down ? (altBefore || generic == Vk::kMenu) : altBefore;
        bool control = down ? (controlBefore || generic == Vk::kControl) : controlBefore;
        bool system = key == Vk::kF10 || (alt && !control);
        message = down ? (system ? Msg::kSysKeyDown : Msg::kKeyDown) : (system ? Msg::kSysKeyUp : Msg::kKeyUp);
        lParam = 1u | ((scanCode & 0xFFu) << KeyBits::kScanShift);
        if (extended) {
            lParam |= KeyBits::kExtended;
        }
        if (alt) {
            lParam |= KeyBits::kContext;
        }
        if (!down || wasDown) {
            lParam |= KeyBits::kPrevious;
        }
        if (!down) {
            lParam |= KeyBits::kTransition;
        }
        record.vkCode = key;
        record.scanCode = scanCode;
        record.flags =
            (extended ? HookFlag::kExtended : 0u) | (alt ? HookFlag::kAltDown : 0u) | (down ? 0u : HookFlag::kUp);
        record.time = TickCount();
        if (!s.hooks.empty()) {
            newest = s.hooks.back().procedure;
        }
    }
    if (newest != nullptr && newest(kHookAction, message, reinterpret_cast<int64_t>(&record)) != 0) {
        return false;
    }

    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    ApplyKeyTransition(s.asyncKeys, key, down, true);
    if (WindowRecord* target = FindWindowLocked(s, ForegroundLocked(s))) {
        QueueLocked(s, *target, true, message, generic, static_cast<int64_t>(lParam));
    }
    return true;
}

bool InjectKeyPress(uint8_t virtualKey, uint32_t scanCode, bool extended) {
    bool downPassed = InjectKey(virtualKey, scanCode, extended, true);
    bool upPassed = InjectKey(virtualKey, scanCode, extended, false);
    return downPassed && upPassed;
}

bool InjectCharacter(char16_t character) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    WindowRecord* target = FindWindowLocked(s, ForegroundLocked(s));
    if (target == nullptr) {
        return false;
    }
    QueueLocked(s, *target, true, Msg::kChar, character, 1);
    return true;
}

std::vector<HookInfo> Hooks() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    std::vector<HookInfo> out;
    for (const HookRecord& h : d.state.hooks) {
        out.push_back({h.handle, h.kind, h.procedure, h.instance, h.thread});
    }
    return out;
}

} // namespace Harness

} // namespace Platform::Window
