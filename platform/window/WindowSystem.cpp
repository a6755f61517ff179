#include "platform/window/WindowSystem.h"

#include "platform/window/Cursor.h"
#include "platform/window/Desktop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"

#include <algorithm>
#include <unistd.h>

namespace Platform::Window {

using namespace Detail;

namespace {

// Position and share of the screen that an overlapped window gets when the system places it.
constexpr int32_t kDefaultPosition = 26;

constexpr int32_t kMinimizedPosition = -32000;
constexpr int32_t kMinimizedWidth = 160;
constexpr int32_t kMinimizedHeight = 28;

InstanceHandle ProgramInstance() {
    return reinterpret_cast<InstanceHandle>(kProgramInstanceValue);
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return FoldCase(a) == FoldCase(b);
}

bool TakesTrackingLimits(uint32_t style) {
    return (style & Style::kThickFrame) != 0 || (style & (Style::kPopup | Style::kChild)) == 0;
}

MinMaxInfo DefaultMinMaxInfoLocked(const DesktopState& s, uint32_t style, uint32_t exStyle) {
    Rect insets = FrameInsets(style, exStyle, false);
    MinMaxInfo info;
    info.maxSize = Point{s.screenWidth + insets.left + insets.right, s.screenHeight + insets.top + insets.bottom};
    info.maxPosition = Point{-insets.left, -insets.left};
    info.minTrackSize = Point{136, 39};
    info.maxTrackSize = Point{s.screenWidth + 20, s.screenHeight + 20};
    return info;
}

// Asks the window for its tracking limits and applies them to a size.
Point LimitedSize(WindowHandle window, Point size) {
    MinMaxInfo info;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        WindowRecord* record = FindWindowLocked(d.state, window);
        if (record == nullptr || !TakesTrackingLimits(record->style)) {
            return size;
        }
        info = DefaultMinMaxInfoLocked(d.state, record->style, record->exStyle);
    }
    SendMessage(window, Msg::kGetMinMaxInfo, 0, reinterpret_cast<int64_t>(&info));
    size.x = std::clamp(size.x, std::min(info.minTrackSize.x, info.maxTrackSize.x), info.maxTrackSize.x);
    size.y = std::clamp(size.y, std::min(info.minTrackSize.y, info.maxTrackSize.y), info.maxTrackSize.y);
    return size;
}

void SetStyleBitLocked(WindowRecord& record, uint32_t bit, bool on) {
    record.style = on ? (record.style | bit) : (record.style & ~bit);
}

Rect ReportedRect(const WindowRecord& record) {
    if (record.minimized) {
        return Rect{kMinimizedPosition, kMinimizedPosition, kMinimizedPosition + kMinimizedWidth,
                    kMinimizedPosition + kMinimizedHeight};
    }
    return record.rect;
}

void RecordDefaultLocked(DesktopState& s, WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    s.defaultLog.push_back({window, message, wParam, lParam});
    while (s.defaultLog.size() > kDefaultLogLimit) {
        s.defaultLog.pop_front();
    }
}

int32_t HitTestLocked(DesktopState& s, const WindowRecord& record, Point point) {
    if (record.minimized || !record.rect.Contains(point)) {
        return HitTest::kNowhere;
    }
    Point origin = ClientOriginLocked(record);
    Point size = ClientSizeLocked(record);
    Rect client{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
    if (client.Contains(point)) {
        return HitTest::kClient;
    }
    if ((record.frameStyle & Style::kCaption) == Style::kCaption && point.y < origin.y && point.x >= origin.x &&
        point.x < client.right) {
        return HitTest::kCaption;
    }
    return HitTest::kBorder;
}

} // namespace

InstanceHandle GetModuleHandle(const char16_t* moduleName) {
    if (moduleName != nullptr) {
        return nullptr;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.programModuleAvailable ? ProgramInstance() : nullptr;
}

IconHandle LoadIcon(InstanceHandle instance, int32_t resourceId) {
    if (instance != ProgramInstance() || resourceId != kProgramIconId) {
        return nullptr;
    }
    return reinterpret_cast<IconHandle>(kIconBase + static_cast<uintptr_t>(resourceId));
}

BrushHandle GetStockBrush(int32_t index) {
    if (index < StockBrush::kWhite || index > StockBrush::kNull) {
        return nullptr;
    }
    return reinterpret_cast<BrushHandle>(kBrushBase + static_cast<uintptr_t>(index));
}

Atom RegisterClass(const WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.className[0] == u'\0' || windowClass.procedure == nullptr) {
        return 0;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (s.failClassRegistrations > 0) {
        --s.failClassRegistrations;
        return 0;
    }
    for (const ClassRecord& existing : s.classes) {
        if (SameName(existing.name, windowClass.className)) {
            return 0;
        }
    }
    ClassRecord record;
    record.atom = s.nextAtom++;
    record.name = windowClass.className;
    record.style = windowClass.style;
    record.procedure = windowClass.procedure;
    record.instance = windowClass.instance;
    record.icon = windowClass.icon;
    record.smallIcon = windowClass.smallIcon;
    record.cursor = windowClass.cursor;
    record.background = windowClass.background;
    s.classes.push_back(record);
    return record.atom;
}

bool UnregisterClass(const char16_t* className, InstanceHandle instance) {
    if (className == nullptr) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    auto it = std::find_if(s.classes.begin(), s.classes.end(),
                           [&](const ClassRecord& c) { return SameName(c.name, className); });
    if (it == s.classes.end()) {
        return false;
    }
    for (const auto& [handle, window] : s.windows) {
        if (SameName(window.className, it->name)) {
            return false;
        }
    }
    s.classes.erase(it);
    return true;
}

WindowHandle CreateWindowEx(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style,
                            int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent, void* menu,
                            InstanceHandle instance, void* createParams) {
    if (className == nullptr) {
        return nullptr;
    }
    WindowHandle handle = nullptr;
    bool showAfterCreate = (style & Style::kVisible) != 0;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        if (s.failWindowCreations > 0) {
            --s.failWindowCreations;
            return nullptr;
        }
        auto cls = std::find_if(s.classes.begin(), s.classes.end(),
                                [&](const ClassRecord& c) { return SameName(c.name, className); });
        if (cls == s.classes.end()) {
            return nullptr;
        }
        if (parent != nullptr && FindWindowLocked(s, parent) == nullptr) {
            return nullptr;
        }
        style &= ~Style::kVisible;
        bool overlapped = (style & (Style::kPopup | Style::kChild)) == 0;
        if (overlapped) {
            style |= Style::kCaption | Style::kClipSiblings;
        }
        if (x == kUseDefault) {
            x = overlapped ? kDefaultPosition : 0;
            y = overlapped ? kDefaultPosition : 0;
        }
        if (width == kUseDefault) {
            width = overlapped ? s.screenWidth * 3 / 4 : 0;
            height = overlapped ? s.screenHeight * 3 / 4 : 0;
        }
        WindowRecord record;
        handle = reinterpret_cast<WindowHandle>(NewHandleValue());
        record.handle = handle;
        record.order = s.nextOrder++;
        record.className = cls->name;
        record.procedure = cls->procedure;
        record.classCursor = cls->cursor;
        record.instance = instance;
        record.title = title != nullptr ? title : u"";
        record.style = style;
        record.exStyle = exStyle;
        record.frameStyle = style;
        record.frameExStyle = exStyle;
        record.rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
        record.restoreRect = record.rect;
        record.parent = parent;
        record.thread = CurrentThread();
        s.windows.emplace(handle, record);
        s.zOrder.insert(s.zOrder.begin(), handle);
    }

    // The tracking limits apply to the first size too.
    Point size = LimitedSize(handle, Point{std::max(0, width), std::max(0, height)});
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        if (WindowRecord* record = FindWindowLocked(d.state, handle)) {
            record->rect.right = record->rect.left + size.x;
            record->rect.bottom = record->rect.top + size.y;
            record->restoreRect = record->rect;
        }
    }

