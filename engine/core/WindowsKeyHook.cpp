#include "engine/core/WindowsKeyHook.h"

#include "engine/core/InstanceSlot.h"
#include "platform/os/Environment.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <atomic>

namespace Vantor {

WindowsKeyHook::WindowsKeyHook() {
    InstanceSlot<WindowsKeyHook>::SetInstance(this);
}

WindowsKeyHook::~WindowsKeyHook() {
    InstanceSlot<WindowsKeyHook>::ClearInstance(this);
}

WindowsKeyHook* WindowsKeyHook::GetCurrent() {
    return InstanceSlot<WindowsKeyHook>::GetInstance();
}

void WindowsKeyHook::Update() {
    // Never with a debugger attached: a blocked key would stall it.
    const bool wanted =
        !Platform::Os::IsDebuggerPresent() && m_active != 0 && (m_mode == static_cast<int32_t>(WindowsKeyMode::Always) ||
                          (m_mode == static_cast<int32_t>(WindowsKeyMode::FullScreenOnly) && m_fullScreen != 0));
    if (!wanted) {
        Remove();
        return;
    }
    if (m_hook == nullptr) {
        m_hook = Platform::Window::SetWindowsHookEx(Platform::Window::HookKind::kKeyboardLowLevel, &HookProcedure,
                                                    Platform::Window::GetModuleHandle(nullptr), 0);
    }
}

void WindowsKeyHook::Remove() {
    if (m_hook != nullptr) {
        Platform::Window::UnhookWindowsHookEx(m_hook);
        m_hook = nullptr;
    }
}

int64_t WindowsKeyHook::HookProcedure(int32_t code, uint64_t wParam, int64_t lParam) {
    if (code == Platform::Window::kHookAction &&
        (wParam == Platform::Window::Msg::kKeyDown || wParam == Platform::Window::Msg::kKeyUp) && lParam != 0) {
        const auto* record = reinterpret_cast<const Platform::Window::KeyboardHookRecord*>(lParam);
        if (record->vkCode == kLeftWindowsKey || record->vkCode == kRightWindowsKey) {
            return 1;
        }
    }
    WindowsKeyHook* holder = GetCurrent();
    return Platform::Window::CallNextHookEx(holder != nullptr ? holder->m_hook : nullptr, code, wParam, lParam);
}

} // namespace Vantor
