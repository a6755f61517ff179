#include "game/spine/GameRepeatSource.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "game/data/KeyBindings.h"
#include "game/resource/UiButtonLatch.h"

namespace Vantor::Velk {

namespace {

// The binding's action index of an id, or -1 when the id names no bound action.
int32_t ActionIndex(uint64_t actionId) {
    return actionId < static_cast<uint64_t>(KeyBindings::kActionCount) ? static_cast<int32_t>(actionId) : -1;
}

} // namespace

GameRepeatSource::GameRepeatSource(const KeyBindings& bindings, const InputManager& input)
    : m_bindings(bindings), m_input(input) {}

bool GameRepeatSource::IsInputLocked() const {
    return GameInputLock != 0;
}

bool GameRepeatSource::IsKeyActionDown(uint64_t actionId) const {
    const int32_t action = ActionIndex(actionId);
    if (action < 0) {
        return false;
    }
    for (int32_t set = 0; set < KeyBindings::kKeyboardSets; ++set) {
        const int32_t key = m_bindings.KeyboardKey(set, action);
        if (key > 0 && m_input.GetKeyboard().IsKeyDown(key) != 0) {
            return true;
        }
    }
    return false;
}

bool GameRepeatSource::IsPadActionDown(uint64_t actionId) const {
    const int32_t action = ActionIndex(actionId);
    return action >= 0 && m_bindings.IsPadActionDown(action, Input::GetActivePadState().buttons);
}

bool GameRepeatSource::IsPadGuarded() const {
    return false;
}

namespace {

// Calls the visitor with each action index (0..17) that a configurable id names, until it answers true.
template <class Visitor> bool AnyConfigurableAction(uint64_t id, Visitor&& visitor) {
    if ((id & GameInput::kConfigurable) == 0) {
        return false; // the fixed binding tables are not bound to keys here
    }
    for (int32_t action = 0; action < KeyBindings::kActionCount; ++action) {
        if ((id & (uint64_t{1} << action)) != 0 && visitor(action)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool GameRepeatSource::IsKeyTriggered(uint64_t id) const {
    return AnyConfigurableAction(id, [this](int32_t action) {
        for (int32_t set = 0; set < KeyBindings::kKeyboardSets; ++set) {
            const int32_t key = m_bindings.KeyboardKey(set, action);
            if (key > 0 && m_input.GetKeyboard().IsKeyPressed(key) != 0) {
                return true;
            }
        }
        return false;
    });
}

bool GameRepeatSource::IsPadTriggered(uint64_t id) const {
    if (!IsControllerAvailable()) {
        return false;
    }
    const uint32_t pressed = Input::GetActivePadState().pressed;
    return AnyConfigurableAction(id, [&](int32_t action) { return m_bindings.IsPadActionDown(action, pressed); });
}

bool GameRepeatSource::IsControllerAvailable() const {
    return Input::GetActivePad() != Input::kNoActivePad;
}

} // namespace Vantor::Velk
