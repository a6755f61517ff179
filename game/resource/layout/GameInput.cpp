#include "game/resource/layout/GameInput.h"

#include "game/resource/UiButtonLatch.h"
#include "game/spine/HardwareInput.h"

namespace Vantor::Velk::GameInput {

namespace {

const TriggerSource* g_gameInputSource = nullptr;

// The injected-button mask of the id's kind: 0 configurable, 1 fixed.
int32_t InjectedKind(uint64_t id) {
    return (id & kConfigurable) != 0 ? 0 : 1;
}

bool IsInjected(uint64_t id) {
    return ((id & ~kKindBits) & UiButtonLatch::GetInstance().Previous(InjectedKind(id))) != 0;
}

bool IsInputLocked() {
    return GameInputLock != 0;
}

bool IsPadActive() {
    return Input::GetActivePad() != Input::kNoActivePad;
}

// The keyboard's answer, then the active pad's when the keyboard said no.
template <class KeyQuery, class PadQuery> bool AskKeysThenPad(uint64_t id, KeyQuery keys, PadQuery pad) {
    if (g_gameInputSource == nullptr) {
        return false;
    }
    return (g_gameInputSource->*keys)(id) || (IsPadActive() && (g_gameInputSource->*pad)(id));
}

bool IsTriggeredOnDevices(uint64_t id) {
    return AskKeysThenPad(id, &TriggerSource::IsKeyTriggered, &TriggerSource::IsPadTriggered);
}

// The menu actions in the order IsAnyMenuButtonTriggered tries them.
constexpr int32_t kMenuActionBits[] = {0, 1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10};

} // namespace

int32_t StepLock = 0;

void SetTriggerSource(const TriggerSource* source) {
    g_gameInputSource = source;
}

const TriggerSource* GetTriggerSource() {
    return g_gameInputSource;
}

bool IsButtonTriggered(uint64_t id) {
    if (StepLock == 0 && IsTriggeredOnDevices(id)) {
        return true;
    }
    return IsInjected(id);
}

bool IsButtonTriggeredByPlayer(uint64_t id) {
    if (IsInputLocked() || StepLock != 0) {
        return false;
    }
    return IsTriggeredOnDevices(id);
}

bool IsButtonDown(uint64_t id) {
    if (IsInputLocked()) {
        return false;
    }
    return AskKeysThenPad(id, &TriggerSource::IsKeyDown, &TriggerSource::IsPadDown);
}

bool IsButtonReleased(uint64_t id) {
    if (IsInputLocked() || StepLock != 0) {
        return false;
    }
    return AskKeysThenPad(id, &TriggerSource::IsKeyReleased, &TriggerSource::IsPadReleased);
}

bool IsButtonRepeated(uint64_t id) {
    if (IsInputLocked()) {
        return false;
    }
    return Input::IsKeyRepeat(id) || Input::IsPadRepeat(id);
}

bool IsAnyMenuButtonTriggered() {
    if (IsInputLocked()) {
        return false;
    }
    for (int32_t bit : kMenuActionBits) {
        if (IsButtonTriggered(kConfigurable | (uint64_t{1} << bit))) {
            return true;
        }
    }
    return false;
}

void InjectButton(uint64_t id) {
    UiButtonLatch::GetInstance().Trigger(InjectedKind(id), id & ~kKindBits);
}

void LatchInjectedButtons() {
    UiButtonLatch::GetInstance().Latch();
}

} // namespace Vantor::Velk::GameInput
