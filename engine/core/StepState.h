#pragma once
// A per-frame state machine counter shared by scenes, menus and player data. A step state may be
// linked weakly to a second one, which is put back to its own base step every time a step is set
// on the first (and so on down the chain). Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>

namespace Vantor {

struct StepState : HeapObject {
    // The step a reset returns to.
    int32_t baseStep = 0;
    // The step the owner is in; read and compared directly by the owner.
    int32_t currentStep = 0;
    // The state reset whenever this one's step is set; weak, so it never keeps its target alive.
    // Links must not form a cycle.
    std::weak_ptr<StepState> link;

    // A state made on the engine heap (base 0, current 0, no link), or empty when memory is out.
    static std::shared_ptr<StepState> Create();

    // Stores the step, then resets the linked state (if it is still owned) to its base step, which
    // resets its own link in turn. Setting the current step again still resets the chain.
    void SetStep(int32_t step);
};

} // namespace Vantor