    CreateStruct create;
    create.createParams = createParams;
    create.instance = instance;
    create.menu = menu;
    create.parent = parent;
    create.cx = size.x;
    create.cy = size.y;
    create.x = x;
    create.y = y;
    create.style = static_cast<int32_t>(style);
    create.name = title;
    create.className = className;
    create.exStyle = exStyle;

    if (SendMessage(handle, Msg::kNcCreate, 0, reinterpret_cast<int64_t>(&create)) == 0) {
        SendMessage(handle, Msg::kNcDestroy, 0, 0);
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        d.state.windows.erase(handle);
        d.state.zOrder.erase(std::remove(d.state.zOrder.begin(), d.state.zOrder.end(), handle), d.state.zOrder.end());
        return nullptr;
    }
    if (SendMessage(handle, Msg::kCreate, 0, reinterpret_cast<int64_t>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (showAfterCreate) {
        ShowWindow(handle, Show::kShow);
    }
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    std::vector<Delivery> deliveries;
    std::vector<WindowHandle> owned;
    bool captureLost = false;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        WindowRecord* record = FindWindowLocked(s, window);
        if (record == nullptr || record->thread != CurrentThread() || record->destroying) {
            return false;
        }
        record->destroying = true;
        record->visible = false;
        SetStyleBitLocked(*record, Style::kVisible, false);
        if (ForegroundLocked(s) == window) {
            deliveries = ChangeForegroundLocked(s, nullptr, Activate::kInactive);
        }
        if (s.capture == window) {
            s.capture = nullptr;
            captureLost = true;
        }
        std::vector<const WindowRecord*> children;
        for (const auto& [handle, other] : s.windows) {
            if (other.parent == window && other.thread == record->thread) {
                children.push_back(&other);
            }
        }
        std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->order < b->order; });
        for (const WindowRecord* child : children) {
            owned.push_back(child->handle);
        }
    }
    SendDeliveries(deliveries);
    if (captureLost) {
        SendMessage(window, Msg::kCaptureChanged, 0, 0);
    }
    for (WindowHandle child : owned) {
        DestroyWindow(child);
    }
    SendMessage(window, Msg::kDestroy, 0, 0);
    SendMessage(window, Msg::kNcDestroy, 0, 0);

    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    s.windows.erase(window);
    s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), window), s.zOrder.end());
    for (auto& [thread, queue] : s.queues) {
        auto forWindow = [window](const Message& m) { return m.window == window; };
        queue->posted.erase(std::remove_if(queue->posted.begin(), queue->posted.end(), forWindow), queue->posted.end());
        queue->input.erase(std::remove_if(queue->input.begin(), queue->input.end(), forWindow), queue->input.end());
    }
    s.touchWindows.erase(std::remove_if(s.touchWindows.begin(), s.touchWindows.end(),
                                        [window](const auto& r) { return r.window == window; }),
                         s.touchWindows.end());
    s.sessionWindows.erase(std::remove_if(s.sessionWindows.begin(), s.sessionWindows.end(),
                                          [window](const auto& r) { return r.window == window; }),
                           s.sessionWindows.end());
    if (s.foreground == window) {
        s.foreground = nullptr;
    }
    return true;
}

