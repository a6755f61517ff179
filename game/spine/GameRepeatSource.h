#pragma once
// The game's answers to the auto-repeat helpers: the game input lock, the keyboard and pad bindings of
// the game's actions (an action id is the binding's action index, 0 to 17; other ids are never down)
// and the pad guard. The game root installs it once the key bindings exist. Main thread only.

#include "game/data/ControllerKeyMap.h"
#include "game/resource/layout/GameInput.h"
#include "game/spine/HardwareInput.h"

namespace Vantor {
class InputManager;
}

namespace Vantor::Velk {

class KeyBindings;

// It also answers the trigger queries of GameInput and the controller key map: an id with bit 60 set
// names the actions of its bits 0..17; the keyboard answer asks "went down in this update" of the keys
// of either set, the pad answer of the active pad's buttons (false while no pad is active).
class GameRepeatSource : public Input::RepeatSource,
                         public GameInput::TriggerSource,
                         public ControllerKeyMap::Query {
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

    bool IsKeyTriggered(uint64_t id) const override;
    bool IsPadTriggered(uint64_t id) const override;
    // A pad is active.
    bool IsControllerAvailable() const override;

private:
    const KeyBindings& m_bindings;
    const InputManager& m_input;
};

} // namespace Vantor::Velk
