#include "engine/core/input/InputManager.h"

#include "engine/core/input/InputAction.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "engine/core/input/TouchDevice.h"
#include "engine/graphics/TouchGestureRecognizer.h"

namespace Vantor {

namespace {

constexpr int32_t kPadSlot = static_cast<int32_t>(InputDeviceKind::Pad);
constexpr int32_t kKeyboardSlot = static_cast<int32_t>(InputDeviceKind::Keyboard);
constexpr int32_t kMouseSlot = static_cast<int32_t>(InputDeviceKind::Mouse);
constexpr int32_t kTouchSlot = static_cast<int32_t>(InputDeviceKind::Touch);

// The recognizers the manager creates at Startup, in this order.
constexpr int32_t kStartupRecognizers[] = {GestureKind::kTap, GestureKind::kDrag, GestureKind::kTwoFinger};

bool IsKind(int32_t kind) {
    return kind >= 0 && kind < kInputDeviceKindCount;
}

// Whether a device that reports this kind implements the kind's interface.
bool ImplementsKind(InputDevice& device, int32_t kind) {
    switch (kind) {
    case kPadSlot:
        return dynamic_cast<PadDeviceBase*>(&device) != nullptr;
    case kKeyboardSlot:
        return dynamic_cast<KeyboardDeviceBase*>(&device) != nullptr;
    case kMouseSlot:
        return dynamic_cast<MouseDevice*>(&device) != nullptr;
    case kTouchSlot:
        return dynamic_cast<TouchDeviceBase*>(&device) != nullptr;
    default:
        return false;
    }
}

const char* InputNameOrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

} // namespace

InputManager::InputManager()
    : m_defaultPad(new PadDeviceBase()), m_defaultKeyboard(new KeyboardDeviceBase()), m_defaultMouse(new MouseDevice()),
      m_defaultTouch(new TouchDeviceBase()) {
    RefreshTypedSlots();
}

InputManager::~InputManager() {
    m_recognizers.clear();
    m_actionMaps.clear();
    m_padMappings.Clear();
    for (auto& device : m_installed) {
        device.reset();
    }
}

InputManager& InputManager::GetInstance() {
    static InputManager manager;
    return manager;
}

void InputManager::RefreshTypedSlots() {
    m_pad = m_installed[kPadSlot] ? static_cast<PadDeviceBase*>(m_installed[kPadSlot].get()) : m_defaultPad.get();
    m_keyboard = m_installed[kKeyboardSlot] ? static_cast<KeyboardDeviceBase*>(m_installed[kKeyboardSlot].get())
                                            : m_defaultKeyboard.get();
    m_mouse = m_installed[kMouseSlot] ? static_cast<MouseDevice*>(m_installed[kMouseSlot].get()) : m_defaultMouse.get();
    m_touch =
        m_installed[kTouchSlot] ? static_cast<TouchDeviceBase*>(m_installed[kTouchSlot].get()) : m_defaultTouch.get();
}

int32_t InputManager::Startup() {
    m_stopwatch.Resume();
    CreateActionMap("");
    m_padMappings.RegisterBuiltIns();
    for (int32_t kind : kStartupRecognizers) {
        std::unique_ptr<TouchGestureRecognizer> recognizer = CreateGestureRecognizer(kind);
        if (recognizer) {
            m_recognizers.push_back(std::move(recognizer));
        }
    }
    return 0;
}

void InputManager::Shutdown() {
    m_padMappings.Clear();
    m_recognizers.clear();
    m_actionMaps.clear();
    for (int32_t kind = 0; kind < kInputDeviceKindCount; ++kind) {
        RemoveDevice(kind);
    }
}

int32_t InputManager::Update() {
    const float delta = m_stopwatch.Tick();

    int32_t result = 0;
    for (int32_t kind = 0; kind < kInputDeviceKindCount; ++kind) {
        const int32_t r = GetDevice(kind)->Update(delta);
        if (result == 0) {
            result = r;
        }
    }

    for (auto& entry : m_actionMaps) {
        if (entry.second) {
            entry.second->Update(*this, delta);
        }
    }

    const TouchDeviceBase& touch = GetTouch();
    const int32_t count = touch.GetTouchEventCount(0);
    std::vector<TouchEvent> events;
    if (count > 0) {
        events.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            events.push_back(*touch.GetTouchEvent(0, i));
        }
    }
    for (auto& recognizer : m_recognizers) {
        recognizer->Process(events.empty() ? nullptr : events.data(), static_cast<int32_t>(events.size()));
    }
    return result;
}

int32_t InputManager::InstallDevice(std::unique_ptr<InputDevice> device) {
    if (!device) {
        return 0;
    }
    const int32_t kind = device->GetKind();
    if (!IsKind(kind) || !ImplementsKind(*device, kind)) {
        return InputResult::kBadArgument;
    }
    RemoveDevice(kind);
    InputDevice* installed = device.get();
    m_installed[static_cast<size_t>(kind)] = std::move(device);
    RefreshTypedSlots();
    const int32_t r = installed->Initialize(0);
    if (r == InputResult::kOk) {
        return 0;
    }
    PutDefault(kind);
    return r == InputResult::kFacilityMissing ? 0 : r;
}

void InputManager::PutDefault(int32_t kind) {
    m_installed[static_cast<size_t>(kind)].reset();
    RefreshTypedSlots();
}

void InputManager::RemoveDevice(int32_t kind) {
    if (!IsKind(kind) || !m_installed[static_cast<size_t>(kind)]) {
        return;
    }
    m_installed[static_cast<size_t>(kind)]->Terminate();
    PutDefault(kind);
}

InputDevice* InputManager::GetDevice(int32_t kind) const {
    switch (kind) {
    case kPadSlot:
        return m_pad;
    case kKeyboardSlot:
        return m_keyboard;
    case kMouseSlot:
        return m_mouse;
    case kTouchSlot:
        return m_touch;
    default:
        return nullptr;
    }
}

bool InputManager::HasInstalledDevice(int32_t kind) const {
    return IsKind(kind) && m_installed[static_cast<size_t>(kind)] != nullptr;
}

int32_t InputManager::ForwardMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                     int64_t lParam) {
    for (int32_t kind = 0; kind < kInputDeviceKindCount; ++kind) {
        GetDevice(kind)->OnMessage(window, message, wParam, lParam);
    }
    return 0;
}

InputActionMap* InputManager::CreateActionMap(const char* name) {
    const std::string key = InputNameOrEmpty(name);
    auto it = m_actionMaps.find(key);
    if (it != m_actionMaps.end() && it->second) {
        return it->second.get();
    }
    std::unique_ptr<InputActionMap> map(new InputActionMap(key));
    if (!map) {
        auto fallback = m_actionMaps.find(std::string());
        return fallback != m_actionMaps.end() ? fallback->second.get() : nullptr;
    }
    InputActionMap* result = map.get();
    m_actionMaps[key] = std::move(map);
    return result;
}

InputActionMap* InputManager::FindActionMap(const char* name) const {
    auto it = m_actionMaps.find(InputNameOrEmpty(name));
    if (it != m_actionMaps.end() && it->second) {
        return it->second.get();
    }
    auto fallback = m_actionMaps.find(std::string());
    return fallback != m_actionMaps.end() ? fallback->second.get() : nullptr;
}

void InputManager::DestroyActionMap(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    m_actionMaps.erase(name);
}

} // namespace Vantor
