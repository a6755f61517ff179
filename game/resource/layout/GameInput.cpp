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

} // namespace

int32_t StepLock = 0;

void SetTriggerSource(const TriggerSource* source) {
    g_gameInputSource = source;
}

const TriggerSource* GetTriggerSource() {
    return g_gameInputSource;
}

bool IsButtonTriggered(uint64_t id) {
    if (StepLock == 0 && g_gameInputSource != nullptr &&
        (g_gameInputSource->IsKeyTriggered(id) || g_gameInputSource->IsPadTriggered(id))) {
        return true;
    }
    return ((id & ~kKindBits) & UiButtonLatch::GetInstance().Previous(InjectedKind(id))) != 0;
}

bool IsButtonRepeated(uint64_t id) {
    if (GameInputLock != 0) {
        return false;
    }
    const bool key = Input::IsKeyRepeat(id);
    const bool pad = Input::IsPadRepeat(id);
    return key || pad;
}

void InjectButton(uint64_t id) {
    UiButtonLatch::GetInstance().Trigger(InjectedKind(id), id & ~kKindBits);
}

} // namespace Vantor::Velk::GameInput
