#pragma once
// The game's input queries: was an action triggered in this update. An action id is a 64-bit mask;
// with bit 60 set it names configurable actions (bits 0..17), otherwise actions of the fixed
// binding tables. The answer combines the keyboard and pad bindings (asked through the trigger
// source the game root installs), the step lock and the buttons injected by touching on-screen
// button icons. Main thread only.

#include <cstdint>

namespace Vantor::Velk::GameInput {

constexpr uint64_t kConfigurable = uint64_t{1} << 60;
constexpr uint64_t kKindBits = uint64_t{0xF} << 60;

// Menu buttons (configurable actions).
constexpr uint64_t kDecide = kConfigurable | 0x1;
constexpr uint64_t kCancel = kConfigurable | 0x2;
constexpr uint64_t kUp = kConfigurable | 0x20;
constexpr uint64_t kDown = kConfigurable | 0x40;
constexpr uint64_t kLeft = kConfigurable | 0x80 | 0x200;
constexpr uint64_t kRight = kConfigurable | 0x100 | 0x400;

// What the queries ask of the input layer: whether a key or pad button bound to any action of the
// id went down in this update. The pad answer is false while no pad is active.
class TriggerSource {
public:
    virtual ~TriggerSource() = default;
    virtual bool IsKeyTriggered(uint64_t id) const = 0;
    virtual bool IsPadTriggered(uint64_t id) const = 0;
};

// Installs the source (used, not owned; null: no key or pad counts).
void SetTriggerSource(const TriggerSource* source);
const TriggerSource* GetTriggerSource();

// Non-zero while the battle event runs extra battle steps inside one frame: only injected buttons
// count then.
extern int32_t StepLock;

// (step lock clear and (keyboard or pad triggered)) or an injected button of the id's kind shares a
// bit with it. The game input lock is not consulted.
bool IsButtonTriggered(uint64_t id);
// The auto-repeat of a held action (first at 30 held frames, then every 11): its keyboard or pad
// binding, counted per id; false while GameInputLock is set. Ask once per frame per id.
bool IsButtonRepeated(uint64_t id);
// Records a touched on-screen button; it is seen by the queries during the next update only.
void InjectButton(uint64_t id);

} // namespace Vantor::Velk::GameInput
