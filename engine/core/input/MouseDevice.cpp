#include "engine/core/input/MouseDevice.h"

#include "engine/core/input/InputManager.h"

#include "platform/window/Cursor.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace Vantor {

namespace {

constexpr uint32_t kButtonBits[] = {MouseButtonBit::kLeft, MouseButtonBit::kRight, MouseButtonBit::kMiddle,
                                    MouseButtonBit::kExtra1, MouseButtonBit::kExtra2};

int32_t Clamp(int64_t value, int32_t minimum, int32_t maximum) {
    if (value < minimum) {
        return minimum;
    }
    if (value > maximum) {
        return maximum;
    }
    return static_cast<int32_t>(value);
}

int32_t Saturate(int64_t value) {
    return Clamp(value, INT32_MIN, INT32_MAX);
}

// The window's client rectangle in screen coordinates; false when the window is not valid.
bool ClientRectOnScreen(Platform::Window::WindowHandle window, Platform::Window::Rect* rect) {
    Platform::Window::Rect client;
    if (window == nullptr || !Platform::Window::GetClientRect(window, &client)) {
        return false;
    }
    Platform::Window::Point origin{client.left, client.top};
    if (!Platform::Window::ClientToScreen(window, &origin)) {
        return false;
    }
    *rect = Platform::Window::Rect{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()};
    return true;
}

} // namespace

// ---- CursorController ----

void CursorController::Update(MouseState& record, float deltaSeconds) {
    if (forced != 0) {
        visible = 1;
        changed = 0;
        idle = 0.0f;
    } else {
        switch (static_cast<CursorMode>(mode)) {
        case CursorMode::None:
            UpdateNone(record, deltaSeconds);
            break;
        case CursorMode::Hidden:
            UpdateHidden(record, deltaSeconds);
            break;
        case CursorMode::Locked:
            UpdateLocked(record, deltaSeconds);
            break;
        default:
            break;
        }
        changed = 0;
    }
    // Leave the system's display counter at exactly 0 (shown) or -1 (hidden).
    if (visible != 0) {
        int32_t counter = Platform::Window::ShowCursor(true);
        while (counter < 0) {
            counter = Platform::Window::ShowCursor(true);
        }
        while (counter > 0) {
            counter = Platform::Window::ShowCursor(false);
        }
    } else {
        int32_t counter = Platform::Window::ShowCursor(false);
        while (counter >= 0) {
            counter = Platform::Window::ShowCursor(false);
        }
        while (counter < -1) {
            counter = Platform::Window::ShowCursor(true);
        }
    }
}

void CursorController::UpdateNone(MouseState& record, float deltaSeconds) {
    visible = 1;
    savedX = 0;
    savedY = 0;
    const bool active = record.dx != 0 || record.dy != 0 || record.pressed != 0 || record.released != 0;
    if (active || changed != 0) {
        idle = 0.0f;
    } else if (timeout > 0.0f) {
        idle += deltaSeconds;
        if (idle > timeout) {
            visible = 0;
        }
    }
}

void CursorController::UpdateHidden(MouseState& record, float deltaSeconds) {
    Platform::Window::Rect client;
    Platform::Window::Point cursor;
    if (ClientRectOnScreen(window, &client) && Platform::Window::GetCursorPos(&cursor) && client.Contains(cursor)) {
        visible = 0;
    } else {
        visible = 1;
    }
}

void CursorController::UpdateLocked(MouseState& record, float deltaSeconds) {
    visible = 0;
    Platform::Window::Rect client;
    const bool confined = ClientRectOnScreen(window, &client);
    if (confined) {
        Platform::Window::ClipCursor(&client);
    }
    if (changed != 0) {
        Platform::Window::Point cursor;
        if (Platform::Window::GetCursorPos(&cursor)) {
            savedX = cursor.x;
            savedY = cursor.y;
        }
    } else {
        Platform::Window::SetCursorPos(savedX, savedY);
        record.x = savedX;
        record.y = savedY;
    }
    if (confined) {
        Platform::Window::ClipCursor(nullptr);
    }
}

// ---- MouseDevice ----

MouseDevice::~MouseDevice() {
    DestroyStates();
}

int32_t MouseDevice::Initialize(int32_t reserved) {
    m_initialized = 1;
    return InputResult::kOk;
}

void MouseDevice::Terminate() {
    DestroyStates();
    m_initialized = 0;
}

void MouseDevice::DestroyStates() {
    for (auto& entry : m_states) {
        entry.second->listeners.clear();
    }
    m_states.clear();
    m_count = 0;
}

int32_t MouseDevice::Update(float deltaSeconds) {
    for (auto& entry : m_states) {
        MouseWindowState& state = *entry.second;
        for (auto& listener : state.listeners) {
            listener->Update(deltaSeconds);
        }
        ProcessEvents(state);
    }
    UpdateCursor(deltaSeconds);
    if (m_callback != nullptr) {
        for (auto& entry : m_states) {
            m_callback(entry.first, &entry.second->pointer, m_callbackData);
        }
    }
    return 0;
}

int32_t MouseDevice::OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                               int64_t lParam) {
    return 0;
}

void MouseDevice::SetBounds(int32_t maxX, int32_t maxY) {
    m_maxX = maxX;
    m_maxY = maxY;
}

