#pragma once
// The game's answers to the input queries: the game input lock, and which keys and active-pad buttons
// bound to the actions of an id are held, went down or went up in this update. Every query and the
// auto-repeat counters resolve an id through the key bindings' queries: an id with bit 60 names the
// configurable actions of its bits 0..17 (the keys of either keyboard set, the pad buttons of the game
// map), an id without it the fixed panel actions. The keys are looked up by the virtual keys their
// scan codes resolve to. The game root installs the source once the key bindings exist. Main thread
// only.

#include "game/data/ControllerKeyMap.h"
#include "game/resource/layout/GameInput.h"
#include "game/spine/HardwareInput.h"

namespace Vantor {
class InputManager;
}

namespace Vantor::Velk {

class KeyBindings;

class GameRepeatSource : public Input::RepeatSource,
                         public GameInput::TriggerSource,
                         public ControllerKeyMap::Query {
public:
    // Reads the bindings and the keyboard of the given objects; both are used, not owned, and must
    // outlive the source while it is installed.
    GameRepeatSource(const KeyBindings& bindings, const InputManager& input);

    bool IsInputLocked() const override;
    // Down when a key of either keyboard set bound to an action of the id is down.
    bool IsKeyActionDown(uint64_t actionId) const override;
    // Down when a pad button bound to an action of the id is down in the active pad's snapshot.
    bool IsPadActionDown(uint64_t actionId) const override;
    // Nothing in the game sets a pad guard: never guarded.
    bool IsPadGuarded() const override;

    bool IsKeyDown(uint64_t id) const override;
    bool IsKeyTriggered(uint64_t id) const override;
    bool IsKeyReleased(uint64_t id) const override;
    // The pad answers are false while no pad is active.
    bool IsPadDown(uint64_t id) const override;
    bool IsPadTriggered(uint64_t id) const override;
    bool IsPadReleased(uint64_t id) const override;
    // A pad is active.
    bool IsControllerAvailable() const override;

private:
    // KeyboardDeviceBase's IsKeyDown, IsKeyPressed or IsKeyReleased.
    using KeyTest = int32_t (*)(const InputManager& input, int32_t key);
    bool AnyBoundKey(uint64_t id, KeyTest test) const;
    // The active pad's buttons held, pressed or released in this update.
    bool AnyBoundButton(uint64_t id, uint32_t buttons) const;

    const KeyBindings& m_bindings;
    const InputManager& m_input;
};

} // namespace Vantor::Velk
