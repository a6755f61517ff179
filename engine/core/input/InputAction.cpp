#include "engine/core/input/InputAction.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/PadDeviceBase.h"

#include <algorithm>

namespace Vantor {

namespace {

constexpr float kMillisecondsToSeconds = 0.001f;

const char* NameOrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

} // namespace

// ---- InputAction ----

InputAction::InputAction(std::string name) : m_name(std::move(name)) {}

void InputAction::AddBinding(int32_t kind, int32_t device, int32_t value) {
    m_bindings.push_back(InputBinding{device, kind, value});
}

void InputAction::RemoveBindings(int32_t kind) {
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [kind](const InputBinding& binding) { return binding.kind == kind; }),
                     m_bindings.end());
}

void InputAction::Update(const InputManager& manager, int32_t padStage, float deltaSeconds, float repeatDelay,
                         float repeatInterval) {
    uint32_t mask = 0;
    float value = 0.0f;
    for (const InputBinding& binding : m_bindings) {
        if (binding.kind >= BindingKind::kPadButtons && binding.kind <= BindingKind::kPadRightTrigger) {
            const PadDeviceBase& pad = manager.GetPad();
            const PadState* state =
                binding.device == kAllPads ? pad.GetMergedState(padStage) : pad.GetInputState(binding.device, padStage);
            const uint32_t wanted = static_cast<uint32_t>(binding.value);
            if (binding.kind == BindingKind::kPadButtons) {
                mask |= state->buttons & wanted;
            } else if (binding.kind == BindingKind::kPadCombination) {
                mask |= (state->buttons & wanted) == wanted ? 1u : 0u;
            } else {
                value += state->axes[static_cast<size_t>(binding.kind - BindingKind::kPadLeftX)];
            }
        } else if (binding.kind == BindingKind::kKey) {
            mask |= manager.GetKeyboard().IsKeyDown(binding.value) != 0 ? 1u : 0u;
        } else if (binding.kind == BindingKind::kMouseButtons) {
            mask |= GetMainPointer(manager.GetMouse()).buttons & static_cast<uint32_t>(binding.value);
        }
    }
    m_mask = mask;
    m_value = std::clamp(value, -1.0f, 1.0f);

    const uint8_t previousDown = m_down;
    m_down = mask != 0 ? 1 : 0;
    m_pressed = (m_down != 0 && previousDown == 0) ? 1 : 0;
    m_released = (m_down == 0 && previousDown != 0) ? 1 : 0;
    m_repeat = 0;
    if (m_pressed != 0 || m_released != 0) {
        m_repeat = m_pressed;
        m_timer = -repeatDelay;
    }
    if (m_down != 0) {
        const float before = m_timer;
        m_timer += deltaSeconds;
        if (m_timer >= 0.0f && before < 0.0f) {
            m_repeat = 1;
            m_timer = -repeatInterval;
        }
    }
}

// ---- InputActionMap ----

InputActionMap::InputActionMap(std::string name) : m_name(std::move(name)) {}

InputActionMap::~InputActionMap() {
    m_actions.clear();
}

InputAction* InputActionMap::FindOrCreateAction(const char* name) {
    const std::string key = NameOrEmpty(name);
    auto it = m_actions.find(key);
    if (it != m_actions.end()) {
        return it->second.get();
    }
    std::unique_ptr<InputAction> action(new InputAction(key));
    if (!action) {
        return nullptr;
    }
    InputAction* result = action.get();
    m_actions.emplace(key, std::move(action));
    return result;
}

void InputActionMap::RemoveAction(const char* name) {
    m_actions.erase(NameOrEmpty(name));
}

InputAction* InputActionMap::FindAction(const char* name) const {
    auto it = m_actions.find(NameOrEmpty(name));
    return it != m_actions.end() ? it->second.get() : &EmptyAction();
}

void InputActionMap::SetRepeatTimes(uint32_t delayMilliseconds, uint32_t intervalMilliseconds) {
    m_repeatDelay = static_cast<float>(delayMilliseconds) * kMillisecondsToSeconds;
    m_repeatInterval = static_cast<float>(intervalMilliseconds) * kMillisecondsToSeconds;
}

void InputActionMap::Update(const InputManager& manager, float deltaSeconds) {
    for (auto& entry : m_actions) {
        entry.second->Update(manager, m_padStage, deltaSeconds, m_repeatDelay, m_repeatInterval);
    }
}

InputAction& InputActionMap::EmptyAction() {
    static InputAction empty{std::string()};
    return empty;
}

} // namespace Vantor