bool IsWindow(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return FindWindowLocked(d.state, window) != nullptr;
}

bool IsWindowVisible(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    return record != nullptr && record->visible;
}

bool IsIconic(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    return record != nullptr && record->minimized;
}

uint32_t GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr) {
        return 0;
    }
    if (processId != nullptr) {
        *processId = static_cast<uint32_t>(::getpid());
    }
    return record->thread;
}

bool ShowWindow(WindowHandle window, int32_t command) {
    enum class Activation { Keep, Activate, Deactivate };
    Activation activation = Activation::Keep;
    std::vector<Delivery> deliveries;
    bool sizeMessage = false;
    uint32_t sizeKind = SizeKind::kRestored;
    Point clientSize;
    bool wasVisible = false;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        WindowRecord* record = FindWindowLocked(s, window);
        if (record == nullptr || record->destroying) {
            return false;
        }
        wasVisible = record->visible;
        auto restore = [&]() {
            if (record->minimized || record->maximized) {
                if (record->maximized) {
                    record->rect = record->restoreRect;
                }
                record->minimized = false;
                record->maximized = false;
                sizeMessage = true;
                sizeKind = SizeKind::kRestored;
            }
        };
        auto minimize = [&]() {
            if (!record->minimized) {
                record->minimized = true;
                sizeMessage = true;
                sizeKind = SizeKind::kMinimized;
            }
        };
        bool isForeground = ForegroundLocked(s) == window;
        switch (command) {
        case Show::kHide:
            record->visible = false;
            if (isForeground) {
                activation = Activation::Deactivate;
            }
            break;
        case Show::kShowNormal:
        case Show::kRestore:
        case Show::kShowDefault:
            record->visible = true;
            restore();
            activation = Activation::Activate;
            break;
        case Show::kShow:
            record->visible = true;
            activation = Activation::Activate;
            break;
        case Show::kShowNoActivate:
            record->visible = true;
            restore();
            break;
        case Show::kShowNA:
            record->visible = true;
            break;
        case Show::kShowMaximized:
            record->visible = true;
            if (!record->maximized) {
                if (!record->minimized) {
                    record->restoreRect = record->rect;
                }
                Rect insets = FrameInsets(record->frameStyle, record->frameExStyle, false);
                record->rect =
                    Rect{-insets.left, -insets.bottom, s.screenWidth + insets.right, s.screenHeight + insets.bottom};
                record->minimized = false;
                record->maximized = true;
                sizeMessage = true;
                sizeKind = SizeKind::kMaximized;
            }
            activation = Activation::Activate;
            break;
        case Show::kShowMinimized:
            record->visible = true;
            minimize();
            activation = Activation::Activate;
            break;
        case Show::kMinimize:
            record->visible = true;
            minimize();
            if (isForeground) {
                activation = Activation::Deactivate;
            }
            break;
        case Show::kShowMinNoActive:
        case Show::kForceMinimize:
            record->visible = true;
            minimize();
            break;
        default:
            return wasVisible;
        }
        SetStyleBitLocked(*record, Style::kVisible, record->visible);
        SetStyleBitLocked(*record, Style::kMinimize, record->minimized);
        SetStyleBitLocked(*record, Style::kMaximize, record->maximized);
        clientSize = ClientSizeLocked(*record);
        if (activation == Activation::Activate) {
            deliveries = ChangeForegroundLocked(s, window, Activate::kActive);
        } else if (activation == Activation::Deactivate) {
            deliveries = ChangeForegroundLocked(s, nullptr, Activate::kInactive);
        }
    }
    if (sizeMessage) {
        SendMessage(window, Msg::kSize, sizeKind, MakeLParam(clientSize.x, clientSize.y));
    }
    SendDeliveries(deliveries);
    return wasVisible;
}

bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags) {
    bool resize = (flags & Placement::kNoSize) == 0;
    Point size{std::max(0, width), std::max(0, height)};
    if (resize) {
        if (!IsWindow(window)) {
            return false;
        }
        size = LimitedSize(window, size);
    }
    std::vector<Delivery> deliveries;
    bool sizeMessage = false;
    uint32_t sizeKind = SizeKind::kRestored;
    Point clientSize;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        WindowRecord* record = FindWindowLocked(s, window);
        if (record == nullptr || record->destroying) {
            return false;
        }
        Point before = ClientSizeLocked(*record);
        if ((flags & Placement::kFrameChanged) != 0) {
            record->frameStyle = record->style;
            record->frameExStyle = record->exStyle;
        }
        Rect rect = record->rect;
        if ((flags & Placement::kNoMove) == 0) {
            rect = Rect{x, y, x + rect.Width(), y + rect.Height()};
        }
        if (resize) {
            rect.right = rect.left + size.x;
            rect.bottom = rect.top + size.y;
        }
        record->rect = rect;
        if ((flags & Placement::kNoZOrder) == 0) {
            intptr_t order = reinterpret_cast<intptr_t>(insertAfter);
            if (order == InsertAfter::kTopmost) {
                record->exStyle |= ExStyle::kTopmost;
                RaiseLocked(s, window, true);
            } else if (order == InsertAfter::kNoTopmost) {
                record->exStyle &= ~ExStyle::kTopmost;
            } else if (order == InsertAfter::kTop) {
                RaiseLocked(s, window, true);
            } else if (order == InsertAfter::kBottom) {
                RaiseLocked(s, window, false);
            }
        }
        if ((flags & Placement::kShowWindow) != 0) {
            record->visible = true;
        } else if ((flags & Placement::kHideWindow) != 0) {
            record->visible = false;
        }
        SetStyleBitLocked(*record, Style::kVisible, record->visible);
        clientSize = ClientSizeLocked(*record);
        if (!record->minimized && (clientSize.x != before.x || clientSize.y != before.y)) {
            sizeMessage = true;
            sizeKind = record->maximized ? SizeKind::kMaximized : SizeKind::kRestored;
        }
        if (!record->visible && ForegroundLocked(s) == window) {
            deliveries = ChangeForegroundLocked(s, nullptr, Activate::kInactive);
        } else if (record->visible && (flags & Placement::kNoActivate) == 0) {
            deliveries = ChangeForegroundLocked(s, window, Activate::kActive);
        }
    }
    if (sizeMessage) {
        SendMessage(window, Msg::kSize, sizeKind, MakeLParam(clientSize.x, clientSize.y));
    }
    SendDeliveries(deliveries);
    return true;
}

