#include "game/menu/widgets/StepPart.h"

#include "engine/core/Log.h"
#include "game/resource/layout/LayoutAnimSlot.h"

namespace Vantor::Velk::Menu {

StepPart::StepPart(const char* owner)
    : phase(StepState::Create()), subStep(StepState::Create()), m_owner(owner) {
    if (phase && subStep) {
        phase->link = subStep;
    }
}

void StepPart::SetPhase(int32_t value) {
    if (phase) {
        phase->SetStep(value);
    }
}

void StepPart::Open() {
    if (GetPhase() == 0) {
        SetPhase(1);
    }
}

void StepPart::NextSubStep() {
    if (subStep) {
        subStep->SetStep(subStep->currentStep + 1);
    }
}

void PlayRangeOnce(LayoutAnimSlot& slot, float start, float end) {
    slot.Play(start, end, false, false);
}

bool IsWaitOver(const LayoutAnimSlot& slot, const char* owner, bool& logged) {
    if (slot.handle == 0) {
        if (!logged) {
            logged = true;
            LogPrint("Menu", "%s: no animation to wait for; the wait counts as finished", owner);
        }
        return true;
    }
    return slot.IsFinished();
}

} // namespace Vantor::Velk::Menu
