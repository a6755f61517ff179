#include "engine/core/StepState.h"

namespace Vantor {

std::shared_ptr<StepState> StepState::Create() {
    StepState* state = new StepState();
    if (state == nullptr) {
        return {};
    }
    return std::shared_ptr<StepState>(state);
}

void StepState::SetStep(int32_t step) {
    currentStep = step;
    // Down the chain: each linked state goes back to its base, which in turn resets its link.
    std::shared_ptr<StepState> next = link.lock();
    while (next) {
        next->currentStep = next->baseStep;
        next = next->link.lock();
    }
}

} // namespace Vantor
