#pragma once
// The track of Animation lines (line type 4), as far as the form player needs it: the motion state
// it hands on over a group switch, the state carried in from the previous group and the switch
// that places the character by the carried transform. Playing the character's motions is not part
// of this class yet.

#include "game/resource/form/TimelineTrack.h"

namespace Vantor::Velk {

class AnimationTrack : public TimelineTrack {
public:
    // Copies the own motion state into out, then drops the carried state; 1.
    int32_t SaveMotionState(FormMotionState& out, const FormResource* resource) override;
    // Takes the state as the carried one and clears state bit 0 (the next evaluation merges from
    // it); 1.
    int32_t LoadMotionState(const FormMotionState& state) override;
    // Drops the carried motion state and stops merging.
    void ClearCarriedState() override;
    void UseCarriedTransform(int32_t flag) override { useCarriedTransform = flag; }

    // What a "merge_save" flag saves of this line (the motion list stays empty until the line
    // plays motions).
    FormMergeRecord mergeRecord;

    FormMotionState ownMotion;
    FormMotionState carriedMotion;
    bool hasCarriedMotion = false;
    int32_t merging = 0;
    uint32_t stateBits = 0;
};

} // namespace Vantor::Velk
