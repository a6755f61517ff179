#include "engine/core/input/RawInputMouseDevice.h"

#include "platform/window/Messages.h"
#include "platform/window/RawInput.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowSystem.h"

namespace Vantor {

namespace Msg = Platform::Window::Msg;
namespace MouseKey = Platform::Window::MouseKey;

namespace {

constexpr float kAbsoluteScale = 1.0f / 65535.0f;

uint32_t ButtonsFromFlags(uint64_t wParam) {
    uint32_t mask = 0;
    if ((wParam & MouseKey::kLButton) != 0) {
        mask |= MouseButtonBit::kLeft;
    }
    if ((wParam & MouseKey::kRButton) != 0) {
        mask |= MouseButtonBit::kRight;
    }
    if ((wParam & MouseKey::kMButton) != 0) {
        mask |= MouseButtonBit::kMiddle;
    }
    if ((wParam & MouseKey::kXButton1) != 0) {
        mask |= MouseButtonBit::kExtra1;
    }
    if ((wParam & MouseKey::kXButton2) != 0) {
        mask |= MouseButtonBit::kExtra2;
    }
    return mask;
}

} // namespace

// ---- MouseRawTracker ----

MouseRawTracker::MouseRawTracker(MouseWindowState& state, Platform::Window::WindowHandle window)
    : m_state(state), m_window(window) {}

void MouseRawTracker::Update(float deltaSeconds) {}

void MouseRawTracker::HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                    int64_t lParam) {
    switch (message) {
    case Msg::kInput:
        HandleRawInput(lParam);
        break;
    case Msg::kMouseMove:
        m_state.rawEvents.push_back(MouseRawEvent{MouseRawKind::kPosition, Platform::Window::SignedLowWord(lParam),
                                                  Platform::Window::SignedHighWord(lParam)});
        break;
    case Msg::kLButtonDown:
    case Msg::kLButtonUp:
    case Msg::kRButtonDown:
    case Msg::kRButtonUp:
    case Msg::kMButtonDown:
    case Msg::kMButtonUp:
    case Msg::kXButtonDown:
    case Msg::kXButtonUp:
        m_state.rawEvents.push_back(
            MouseRawEvent{MouseRawKind::kButtons, static_cast<int32_t>(ButtonsFromFlags(wParam)), 0});
        break;
    case Msg::kMouseWheel:
        m_state.rawEvents.push_back(
            MouseRawEvent{MouseRawKind::kWheel, Platform::Window::SignedHighWord(static_cast<int64_t>(wParam)), 0});
        break;
    default:
        break;
    }
}

void MouseRawTracker::HandleRawInput(int64_t lParam) {
    Platform::Window::RawInput record;
    uint32_t size = sizeof(record);
    const uint32_t read = Platform::Window::GetRawInputData(reinterpret_cast<Platform::Window::RawInputHandle>(lParam),
                                                            Platform::Window::RawCommand::kInput, &record, &size,
                                                            sizeof(Platform::Window::RawInputHeader));
    if (read != sizeof(record) || record.header.type != Platform::Window::kRawTypeMouse) {
        return;
    }
    const Platform::Window::RawMouse& mouse = record.data.mouse;
    if ((mouse.flags & Platform::Window::RawMouseFlag::kMoveAbsolute) == 0) {
        m_state.rawEvents.push_back(MouseRawEvent{MouseRawKind::kRelativeMove, mouse.lastX, mouse.lastY});
        return;
    }
    const bool virtualDesktop = (mouse.flags & Platform::Window::RawMouseFlag::kVirtualDesktop) != 0;
    const int32_t width = Platform::Window::GetSystemMetrics(
        virtualDesktop ? Platform::Window::Metric::kVirtualScreenWidth : Platform::Window::Metric::kScreenWidth);
    const int32_t height = Platform::Window::GetSystemMetrics(
        virtualDesktop ? Platform::Window::Metric::kVirtualScreenHeight : Platform::Window::Metric::kScreenHeight);
    const float x = static_cast<float>(mouse.lastX) * kAbsoluteScale * static_cast<float>(width);
    const float y = static_cast<float>(mouse.lastY) * kAbsoluteScale * static_cast<float>(height);
    if (m_lastX >= 0.0f || m_lastY >= 0.0f) {
        m_state.rawEvents.push_back(MouseRawEvent{MouseRawKind::kRelativeMove, static_cast<int32_t>(x - m_lastX),
                                                  static_cast<int32_t>(y - m_lastY)});
    }
    m_lastX = x;
    m_lastY = y;
}

// ---- RawInputMouseDevice ----

int32_t RawInputMouseDevice::Initialize(int32_t reserved) {
    const InputWindows& table = GetInputWindows();
    for (int32_t i = 0; i < kMaxInputWindows; ++i) {
        Platform::Window::WindowHandle window = table.Get(i);
        if (window == nullptr) {
            continue;
        }
        MouseWindowState* state = GetOrCreateState(window);
        if (state == nullptr) {
            return InputResult::kOutOfMemory;
        }
        std::unique_ptr<MouseStateListener> tracker(new MouseRawTracker(*state, window));
        if (!tracker) {
            return InputResult::kOutOfMemory;
        }
        state->listeners.push_back(std::move(tracker));
    }
    if (m_count >= 1) {
        Platform::Window::RawInputDevice device;
        device.usagePage = Platform::Window::kUsagePageGenericDesktop;
        device.usage = Platform::Window::kUsageMouse;
        if (m_count == 1) {
            device.flags = Platform::Window::RawDeviceFlag::kInputSink;
            device.target = table.Get(0);
        }
        Platform::Window::RegisterRawInputDevices(&device, 1, sizeof(device));
    }
    m_initialized = 1;
    return InputResult::kOk;
}

int32_t RawInputMouseDevice::OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                       int64_t lParam) {
    if (window == nullptr) {
        return 0;
    }
    MouseWindowState* state = FindState(KeyOf(window));
    if (state != nullptr && !state->listeners.empty()) {
        state->listeners.front()->HandleMessage(window, message, wParam, lParam);
    }
    return 0;
}

MouseWindowState* RawInputMouseDevice::FindState(uint64_t key) const {
    if (key < static_cast<uint64_t>(kMaxInputWindows)) {
        Platform::Window::WindowHandle window = GetInputWindows().Get(static_cast<int32_t>(key));
        if (window == nullptr) {
            return nullptr;
        }
        return MouseDevice::FindState(KeyOf(window));
    }
    return MouseDevice::FindState(key);
}

void RawInputMouseDevice::UpdateCursor(float deltaSeconds) {
    Platform::Window::WindowHandle foreground = Platform::Window::GetForegroundWindow();
    MouseWindowState* state = foreground != nullptr ? FindState(KeyOf(foreground)) : nullptr;
    RunCursorFor(foreground, state, deltaSeconds);
}

} // namespace Vantor
