#include "platform/window/Library.h"

#include "platform/window/Desktop.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Window {

using namespace Detail;

namespace {

constexpr uintptr_t kUser32Value = 0x7FFA00000000ull;
constexpr uintptr_t kSessionLibraryValue = 0x7FFB00000000ull;
const std::u16string kUser32Name = u"user32.dll";
const std::u16string kSessionLibraryName = u"wtsapi32.dll";

// The canonical (lower-case, with ".dll") name of a known library, or empty.
std::u16string KnownName(std::u16string_view name) {
    std::u16string folded = FoldCase(name);
    if (folded.size() < 4 || folded.compare(folded.size() - 4, 4, u".dll") != 0) {
        folded += u".dll";
    }
    if (folded == kUser32Name || folded == kSessionLibraryName) {
        return folded;
    }
    return {};
}

int32_t RegisterSessionNotification(WindowHandle window, uint32_t flags) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (FindWindowLocked(s, window) == nullptr) {
        return 0;
    }
    auto it = std::find_if(s.sessionWindows.begin(), s.sessionWindows.end(),
                           [window](const auto& r) { return r.window == window; });
    if (it != s.sessionWindows.end()) {
        it->flags = flags;
    } else {
        s.sessionWindows.push_back({window, flags});
    }
    return 1;
}

int32_t UnregisterSessionNotification(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    auto it = std::find_if(s.sessionWindows.begin(), s.sessionWindows.end(),
                           [window](const auto& r) { return r.window == window; });
    if (FindWindowLocked(s, window) == nullptr || it == s.sessionWindows.end()) {
        return 0;
    }
    s.sessionWindows.erase(it);
    return 1;
}

} // namespace

ModuleHandle LoadLibrary(const char16_t* name) {
    if (name == nullptr) {
        return nullptr;
    }
    std::u16string known = KnownName(name);
    if (known.empty()) {
        return nullptr;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (known == kSessionLibraryName && !s.sessionLibraryAvailable) {
        return nullptr;
    }
    ++s.libraryLoads[known];
    return reinterpret_cast<ModuleHandle>(known == kUser32Name ? kUser32Value : kSessionLibraryValue);
}

ProcAddress GetProcAddress(ModuleHandle module, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    uintptr_t value = reinterpret_cast<uintptr_t>(module);
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        const std::u16string& known = value == kUser32Value ? kUser32Name : kSessionLibraryName;
        auto loads = d.state.libraryLoads.find(known);
        if ((value != kUser32Value && value != kSessionLibraryValue) || loads == d.state.libraryLoads.end() ||
            loads->second <= 0) {
            return nullptr;
        }
    }
    if (value == kUser32Value) {
        return FindTouchFunction(name);
    }
    if (std::strcmp(name, "WTSRegisterSessionNotification") == 0) {
        return reinterpret_cast<ProcAddress>(&RegisterSessionNotification);
    }
    if (std::strcmp(name, "WTSUnRegisterSessionNotification") == 0) {
        return reinterpret_cast<ProcAddress>(&UnregisterSessionNotification);
    }
    return nullptr;
}

bool FreeLibrary(ModuleHandle module) {
    uintptr_t value = reinterpret_cast<uintptr_t>(module);
    if (value != kUser32Value && value != kSessionLibraryValue) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto loads = d.state.libraryLoads.find(value == kUser32Value ? kUser32Name : kSessionLibraryName);
    if (loads == d.state.libraryLoads.end() || loads->second <= 0) {
        return false;
    }
    --loads->second;
    return true;
}

namespace Harness {

void SetSessionLibraryAvailable(bool available) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.sessionLibraryAvailable = available;
}

std::vector<SessionRegistration> SessionRegistrations() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.sessionWindows;
}

int32_t LibraryLoadCount(const char16_t* name) {
    if (name == nullptr) {
        return 0;
    }
    std::u16string known = KnownName(name);
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto loads = d.state.libraryLoads.find(known);
    return loads != d.state.libraryLoads.end() ? loads->second : 0;
}

} // namespace Harness

} // namespace Platform::Window
