#include "platform/window/Desktop.h"

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Styles.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>
#include <atomic>

namespace Platform::Window::Detail {

Harness::SystemParameterState DesktopState::DefaultParameters() {
    using namespace AccessibilityFlag;
    Harness::SystemParameterState state;
    // Features off, their shortcuts available and active (a fresh Windows installation).
    state.stickyKeys.flags = kAvailable | kHotKeyActive | kConfirmHotKey | kHotKeySound | kIndicator | 0x1C0;
    state.toggleKeys.flags = kAvailable | kHotKeyActive | kConfirmHotKey | kHotKeySound | kIndicator;
    state.filterKeys.flags = kAvailable | kHotKeyActive | kConfirmHotKey | kHotKeySound | kIndicator | 0x40;
    state.filterKeys.waitMilliseconds = 1000;
    state.filterKeys.delayMilliseconds = 500;
    state.filterKeys.repeatMilliseconds = 500;
    state.filterKeys.bounceMilliseconds = 0;
    state.mouseTrails = 0;
    state.screenSaverActive = true;
    return state;
}

Desktop& GetDesktop() {
    static Desktop desktop;
    return desktop;
}

uintptr_t NewHandleValue() {
    static std::atomic<uintptr_t> next{0x10010};
    return next.fetch_add(0x10);
}

uint32_t CurrentThread() {
    return Platform::Os::GetCurrentThreadId();
}

uint32_t TickCount() {
    return Platform::Os::GetTickCount();
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return folded;
}

WindowRecord* FindWindowLocked(DesktopState& s, WindowHandle window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto it = s.windows.find(window);
    return it != s.windows.end() ? &it->second : nullptr;
}

ThreadQueue& QueueLocked(DesktopState& s, uint32_t thread) {
    auto& slot = s.queues[thread];
    if (!slot) {
        slot = std::make_unique<ThreadQueue>();
    }
    return *slot;
}

void QueueLocked(DesktopState& s, const WindowRecord& window, bool input, uint32_t message, uint64_t wParam,
                 int64_t lParam) {
    ThreadQueue& queue = QueueLocked(s, window.thread);
    Message m;
    m.window = window.handle;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = TickCount();
    m.point = s.cursor;
    (input ? queue.input : queue.posted).push_back(m);
    ++queue.generation;
    queue.wake.notify_all();
}

Rect FrameInsets(uint32_t style, uint32_t exStyle, bool hasMenu) {
    int32_t side = 0;
    if ((style & Style::kThickFrame) != 0) {
        side = 8;
    } else if ((style & Style::kDlgFrame) != 0 || (exStyle & ExStyle::kDlgModalFrame) != 0) {
        side = 3;
    } else if ((style & Style::kBorder) != 0) {
        side = 1;
    }
    if ((exStyle & ExStyle::kClientEdge) != 0) {
        side += 2;
    }
    int32_t top = side;
    if ((style & Style::kCaption) == Style::kCaption) {
        top += 23;
    }
    if (hasMenu) {
        top += 20;
    }
    return Rect{side, top, side, side};
}

Point ClientSizeLocked(const WindowRecord& window) {
    if (window.minimized) {
        return Point{0, 0};
    }
    Rect insets = FrameInsets(window.frameStyle, window.frameExStyle, false);
    int32_t width = window.rect.Width() - insets.left - insets.right;
    int32_t height = window.rect.Height() - insets.top - insets.bottom;
    return Point{std::max(0, width), std::max(0, height)};
}

Point ClientOriginLocked(const WindowRecord& window) {
    Rect insets = FrameInsets(window.frameStyle, window.frameExStyle, false);
    return Point{window.rect.left + insets.left, window.rect.top + insets.top};
}

WindowHandle ForegroundLocked(DesktopState& s) {
    WindowRecord* record = FindWindowLocked(s, s.foreground);
    return record != nullptr ? record->handle : nullptr;
}

std::vector<Delivery> ChangeForegroundLocked(DesktopState& s, WindowHandle next, uint32_t activateCode) {
    std::vector<Delivery> out;
    WindowHandle previous = ForegroundLocked(s);
    if (previous == next) {
        s.foreground = next;
        return out;
    }
    s.foreground = next;
    auto allWindows = [&s]() {
        std::vector<const WindowRecord*> list;
        for (const auto& [handle, record] : s.windows) {
            list.push_back(&record);
        }
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->order < b->order; });
        return list;
    };
    if (previous != nullptr) {
        const WindowRecord& old = s.windows.at(previous);
        out.push_back({previous, Msg::kActivate, MakeWParam(Activate::kInactive, old.minimized ? 1 : 0),
                       reinterpret_cast<int64_t>(next)});
        if (next == nullptr) {
            for (const WindowRecord* record : allWindows()) {
                out.push_back({record->handle, Msg::kActivateApp, 0, 0});
            }
        }
    }
    if (next != nullptr) {
        if (previous == nullptr) {
            for (const WindowRecord* record : allWindows()) {
                out.push_back({record->handle, Msg::kActivateApp, 1, 0});
            }
        }
        const WindowRecord& now = s.windows.at(next);
        out.push_back({next, Msg::kActivate, MakeWParam(activateCode, now.minimized ? 1 : 0),
                       reinterpret_cast<int64_t>(previous)});
        RaiseLocked(s, next, true);
    }
    return out;
}

