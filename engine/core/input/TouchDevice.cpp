#include "engine/core/input/TouchDevice.h"

#include "platform/window/Library.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

#include <map>

namespace Vantor {

namespace {

namespace TouchFlag = Platform::Window::TouchFlag;

constexpr int32_t kHundredthsPerPixel = 100;

template <typename Function> Function Resolve(Platform::Window::ModuleHandle library, const char* name) {
    return reinterpret_cast<Function>(Platform::Window::GetProcAddress(library, name));
}

struct Position {
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace

const TouchState& TouchDeviceBase::ZeroState() {
    static const TouchState zero{};
    return zero;
}

const TouchEvent& TouchDeviceBase::ZeroEvent() {
    static const TouchEvent zero{};
    return zero;
}

TouchDevice::~TouchDevice() = default;

void TouchDevice::ReleaseLibrary() {
    if (m_library != nullptr) {
        Platform::Window::FreeLibrary(m_library);
    }
    m_library = nullptr;
    m_register = nullptr;
    m_unregister = nullptr;
    m_getInfo = nullptr;
    m_close = nullptr;
}

int32_t TouchDevice::Initialize(int32_t reserved) {
    m_library = Platform::Window::LoadLibrary(u"user32.dll");
    if (m_library != nullptr) {
        m_register = Resolve<Platform::Window::RegisterTouchWindowFunction>(m_library, "RegisterTouchWindow");
        m_unregister = Resolve<Platform::Window::UnregisterTouchWindowFunction>(m_library, "UnregisterTouchWindow");
        m_getInfo = Resolve<Platform::Window::GetTouchInputInfoFunction>(m_library, "GetTouchInputInfo");
        m_close = Resolve<Platform::Window::CloseTouchInputHandleFunction>(m_library, "CloseTouchInputHandle");
    }
    if (m_library == nullptr || m_register == nullptr || m_unregister == nullptr || m_getInfo == nullptr ||
        m_close == nullptr) {
        ReleaseLibrary();
        return InputResult::kFacilityMissing;
    }
    const InputWindows& table = GetInputWindows();
    for (int32_t i = 0; i < kMaxInputWindows; ++i) {
        Platform::Window::WindowHandle window = table.Get(i);
        if (window == nullptr) {
            continue;
        }
        m_windows[window] = &m_windowStates[static_cast<size_t>(i)];
        if (m_register(window, Platform::Window::TouchWindowFlag::kWantPalm) == 0) {
            // Undo the registrations made so far so that no window stays registered for a device
            // that is about to be deleted.
            for (int32_t j = 0; j < i; ++j) {
                if (table.Get(j) != nullptr) {
                    m_unregister(table.Get(j));
                }
            }
            m_windows.clear();
            ReleaseLibrary();
            return InputResult::kFailed;
        }
    }
    m_count = static_cast<int32_t>(m_windows.size());
    m_initialized = 1;
    return InputResult::kOk;
}

void TouchDevice::Terminate() {
    if (m_unregister != nullptr) {
        const InputWindows& table = GetInputWindows();
        for (int32_t i = 0; i < kMaxInputWindows; ++i) {
            if (table.Get(i) != nullptr) {
                m_unregister(table.Get(i));
            }
        }
    }
    ReleaseLibrary();
    m_windows.clear();
    m_count = 0;
    m_initialized = 0;
}

int32_t TouchDevice::OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                               int64_t lParam) {
    if (message != Platform::Window::Msg::kTouch || m_getInfo == nullptr || m_close == nullptr) {
        return 0;
    }
    auto it = m_windows.find(window);
    if (it == m_windows.end()) {
        return 0;
    }
    uint32_t count = Platform::Window::LowWord(wParam);
    if (count > static_cast<uint32_t>(kMaxTouchContacts)) {
        count = kMaxTouchContacts;
    }
    auto handle = reinterpret_cast<Platform::Window::TouchInputHandle>(lParam);
    std::array<Platform::Window::TouchInput, kMaxTouchContacts> inputs{};
    if (count > 0 && m_getInfo(handle, count, inputs.data(), sizeof(Platform::Window::TouchInput)) != 0) {
        for (uint32_t i = 0; i < count; ++i) {
            Platform::Window::TouchInput input = inputs[i];
            Platform::Window::Point point{input.x / kHundredthsPerPixel, input.y / kHundredthsPerPixel};
            Platform::Window::ScreenToClient(window, &point);
            input.x = point.x;
            input.y = point.y;
            it->second->queue.push_back(input);
        }
    }
    m_close(handle);
    return 0;
}

int32_t TouchDevice::Update(float deltaSeconds) {
    for (WindowState& state : m_windowStates) {
        UpdateWindow(state);
    }
    return 0;
}

void TouchDevice::UpdateWindow(WindowState& state) {
    state.previous = state.contacts;
    state.contacts = TouchState{};
    state.events.clear();

    std::map<int32_t, Position> lastPosition;
    for (int32_t i = 0; i < state.previous.count; ++i) {
        const TouchContact& contact = state.previous.contacts[static_cast<size_t>(i)];
        lastPosition.emplace(contact.id, Position{contact.x, contact.y});
    }

    std::map<uint32_t, std::vector<const Platform::Window::TouchInput*>> active;
    for (const Platform::Window::TouchInput& input : state.queue) {
        const int32_t id = static_cast<int32_t>(input.id);
        if ((input.flags & TouchFlag::kUp) != 0) {
            active.erase(input.id);
        } else {
            active[input.id].push_back(&input);
        }

        TouchEvent event;
        event.id = id;
        event.x = input.x;
        event.y = input.y;
        auto last = lastPosition.find(id);
        if (last != lastPosition.end()) {
            event.dx = input.x - last->second.x;
            event.dy = input.y - last->second.y;
        }
        lastPosition[id] = Position{input.x, input.y};

        if ((input.flags & TouchFlag::kDown) != 0) {
            event.kind = TouchEventKind::kDown;
        } else if ((input.flags & TouchFlag::kUp) != 0) {
            event.kind = TouchEventKind::kUp;
        } else if ((input.flags & TouchFlag::kMove) != 0) {
            event.kind = TouchEventKind::kMove;
        } else {
            continue;
        }
        state.events.push_back(event);
    }

    for (const auto& entry : active) {
        if (state.contacts.count >= kMaxTouchContacts) {
            break;
        }
        TouchContact& contact = state.contacts.contacts[static_cast<size_t>(state.contacts.count++)];
        contact.id = static_cast<int32_t>(entry.first);
        contact.reserved = 0;
        contact.x = 0;
        contact.y = 0;
        for (int32_t i = 0; i < state.previous.count; ++i) {
            const TouchContact& before = state.previous.contacts[static_cast<size_t>(i)];
            if (before.id == contact.id) {
                contact.x = before.x;
                contact.y = before.y;
                break;
            }
        }
        contact.dx = 0;
        contact.dy = 0;
        for (const Platform::Window::TouchInput* input : entry.second) {
            if ((input->flags & TouchFlag::kDown) != 0) {
                contact.dx = 0;
                contact.dy = 0;
            } else {
                contact.dx += input->x - contact.x;
                contact.dy += input->y - contact.y;
            }
            contact.x = input->x;
            contact.y = input->y;
        }
    }
    state.queue.clear();
}

const TouchState* TouchDevice::GetTouchState(int32_t windowIndex) const {
    if (windowIndex < 0 || windowIndex >= m_count || windowIndex >= kMaxInputWindows) {
        return &ZeroState();
    }
    return &m_windowStates[static_cast<size_t>(windowIndex)].contacts;
}

int32_t TouchDevice::GetTouchEventCount(int32_t windowIndex) const {
    if (windowIndex < 0 || windowIndex >= m_count || windowIndex >= kMaxInputWindows) {
        return 0;
    }
    return static_cast<int32_t>(m_windowStates[static_cast<size_t>(windowIndex)].events.size());
}

const TouchEvent* TouchDevice::GetTouchEvent(int32_t windowIndex, int32_t eventIndex) const {
    if (windowIndex < 0 || windowIndex >= m_count || windowIndex >= kMaxInputWindows) {
        return &ZeroEvent();
    }
    const auto& events = m_windowStates[static_cast<size_t>(windowIndex)].events;
    if (eventIndex < 0 || static_cast<size_t>(eventIndex) >= events.size()) {
        return &ZeroEvent();
    }
    return &events[static_cast<size_t>(eventIndex)];
}

} // namespace Vantor
