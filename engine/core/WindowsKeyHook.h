#pragma once
// The Windows-key lock: a low-level keyboard hook that swallows the left and right Windows keys
// while the game window is active, always or only in a full-screen mode
// ("System/Windows/DisableWindowsKey"). Main thread only; the hook procedure runs on the main
// thread inside the message pump.

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Vantor {

// Modes of "System/Windows/DisableWindowsKey".
enum class WindowsKeyMode : int32_t {
    None = 0,
    Always = 1,
    FullScreenOnly = 2,
};

// Virtual keys of the left and right Windows keys.
constexpr uint32_t kLeftWindowsKey = 0x5B;
constexpr uint32_t kRightWindowsKey = 0x5C;

class WindowsKeyHook {
public:
    // Makes this holder the one the hook procedure reads (the process-wide pointer).
    WindowsKeyHook();
    // Clears the process-wide pointer when it refers to this holder. Does not remove the hook:
    // the application removes it (Remove) before it is destroyed.
    ~WindowsKeyHook();
    WindowsKeyHook(const WindowsKeyHook&) = delete;
    WindowsKeyHook& operator=(const WindowsKeyHook&) = delete;

    // Installs the hook when the window is active and the mode is Always, or FullScreenOnly while
    // full screen (and no debugger is attached); removes it in every other case.
    void Update();
    // Removes the hook when installed.
    void Remove();

    void SetMode(int32_t mode) { m_mode = mode; }
    void SetActive(int32_t active) { m_active = active; }
    void SetFullScreen(int32_t fullScreen) { m_fullScreen = fullScreen; }
    int32_t GetMode() const { return m_mode; }
    int32_t IsActive() const { return m_active; }
    int32_t IsFullScreen() const { return m_fullScreen; }
    bool IsInstalled() const { return m_hook != nullptr; }

    // The holder the hook procedure reads; null when none exists.
    static WindowsKeyHook* GetCurrent();
    // The hook procedure: swallows key-down and key-up (not the system-key forms) of the Windows
    // keys; passes everything else on.
    static int64_t HookProcedure(int32_t code, uint64_t wParam, int64_t lParam);

private:
    Platform::Window::HookHandle m_hook = nullptr;
    int32_t m_mode = 0;
    int32_t m_active = 0;
    int32_t m_fullScreen = 0;
};

} // namespace Vantor
