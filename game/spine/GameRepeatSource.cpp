#include "game/spine/GameRepeatSource.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "game/data/KeyBindings.h"
#include "game/resource/UiButtonLatch.h"

namespace Vantor::Velk {

static_assert(GameInput::kConfigurableActions == KeyBindings::kActionCount);

namespace {

int32_t KeyDown(const InputManager& input, int32_t key) {
    return input.GetKeyboard().IsKeyDown(key);
}

int32_t KeyPressed(const InputManager& input, int32_t key) {
    return input.GetKeyboard().IsKeyPressed(key);
}

int32_t KeyReleased(const InputManager& input, int32_t key) {
    return input.GetKeyboard().IsKeyReleased(key);
}

} // namespace

GameRepeatSource::GameRepeatSource(const KeyBindings& bindings, const InputManager& input)
    : m_bindings(bindings), m_input(input) {}

bool GameRepeatSource::AnyBoundKey(uint64_t id, KeyTest test) const {
    // The bindings hold scan codes; the keyboard device takes the virtual keys they resolve to.
    for (int32_t key : m_bindings.Keyboard().CollectKeys(id)) {
        if (key != 0 && test(m_input, key) != 0) {
            return true;
        }
    }
    return false;
}

bool GameRepeatSource::AnyBoundButton(uint64_t id, uint32_t buttons) const {
    if (!IsControllerAvailable()) {
        return false;
    }
    return (m_bindings.Pad().CollectButtons(id) & buttons) != 0;
}

bool GameRepeatSource::IsInputLocked() const {
    return GameInputLock != 0;
}

bool GameRepeatSource::IsKeyActionDown(uint64_t actionId) const {
    return AnyBoundKey(actionId, &KeyDown);
}

bool GameRepeatSource::IsPadActionDown(uint64_t actionId) const {
    return AnyBoundButton(actionId, Input::GetActivePadState().buttons);
}

bool GameRepeatSource::IsPadGuarded() const {
    return false;
}

bool GameRepeatSource::IsKeyDown(uint64_t id) const {
    return AnyBoundKey(id, &KeyDown);
}

bool GameRepeatSource::IsKeyTriggered(uint64_t id) const {
    return AnyBoundKey(id, &KeyPressed);
}

bool GameRepeatSource::IsKeyReleased(uint64_t id) const {
    return AnyBoundKey(id, &KeyReleased);
}

bool GameRepeatSource::IsPadDown(uint64_t id) const {
    return AnyBoundButton(id, Input::GetActivePadState().buttons);
}

bool GameRepeatSource::IsPadTriggered(uint64_t id) const {
    return AnyBoundButton(id, Input::GetActivePadState().pressed);
}

bool GameRepeatSource::IsPadReleased(uint64_t id) const {
    return AnyBoundButton(id, Input::GetActivePadState().released);
}

bool GameRepeatSource::IsControllerAvailable() const {
    return Input::GetActivePad() != Input::kNoActivePad;
}

} // namespace Vantor::Velk
