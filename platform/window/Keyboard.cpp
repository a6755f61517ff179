#include "platform/window/Keyboard.h"

#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Window {

using namespace Detail;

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
