#include "platform/window/WindowHarness.h"

#include "platform/window/Desktop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace Platform::Window::Harness {

using namespace Detail;

void Reset() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state = DesktopState{};
}

void SetScreenSize(int32_t width, int32_t height) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    s.screenWidth = std::max(1, width);
    s.screenHeight = std::max(1, height);
    if (s.clip) {
        Rect clip = *s.clip;
        clip.right = std::min(clip.right, s.screenWidth);
        clip.bottom = std::min(clip.bottom, s.screenHeight);
        clip.left = std::min(clip.left, clip.right);
        clip.top = std::min(clip.top, clip.bottom);
        s.clip = clip;
    }
    s.cursor = ClampCursorLocked(s, s.cursor);
}

void SetProgramModuleAvailable(bool available) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.programModuleAvailable = available;
}

void FailNextClassRegistrations(int32_t count) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.failClassRegistrations = std::max(0, count);
}

void FailNextWindowCreations(int32_t count) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.failWindowCreations = std::max(0, count);
}

std::vector<WindowHandle> Windows() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    std::vector<const WindowRecord*> records;
    for (const auto& [handle, record] : d.state.windows) {
        records.push_back(&record);
    }
    std::sort(records.begin(), records.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::vector<WindowHandle> out;
    for (const WindowRecord* record : records) {
        out.push_back(record->handle);
    }
    return out;
}

std::optional<WindowInfo> GetWindowInfo(WindowHandle window) {
    std::optional<WindowInfo> info;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        WindowRecord* record = FindWindowLocked(d.state, window);
        if (record == nullptr) {
            return std::nullopt;
        }
        info.emplace();
        info->handle = record->handle;
        info->className = record->className;
        info->title = record->title;
        info->style = record->style;
        info->exStyle = record->exStyle;
        info->visible = record->visible;
        info->minimized = record->minimized;
        info->maximized = record->maximized;
        info->parent = record->parent;
        info->threadId = record->thread;
        info->userData = record->userData;
        info->smallIcon = record->smallIcon;
        info->bigIcon = record->bigIcon;
    }
    GetWindowRect(window, &info->windowRect);
    GetClientRect(window, &info->clientRect);
    return info;
}

std::vector<ClassInfo> Classes() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    std::vector<ClassInfo> out;
    for (const ClassRecord& c : d.state.classes) {
        out.push_back({c.atom, c.name, c.style, c.procedure, c.instance, c.icon, c.cursor, c.background});
    }
    return out;
}

int32_t IconResourceId(IconHandle icon) {
    uintptr_t value = reinterpret_cast<uintptr_t>(icon);
    if (value <= kIconBase || value - kIconBase > 0xFFFF) {
        return 0;
    }
    return static_cast<int32_t>(value - kIconBase);
}

int32_t StockBrushIndex(BrushHandle brush) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value < kBrushBase || value - kBrushBase > static_cast<uintptr_t>(StockBrush::kNull)) {
        return -1;
    }
    return static_cast<int32_t>(value - kBrushBase);
}

std::vector<DefaultProcessingRecord> DefaultProcessingLog() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return std::vector<DefaultProcessingRecord>(d.state.defaultLog.begin(), d.state.defaultLog.end());
}

void ClearDefaultProcessingLog() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.defaultLog.clear();
}

std::vector<Message> PendingMessages(uint32_t threadId) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    ThreadQueue& queue = QueueLocked(d.state, threadId);
    std::vector<Message> out(queue.posted.begin(), queue.posted.end());
    out.insert(out.end(), queue.input.begin(), queue.input.end());
    if (queue.quitPending) {
        Message quit;
        quit.message = Msg::kQuit;
        quit.wParam = static_cast<uint64_t>(static_cast<int64_t>(queue.quitCode));
        out.push_back(quit);
    }
    return out;
}

bool InjectActivate(WindowHandle window, bool active) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    WindowRecord* record = FindWindowLocked(s, window);
    if (record == nullptr || record->destroying) {
        return false;
    }
    WindowHandle foreground = ForegroundLocked(s);
    if (active ? foreground == window : foreground != window) {
        return false;
    }
    std::vector<Delivery> deliveries =
        ChangeForegroundLocked(s, active ? window : nullptr, active ? Activate::kActive : Activate::kInactive);
    QueueDeliveriesAsInputLocked(s, deliveries);
    return true;
}

bool InjectClose(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr) {
        return false;
    }
    QueueLocked(d.state, *record, true, Msg::kClose, 0, 0);
    return true;
}

bool InjectSizeMove(WindowHandle window, const Rect& windowRect) {
    if (GetWindowThreadProcessId(window, nullptr) != CurrentThread()) {
        return false;
    }
    SendMessage(window, Msg::kEnterSizeMove, 0, 0);
    SetWindowPos(window, nullptr, windowRect.left, windowRect.top, windowRect.Width(), windowRect.Height(),
                 Placement::kNoZOrder | Placement::kNoActivate);
    SendMessage(window, Msg::kPaint, 0, 0);
    SendMessage(window, Msg::kExitSizeMove, 0, 0);
    return true;
}

void InjectSettingChange() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    for (auto& [handle, record] : s.windows) {
        if (!record.destroying) {
            QueueLocked(s, record, true, Msg::kWinIniChange, 0, 0);
        }
    }
}

} // namespace Platform::Window::Harness