void RaiseLocked(DesktopState& s, WindowHandle window, bool toTop) {
    auto it = std::find(s.zOrder.begin(), s.zOrder.end(), window);
    if (it == s.zOrder.end()) {
        return;
    }
    s.zOrder.erase(it);
    if (toTop) {
        s.zOrder.insert(s.zOrder.begin(), window);
    } else {
        s.zOrder.push_back(window);
    }
}

WindowRecord* WindowAtLocked(DesktopState& s, Point screenPoint) {
    WindowRecord* found = nullptr;
    for (int pass = 0; pass < 2 && found == nullptr; ++pass) {
        bool wantTopmost = pass == 0;
        for (WindowHandle handle : s.zOrder) {
            WindowRecord* record = FindWindowLocked(s, handle);
            if (record == nullptr || !record->visible || record->minimized || record->destroying) {
                continue;
            }
            bool topmost = (record->exStyle & ExStyle::kTopmost) != 0;
            if (topmost == wantTopmost && record->rect.Contains(screenPoint)) {
                found = record;
                break;
            }
        }
    }
    return found;
}

void SendDeliveries(const std::vector<Delivery>& deliveries) {
    for (const Delivery& d : deliveries) {
        SendMessage(d.window, d.message, d.wParam, d.lParam);
    }
}

void QueueDeliveriesAsInputLocked(DesktopState& s, const std::vector<Delivery>& deliveries) {
    for (const Delivery& d : deliveries) {
        if (WindowRecord* record = FindWindowLocked(s, d.window)) {
            QueueLocked(s, *record, true, d.message, d.wParam, d.lParam);
        }
    }
}

uint8_t SpecificKey(uint8_t virtualKey, uint32_t scanCode, bool extended) {
    switch (virtualKey) {
    case Vk::kShift:
        return scanCode == Vk::kScanRightShift ? Vk::kRShift : Vk::kLShift;
    case Vk::kControl:
        return extended ? Vk::kRControl : Vk::kLControl;
    case Vk::kMenu:
        return extended ? Vk::kRMenu : Vk::kLMenu;
    default:
        return virtualKey;
    }
}

namespace {

uint8_t GenericOf(uint8_t specificKey) {
    switch (specificKey) {
    case Vk::kLShift:
    case Vk::kRShift:
        return Vk::kShift;
    case Vk::kLControl:
    case Vk::kRControl:
        return Vk::kControl;
    case Vk::kLMenu:
    case Vk::kRMenu:
        return Vk::kMenu;
    default:
        return 0;
    }
}

} // namespace

void ApplyKeyTransition(std::array<uint8_t, 256>& state, uint8_t specificKey, bool down, bool toggle) {
    auto apply = [&](uint8_t key) {
        bool wasDown = (state[key] & 0x80) != 0;
        if (down) {
            if (toggle && !wasDown) {
                state[key] ^= 0x01;
            }
            state[key] |= 0x80;
        } else {
            state[key] &= static_cast<uint8_t>(~0x80);
        }
    };
    apply(specificKey);
    uint8_t generic = GenericOf(specificKey);
    if (generic != 0) {
        uint8_t left = generic == Vk::kShift ? Vk::kLShift : generic == Vk::kControl ? Vk::kLControl : Vk::kLMenu;
        uint8_t right = static_cast<uint8_t>(left + 1);
        bool anyDown = ((state[left] | state[right]) & 0x80) != 0;
        bool wasDown = (state[generic] & 0x80) != 0;
        if (anyDown && !wasDown && toggle) {
            state[generic] ^= 0x01;
        }
        state[generic] = static_cast<uint8_t>((state[generic] & 0x01) | (anyDown ? 0x80 : 0));
    }
}

uint32_t MouseKeyFlagsLocked(const DesktopState& s) {
    uint32_t flags = 0;
    auto down = [&s](uint8_t key) { return (s.asyncKeys[key] & 0x80) != 0; };
    if (down(Vk::kLButton)) {
        flags |= MouseKey::kLButton;
    }
    if (down(Vk::kRButton)) {
        flags |= MouseKey::kRButton;
    }
    if (down(Vk::kShift)) {
        flags |= MouseKey::kShift;
    }
    if (down(Vk::kControl)) {
        flags |= MouseKey::kControl;
    }
    if (down(Vk::kMButton)) {
        flags |= MouseKey::kMButton;
    }
    if (down(Vk::kXButton1)) {
        flags |= MouseKey::kXButton1;
    }
    if (down(Vk::kXButton2)) {
        flags |= MouseKey::kXButton2;
    }
    return flags;
}

} // namespace Platform::Window::Detail
