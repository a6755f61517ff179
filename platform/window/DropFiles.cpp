#include "platform/window/DropFiles.h"

#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Window {

using namespace Detail;

uint32_t DragQueryFile(DropHandle drop, uint32_t index, char* buffer, uint32_t capacity) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.state.drops.find(drop);
    if (it == d.state.drops.end()) {
        return 0;
    }
    const std::vector<std::string>& files = it->second.files;
    if (index == kDropFileCount) {
        return static_cast<uint32_t>(files.size());
    }
    if (index >= files.size()) {
        return 0;
    }
    const std::string& name = files[index];
    if (buffer == nullptr) {
        return static_cast<uint32_t>(name.size());
    }
    if (capacity == 0) {
        return 0;
    }
    size_t copied = std::min<size_t>(name.size(), capacity - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<uint32_t>(copied);
}

bool DragQueryPoint(DropHandle drop, Point* point) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.state.drops.find(drop);
    if (it == d.state.drops.end() || point == nullptr) {
        return false;
    }
    *point = it->second.point;
    return true;
}

void DragFinish(DropHandle drop) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.drops.erase(drop);
}

namespace Harness {

bool InjectDropFiles(WindowHandle window, Point clientPoint, const std::vector<std::string>& files) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    WindowRecord* record = FindWindowLocked(s, window);
    if (record == nullptr || (record->exStyle & ExStyle::kAcceptFiles) == 0 || files.empty()) {
        return false;
    }
    auto handle = reinterpret_cast<DropHandle>(NewHandleValue());
    s.drops[handle] = DropRecord{clientPoint, files};
    QueueLocked(s, *record, true, Msg::kDropFiles, reinterpret_cast<uint64_t>(handle), 0);
    return true;
}

size_t OpenDrops() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.drops.size();
}

} // namespace Harness

} // namespace Platform::Window