MouseWindowState* MouseDevice::FindState(uint64_t key) const {
    auto it = m_states.find(key);
    return it == m_states.end() ? nullptr : it->second.get();
}

MouseWindowState* MouseDevice::GetOrCreateState(Platform::Window::WindowHandle window) {
    const uint64_t key = KeyOf(window);
    auto it = m_states.find(key);
    if (it != m_states.end()) {
        return it->second.get();
    }
    std::unique_ptr<MouseWindowState> state(new MouseWindowState());
    if (!state) {
        return nullptr;
    }
    MouseWindowState* result = state.get();
    m_states.emplace(key, std::move(state));
    m_count = static_cast<int32_t>(m_states.size());
    return result;
}

void MouseDevice::SetStateCallback(MouseStateCallback callback, void* userData) {
    m_callback = callback;
    m_callbackData = userData;
}

void MouseDevice::ForceCursorVisible(int32_t on) {
    m_cursor.forced = on;
}

void MouseDevice::ProcessEvents(MouseWindowState& state) {
    MouseState& p = state.pointer;
    p = state.saved;
    p.dx = 0;
    p.dy = 0;
    p.wheel = 0;
    state.events.clear();
    for (const MouseRawEvent& raw : state.rawEvents) {
        switch (raw.kind) {
        case MouseRawKind::kRelativeMove:
            p.dx = Saturate(static_cast<int64_t>(p.dx) + raw.a);
            p.dy = Saturate(static_cast<int64_t>(p.dy) + raw.b);
            break;
        case MouseRawKind::kPosition:
            p.x = raw.a;
            p.y = raw.b;
            state.events.push_back(MouseEvent{MouseEventType::kMove, static_cast<int32_t>(p.buttons), p.x, p.y, 0});
            break;
        case MouseRawKind::kMoveClamped:
            p.dx = Saturate(static_cast<int64_t>(p.dx) + raw.a);
            p.dy = Saturate(static_cast<int64_t>(p.dy) + raw.b);
            p.x = Clamp(static_cast<int64_t>(p.x) + raw.a, m_minX, m_maxX);
            p.y = Clamp(static_cast<int64_t>(p.y) + raw.b, m_minY, m_maxY);
            state.events.push_back(MouseEvent{MouseEventType::kMove, static_cast<int32_t>(p.buttons), p.x, p.y, 0});
            break;
        case MouseRawKind::kButtons: {
            const uint32_t old = p.buttons;
            const uint32_t now = static_cast<uint32_t>(raw.a);
            p.buttons = now;
            for (uint32_t bit : kButtonBits) {
                if ((now & ~old & bit) != 0) {
                    state.events.push_back(
                        MouseEvent{MouseEventType::kButtonDown, static_cast<int32_t>(bit), p.x, p.y, 0});
                }
            }
            for (uint32_t bit : kButtonBits) {
                if (((now ^ old) & old & bit) != 0) {
                    state.events.push_back(
                        MouseEvent{MouseEventType::kButtonUp, static_cast<int32_t>(bit), p.x, p.y, 0});
                }
            }
            break;
        }
        case MouseRawKind::kWheel:
            p.wheel = Saturate(static_cast<int64_t>(p.wheel) + raw.a);
            state.events.push_back(
                MouseEvent{MouseEventType::kWheel, static_cast<int32_t>(p.buttons), p.x, p.y, raw.a});
            break;
        default:
            break;
        }
    }
    const uint32_t changedButtons = state.saved.buttons ^ p.buttons;
    p.pressed = changedButtons & p.buttons;
    p.released = changedButtons & state.saved.buttons;
    state.saved = p;
    state.rawEvents.clear();
}

void MouseDevice::UpdateCursor(float deltaSeconds) {
    MouseWindowState* state = MouseDevice::FindState(0);
    if (state == nullptr) {
        return;
    }
    RunCursorFor(Platform::Window::GetForegroundWindow(), state, deltaSeconds);
}

void MouseDevice::RunCursorFor(Platform::Window::WindowHandle foreground, MouseWindowState* state, float deltaSeconds) {
    CursorController& c = m_cursor;
    if (state != nullptr) {
        if (c.window != foreground) {
            c.window = foreground;
            c.changed = 1;
        }
        if (c.mode != state->cursorMode) {
            c.mode = state->cursorMode;
            c.changed = 1;
        }
        if (c.timeout != state->cursorTimeout) {
            c.timeout = state->cursorTimeout;
            c.idle = 0.0f;
            c.changed = 1;
        }
        c.Update(state->pointer, deltaSeconds);
        return;
    }
    if (c.window != nullptr) {
        c.window = nullptr;
        c.changed = 1;
    }
    if (c.mode != 0) {
        c.mode = 0;
        c.changed = 1;
    }
    if (c.timeout != 0.0f) {
        c.timeout = 0.0f;
        c.idle = 0.0f;
        c.changed = 1;
    }
    MouseState zero;
    c.Update(zero, deltaSeconds);
}

const MouseState& ZeroMouseState() {
    static const MouseState zero{};
    return zero;
}

const MouseState& GetMainPointer(const MouseDevice& mouse) {
    const MouseWindowState* state = mouse.FindState(0);
    return state != nullptr ? state->pointer : ZeroMouseState();
}

const MouseState* GetMouseState() {
    return &GetMainPointer(InputManager::GetInstance().GetMouse());
}

} // namespace Vantor
