#include "game/resource/form/track/AnimationTrack.h"

namespace Vantor::Velk {

int32_t AnimationTrack::SaveMotionState(FormMotionState& out, const FormResource* /*resource*/) {
    out = ownMotion;
    ClearCarriedState();
    return 1;
}

int32_t AnimationTrack::LoadMotionState(const FormMotionState& state) {
    carriedMotion = state;
    hasCarriedMotion = true;
    stateBits &= ~1u;
    return 1;
}

void AnimationTrack::ClearCarriedState() {
    carriedMotion = FormMotionState();
    hasCarriedMotion = false;
    merging = 0;
}

} // namespace Vantor::Velk
