#pragma once
// The base of the step parts (windows, buttons, message boxes): a phase and a sub-step, each a shared
// step state, the phase linked to the sub-step so that every phase change puts the sub-step back to 0.
// Owners read the phase. Main thread only.

#include "engine/core/StepState.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Vantor::Velk {
class LayoutAnimSlot;
}

namespace Vantor::Velk::Menu {

// Runs the slot once from start to end (backwards when start is greater): loop off, nothing queued,
// the frame applied at once.
void PlayRangeOnce(LayoutAnimSlot& slot, float start, float end);
// A phase's wait on its animation: finished, or (so that no screen waits for ever) the slot holds no
// animation, which is logged once per call site through the given flag.
bool IsWaitOver(const LayoutAnimSlot& slot, const char* owner, bool& logged);

class StepPart {
public:
    // owner: the part's name in log lines.
    explicit StepPart(const char* owner);
    virtual ~StepPart() = default;
    StepPart(const StepPart&) = delete;
    StepPart& operator=(const StepPart&) = delete;

    int32_t GetPhase() const { return phase ? phase->currentStep : 0; }
    int32_t GetSubStep() const { return subStep ? subStep->currentStep : 0; }
    // A phase change (the sub-step returns to 0, also for the same phase).
    void SetPhase(int32_t value);
    // From phase 0 only: phase 1 (the opening).
    void Open();
    void NextSubStep();

    std::shared_ptr<StepState> phase;
    std::shared_ptr<StepState> subStep;

protected:
    // The phase handler pattern, one sub-step per call: 0 runs `start`; 1 waits for the slot's
    // animation (IsWaitOver), then runs `finished`; 2 sets the phase `next`.
    template <class Start, class Finished>
    void RunPhase(const LayoutAnimSlot& waited, Start&& start, Finished&& finished, int32_t next) {
        switch (GetSubStep()) {
        case 0:
            start();
            NextSubStep();
            break;
        case 1:
            if (IsWaitOver(waited, m_owner, m_waitLogged)) {
                finished();
                NextSubStep();
            }
            break;
        default:
            SetPhase(next);
            break;
        }
    }
    template <class Start> void RunPhase(const LayoutAnimSlot& waited, Start&& start, int32_t next) {
        RunPhase(waited, std::forward<Start>(start), [] {}, next);
    }

private:
    const char* m_owner;
    bool m_waitLogged = false;
};


} // namespace Vantor::Velk::Menu
