#pragma once
// System libraries looked up by name at run time. Two are known: "user32.dll" (always present; it
// exports the touch functions of Touch.h only while the machine has touch input, which the
// harness decides, absent by default) and "WTSAPI32.DLL" (the session notification functions
// below; present unless the harness removes it). Names are compared without case.

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// A function found by name; cast it to its own type (the *Function types of this layer).
using ProcAddress = void (*)();

// Loads a library by name; null when it is not there. Each load must be matched by FreeLibrary.
ModuleHandle LoadLibrary(const char16_t* name);

// The exported function of that name, or null.
ProcAddress GetProcAddress(ModuleHandle module, const char* name);

// Releases one load; false for a handle that is not loaded.
bool FreeLibrary(ModuleHandle module);

// Session notifications, exported by "WTSAPI32.DLL" as "WTSRegisterSessionNotification" and
// "WTSUnRegisterSessionNotification". Register records that the window wants Msg::kWtsSessionChange
// (flags kNotifyForThisSession: its own session only); both return non-zero on success, 0 for an
// invalid window (and Unregister for a window that is not registered).
constexpr uint32_t kNotifyForThisSession = 0;
using RegisterSessionNotificationFunction = int32_t (*)(WindowHandle window, uint32_t flags);
using UnregisterSessionNotificationFunction = int32_t (*)(WindowHandle window);

} // namespace Platform::Window
