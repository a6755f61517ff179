#include "engine/core/input/KeyboardDevice.h"

#include "platform/window/Keyboard.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

namespace Vantor {

namespace Msg = Platform::Window::Msg;

namespace {

constexpr int32_t kKeyCount = 256;
constexpr uint8_t kDownBit = 0x80;
constexpr uint64_t kEnterKey = 13;

// Side-specific modifier keys and the modifier byte and bit each sets.
struct ModifierKey {
    int32_t virtualKey;
    int32_t index;
    uint8_t bit;
};
constexpr ModifierKey kModifierKeys[] = {
    {162, KeyModifier::kControl, KeyModifier::kLeft}, {163, KeyModifier::kControl, KeyModifier::kRight},
    {160, KeyModifier::kShift, KeyModifier::kLeft},   {161, KeyModifier::kShift, KeyModifier::kRight},
    {164, KeyModifier::kAlt, KeyModifier::kLeft},     {165, KeyModifier::kAlt, KeyModifier::kRight},
};

bool IsVirtualKey(int32_t virtualKey) {
    return virtualKey >= 0 && virtualKey < kKeyCount;
}

} // namespace

const KeyEvent& KeyboardDeviceBase::ZeroEvent() {
    static const KeyEvent zero{};
    return zero;
}

const uint8_t* KeyboardDeviceBase::ZeroModifiers() {
    static const uint8_t zero[4] = {};
    return zero;
}

KeyEventQueue::KeyEventQueue() : m_front(&m_first), m_back(&m_second) {
    for (std::vector<KeyEvent>* events : {&m_first, &m_second}) {
        if (events->capacity() < 8) {
            events->reserve(8);
        }
    }
}

void KeyEventQueue::Swap() {
    std::swap(m_front, m_back);
    m_back->clear();
}

void KeyEventQueue::Clear() {
    m_first.clear();
    m_second.clear();
}

KeyboardDevice::KeyboardDevice() = default;

int32_t KeyboardDevice::Initialize(int32_t reserved) {
    for (auto& buffer : m_keys) {
        buffer.fill(0);
    }
    m_modifiers.fill(0);
    m_windows.clear();
    for (KeyEventQueue& queue : m_queues) {
        queue.Clear();
    }
    m_initialized = 1;
    m_count = 0;
    const InputWindows& table = GetInputWindows();
    for (int32_t i = 0; i < kMaxInputWindows; ++i) {
        Platform::Window::WindowHandle window = table.Get(i);
        if (window != nullptr) {
            m_windows[window] = &m_queues[static_cast<size_t>(i)];
            ++m_count;
        }
    }
    return InputResult::kOk;
}

void KeyboardDevice::Terminate() {
    m_windows.clear();
    m_initialized = 0;
    m_count = 0;
}

int32_t KeyboardDevice::Update(float deltaSeconds) {
    m_modifiers.fill(0);
    const int32_t target = 1 - m_current;
    auto& buffer = m_keys[static_cast<size_t>(target)];
    Platform::Window::WindowHandle mainWindow = GetInputWindows().Get(0);
    if (mainWindow != nullptr && mainWindow == Platform::Window::GetActiveWindow()) {
        Platform::Window::GetKeyboardState(buffer.data());
        for (const ModifierKey& modifier : kModifierKeys) {
            if ((buffer[static_cast<size_t>(modifier.virtualKey)] & kDownBit) != 0) {
                m_modifiers[static_cast<size_t>(modifier.index)] |= modifier.bit;
            }
        }
    } else {
        buffer.fill(0);
    }
    for (KeyEventQueue& queue : m_queues) {
        queue.Swap();
    }
    m_current = target;
    return 0;
}

int32_t KeyboardDevice::OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                  int64_t lParam) {
    if (message < Msg::kKeyDown || message > Msg::kSysChar) {
        return 0;
    }
    auto it = m_windows.find(window);
    if (it == m_windows.end()) {
        return 0;
    }
    KeyEvent event;
    switch (message) {
    case Msg::kKeyDown:
    case Msg::kSysKeyDown:
        event.type = KeyEventType::kKeyDown;
        break;
    case Msg::kKeyUp:
    case Msg::kSysKeyUp:
        event.type = KeyEventType::kKeyUp;
        break;
    case Msg::kChar:
    case Msg::kSysChar:
        event.type = KeyEventType::kCharacter;
        event.character = static_cast<int32_t>(wParam);
        it->second->Append(event);
        return 0;
    default: // dead characters
        return 0;
    }
    const bool extended = (static_cast<uint64_t>(lParam) & Platform::Window::KeyBits::kExtended) != 0;
    event.key = (wParam == kEnterKey && extended) ? kKeypadEnterKey : static_cast<int32_t>(wParam);
    it->second->Append(event);
    return 0;
}

int32_t KeyboardDevice::GetEventCount(int32_t windowIndex) const {
    if (windowIndex < 0 || windowIndex >= kMaxInputWindows) {
        return 0;
    }
    return static_cast<int32_t>(m_queues[static_cast<size_t>(windowIndex)].Front().size());
}

const KeyEvent* KeyboardDevice::GetEvent(int32_t windowIndex, int32_t eventIndex) const {
    if (windowIndex < 0 || windowIndex >= kMaxInputWindows) {
        return &ZeroEvent();
    }
    const auto& events = m_queues[static_cast<size_t>(windowIndex)].Front();
    if (eventIndex < 0 || static_cast<size_t>(eventIndex) >= events.size()) {
        return &ZeroEvent();
    }
    return &events[static_cast<size_t>(eventIndex)];
}

bool KeyboardDevice::IsDownIn(int32_t buffer, int32_t virtualKey) const {
    return (m_keys[static_cast<size_t>(buffer)][static_cast<size_t>(virtualKey)] & kDownBit) != 0;
}

int32_t KeyboardDevice::IsKeyDown(int32_t virtualKey) const {
    return IsVirtualKey(virtualKey) && IsDownIn(m_current, virtualKey) ? 1 : 0;
}

int32_t KeyboardDevice::IsKeyPressed(int32_t virtualKey) const {
    return IsVirtualKey(virtualKey) && IsDownIn(m_current, virtualKey) && !IsDownIn(1 - m_current, virtualKey) ? 1 : 0;
}

int32_t KeyboardDevice::IsKeyReleased(int32_t virtualKey) const {
    return IsVirtualKey(virtualKey) && !IsDownIn(m_current, virtualKey) && IsDownIn(1 - m_current, virtualKey) ? 1 : 0;
}

} // namespace Vantor