bool GetWindowRect(WindowHandle window, Rect* rect) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr || rect == nullptr) {
        return false;
    }
    *rect = ReportedRect(*record);
    return true;
}

bool GetClientRect(WindowHandle window, Rect* rect) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr || rect == nullptr) {
        return false;
    }
    Point size = ClientSizeLocked(*record);
    *rect = Rect{0, 0, size.x, size.y};
    return true;
}

bool ClientToScreen(WindowHandle window, Point* point) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr || point == nullptr) {
        return false;
    }
    Point origin = ClientOriginLocked(*record);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool ScreenToClient(WindowHandle window, Point* point) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr || point == nullptr) {
        return false;
    }
    Point origin = ClientOriginLocked(*record);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool AdjustWindowRectEx(Rect* rect, uint32_t style, bool hasMenu, uint32_t exStyle) {
    if (rect == nullptr) {
        return false;
    }
    Rect insets = FrameInsets(style, exStyle, hasMenu);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return true;
}

int64_t GetWindowLongPtr(WindowHandle window, int32_t index) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
    case WindowLong::kStyle:
        return static_cast<int64_t>(record->style);
    case WindowLong::kExStyle:
        return static_cast<int64_t>(record->exStyle);
    case WindowLong::kUserData:
        return record->userData;
    default:
        return 0;
    }
}

int64_t SetWindowLongPtr(WindowHandle window, int32_t index, int64_t value) {
    std::vector<Delivery> deliveries;
    int64_t previous = 0;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        WindowRecord* record = FindWindowLocked(d.state, window);
        if (record == nullptr) {
            return 0;
        }
        switch (index) {
        case WindowLong::kStyle:
            previous = static_cast<int64_t>(record->style);
            record->style = static_cast<uint32_t>(value);
            record->visible = (record->style & Style::kVisible) != 0;
            if (!record->visible && ForegroundLocked(d.state) == window) {
                deliveries = ChangeForegroundLocked(d.state, nullptr, Activate::kInactive);
            }
            break;
        case WindowLong::kExStyle:
            previous = static_cast<int64_t>(record->exStyle);
            record->exStyle = static_cast<uint32_t>(value);
            break;
        case WindowLong::kUserData:
            previous = record->userData;
            record->userData = value;
            break;
        default:
            return 0;
        }
    }
    SendDeliveries(deliveries);
    return previous;
}

bool SetWindowText(WindowHandle window, const char16_t* text) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr) {
        return false;
    }
    record->title = text != nullptr ? text : u"";
    return true;
}

std::u16string GetWindowText(WindowHandle window) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    return record != nullptr ? record->title : std::u16string();
}

