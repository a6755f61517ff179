#include "platform/window/Touch.h"

#include "platform/window/Desktop.h"
#include "platform/window/Library.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Window {

using namespace Detail;

namespace {

int32_t RegisterTouchWindow(WindowHandle window, uint32_t flags) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (FindWindowLocked(s, window) == nullptr || s.touchRegistrationRefused) {
        return 0;
    }
    auto it = std::find_if(s.touchWindows.begin(), s.touchWindows.end(),
                           [window](const auto& r) { return r.window == window; });
    if (it != s.touchWindows.end()) {
        it->flags = flags;
    } else {
        s.touchWindows.push_back({window, flags});
    }
    return 1;
}

int32_t UnregisterTouchWindow(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    auto it = std::find_if(s.touchWindows.begin(), s.touchWindows.end(),
                           [window](const auto& r) { return r.window == window; });
    if (it == s.touchWindows.end()) {
        return 0;
    }
    s.touchWindows.erase(it);
    return 1;
}

int32_t GetTouchInputInfo(TouchInputHandle handle, uint32_t count, TouchInput* inputs, int32_t size) {
    if (inputs == nullptr || count == 0 || size != static_cast<int32_t>(sizeof(TouchInput))) {
        return 0;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.state.touchHandles.find(handle);
    if (it == d.state.touchHandles.end()) {
        return 0;
    }
    size_t copied = std::min<size_t>(count, it->second.size());
    std::memcpy(inputs, it->second.data(), copied * sizeof(TouchInput));
    return 1;
}

int32_t CloseTouchInputHandle(TouchInputHandle handle) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.touchHandles.erase(handle) != 0 ? 1 : 0;
}

} // namespace

namespace Detail {

ProcAddress FindTouchFunction(const char* name) {
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.state.touchAvailable) {
            return nullptr;
        }
    }
    if (std::strcmp(name, "RegisterTouchWindow") == 0) {
        return reinterpret_cast<ProcAddress>(&RegisterTouchWindow);
    }
    if (std::strcmp(name, "UnregisterTouchWindow") == 0) {
        return reinterpret_cast<ProcAddress>(&UnregisterTouchWindow);
    }
    if (std::strcmp(name, "GetTouchInputInfo") == 0) {
        return reinterpret_cast<ProcAddress>(&GetTouchInputInfo);
    }
    if (std::strcmp(name, "CloseTouchInputHandle") == 0) {
        return reinterpret_cast<ProcAddress>(&CloseTouchInputHandle);
    }
    return nullptr;
}

} // namespace Detail

namespace Harness {

void SetTouchAvailable(bool available) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.touchAvailable = available;
}

void SetTouchRegistrationRefused(bool refused) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.touchRegistrationRefused = refused;
}

std::vector<TouchRegistration> TouchRegistrations() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.touchWindows;
}

size_t OpenTouchInputHandles() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.touchHandles.size();
}

bool InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    WindowRecord* record = FindWindowLocked(s, window);
    bool registered = std::any_of(s.touchWindows.begin(), s.touchWindows.end(),
                                  [window](const auto& r) { return r.window == window; });
    if (!s.touchAvailable || record == nullptr || !registered || inputs.empty()) {
        return false;
    }
    auto handle = reinterpret_cast<TouchInputHandle>(NewHandleValue());
    s.touchHandles[handle] = inputs;
    QueueLocked(s, *record, true, Msg::kTouch, MakeWParam(static_cast<uint32_t>(inputs.size()), 0),
                reinterpret_cast<int64_t>(handle));
    return true;
}

} // namespace Harness

} // namespace Platform::Window
