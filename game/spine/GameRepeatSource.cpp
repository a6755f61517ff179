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

} // namespace Vantor::Velk