WindowHandle FindWindow(const char16_t* className, const char16_t* title) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    const WindowRecord* found = nullptr;
    for (const auto& [handle, record] : d.state.windows) {
        if (record.destroying) {
            continue;
        }
        if (className != nullptr && !SameName(record.className, className)) {
            continue;
        }
        if (title != nullptr && record.title != title) {
            continue;
        }
        if (found == nullptr || record.order < found->order) {
            found = &record;
        }
    }
    return found != nullptr ? found->handle : nullptr;
}

WindowHandle GetForegroundWindow() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return ForegroundLocked(d.state);
}

WindowHandle GetActiveWindow() {
    return GetForegroundWindow();
}

bool SetForegroundWindow(WindowHandle window) {
    std::vector<Delivery> deliveries;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        WindowRecord* record = FindWindowLocked(d.state, window);
        if (record == nullptr || record->destroying) {
            return false;
        }
        deliveries = ChangeForegroundLocked(d.state, window, Activate::kActive);
    }
    SendDeliveries(deliveries);
    return true;
}

int32_t GetSystemMetrics(int32_t index) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    const DesktopState& s = d.state;
    switch (index) {
    case Metric::kScreenWidth:
    case Metric::kVirtualScreenWidth:
        return s.screenWidth;
    case Metric::kScreenHeight:
    case Metric::kVirtualScreenHeight:
        return s.screenHeight;
    case Metric::kVirtualScreenX:
    case Metric::kVirtualScreenY:
        return 0;
    case Metric::kMonitorCount:
        return 1;
    case Metric::kCaptionHeight:
        return 23;
    case Metric::kFixedFrameWidth:
    case Metric::kFixedFrameHeight:
        return 3;
    case Metric::kSizeFrameWidth:
    case Metric::kSizeFrameHeight:
        return 4;
    case Metric::kPaddedBorderWidth:
        return 4;
    case Metric::kMinTrackWidth:
        return 136;
    case Metric::kMinTrackHeight:
        return 39;
    case Metric::kMaxTrackWidth:
        return s.screenWidth + 20;
    case Metric::kMaxTrackHeight:
        return s.screenHeight + 20;
    default:
        return 0;
    }
}

int64_t DefWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    CursorHandle classCursor = nullptr;
    int32_t hit = HitTest::kNowhere;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        RecordDefaultLocked(s, window, message, wParam, lParam);
        WindowRecord* record = FindWindowLocked(s, window);
        if (record == nullptr) {
            return 0;
        }
        switch (message) {
        case Msg::kNcCreate:
            return 1;
        case Msg::kNcHitTest:
            return HitTestLocked(s, *record, Point{SignedLowWord(lParam), SignedHighWord(lParam)});
        case Msg::kSetIcon: {
            IconHandle icon = reinterpret_cast<IconHandle>(lParam);
            IconHandle& slot = wParam == IconKind::kSmall ? record->smallIcon : record->bigIcon;
            IconHandle previous = slot;
            slot = icon;
            return reinterpret_cast<int64_t>(previous);
        }
        case Msg::kGetIcon:
            return reinterpret_cast<int64_t>(wParam == IconKind::kSmall ? record->smallIcon : record->bigIcon);
        case Msg::kSetCursor:
            classCursor = record->classCursor;
            hit = static_cast<int32_t>(static_cast<int16_t>(LowWord(static_cast<uint64_t>(lParam))));
            break;
        default:
            break;
        }
    }
    switch (message) {
    case Msg::kClose:
        DestroyWindow(window);
        return 0;
    case Msg::kSetCursor:
        SetCursor(hit == HitTest::kClient ? classCursor : LoadCursor(nullptr, SystemCursor::kArrow));
        return 0;
    case Msg::kSysCommand:
        switch (wParam & 0xFFF0u) {
        case SysCommand::kClose:
            SendMessage(window, Msg::kClose, 0, 0);
            break;
        case SysCommand::kMinimize:
            ShowWindow(window, Show::kMinimize);
            break;
        case SysCommand::kMaximize:
            ShowWindow(window, Show::kShowMaximized);
            break;
        case SysCommand::kRestore:
            ShowWindow(window, Show::kRestore);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace Platform::Window
