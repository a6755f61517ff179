#pragma once
// The game's answers to the auto-repeat helpers: the game input lock, the keyboard and pad bindings of
// the game's actions (an action id is the binding's action index, 0 to 17; other ids are never down)
// and the pad guard. The game root installs it once the key bindings exist. Main thread only.

#include "game/spine/HardwareInput.h"

namespace Vantor {
class InputManager;
}

namespace Vantor::Velk {

class KeyBindings;

class GameRepeatSource : public Input::RepeatSource {
public:
    // Reads the bindings and the keyboard of the given objects; both are used, not owned, and must
    // outlive the source while it is installed.
    GameRepeatSource(const KeyBindings& bindings, const InputManager& input);

    bool IsInputLocked() const override;
    // Down when the key of either keyboard set bound to the action is down.
    bool IsKeyActionDown(uint64_t actionId) const override;
    // Down when the pad button bound to the action is down in the active pad's snapshot.
    bool IsPadActionDown(uint64_t actionId) const override;
    // Nothing in the game sets a pad guard: never guarded.
    bool IsPadGuarded() const override;

private:
    const KeyBindings& m_bindings;
    const InputManager& m_input;
};

} // namespace Vantor::Velk
