#pragma once
// The game's input queries: was an action triggered in this update, is it held, was it released, does
// it auto-repeat, was any menu action triggered. An action id is a 64-bit mask; with bit 60 set it
// names configurable actions (bits 0..17), otherwise actions of the fixed binding tables. The answer
// combines the keyboard and pad bindings (asked through the trigger source the game root installs;
// the keyboard first, the pad only while a pad is active), the game input lock (GameInputLock), the
// step lock and the buttons injected by touching on-screen button icons. Main thread only.

#include <cstdint>

namespace Vantor::Velk::GameInput {

constexpr uint64_t kConfigurable = uint64_t{1} << 60;
constexpr uint64_t kKindBits = uint64_t{0xF} << 60;
// The configurable actions: bits 0..17.
constexpr int32_t kConfigurableActions = 18;

// Menu buttons (configurable actions).
constexpr uint64_t kDecide = kConfigurable | 0x1;
constexpr uint64_t kCancel = kConfigurable | 0x2;
constexpr uint64_t kUp = kConfigurable | 0x20;
constexpr uint64_t kDown = kConfigurable | 0x40;
constexpr uint64_t kLeft = kConfigurable | 0x80 | 0x200;
constexpr uint64_t kRight = kConfigurable | 0x100 | 0x400;

// What the queries ask of the input layer about the keys and the active pad's buttons bound to any
// action of the id: held now, went down in this update, went up in this update.
class TriggerSource {
public:
    virtual ~TriggerSource() = default;
    virtual bool IsKeyDown(uint64_t id) const = 0;
    virtual bool IsKeyTriggered(uint64_t id) const = 0;
    virtual bool IsKeyReleased(uint64_t id) const = 0;
    virtual bool IsPadDown(uint64_t id) const = 0;
    virtual bool IsPadTriggered(uint64_t id) const = 0;
    virtual bool IsPadReleased(uint64_t id) const = 0;
};

// Installs the source (used, not owned; null: no key or pad counts).
void SetTriggerSource(const TriggerSource* source);
const TriggerSource* GetTriggerSource();

// Non-zero while the battle event runs extra battle steps inside one frame: only injected buttons
// trigger then.
extern int32_t StepLock;

// (step lock clear and (keyboard or pad triggered)) or an injected button of the id's kind shares a
// bit with it. The input lock is not consulted.
bool IsButtonTriggered(uint64_t id);
// Keyboard or pad triggered; false under the input lock or the step lock. Injected buttons do not count.
bool IsButtonTriggeredByPlayer(uint64_t id);
// Keyboard or pad held; false under the input lock. The step lock is not consulted.
bool IsButtonDown(uint64_t id);
// Keyboard or pad released; false under the input lock or the step lock.
bool IsButtonReleased(uint64_t id);
// The auto-repeat of a held action on the keyboard or the pad (held 30 updates, then every 11th);
// false under the input lock. Call once per update per id: the repeat counts advance with each call.
bool IsButtonRepeated(uint64_t id);
// One of the twelve menu actions triggered (IsButtonTriggered); false under the input lock.
bool IsAnyMenuButtonTriggered();

// Records a touched on-screen button; it is seen by the queries during the next update only.
void InjectButton(uint64_t id);
// End of an update: the buttons injected during it become the ones the queries see.
void LatchInjectedButtons();

} // namespace Vantor::Velk::GameInput
