#include "game/resource/layout/CommonButtonPrompt.h"

#include "game/resource/layout/LayoutAnim.h"

namespace Vantor::Velk {

CommonButtonPrompt::~CommonButtonPrompt() {
    LayoutAnim::Release(&anim);
}

void CommonButtonPrompt::PlayLoop() {
    phase = kLoop;
    if (LayoutAnim* record = LayoutAnim::FromHandle(anim)) {
        record->flags = (record->flags & ~LayoutAnimFlag::Paused) | LayoutAnimFlag::Loop;
    }
}

void CommonButtonPrompt::Hide() {
    phase = kHidden;
    LayoutAnim::Hide(anim);
}

bool CommonButtonPrompt::IsAnimFinished() const {
    return LayoutAnim::IsFinished(anim) != 0;
}

void CommonButtonPrompt::Step() {
    switch (phase) {
    case kIn:
        if (IsAnimFinished()) {
            PlayLoop();
        }
        break;
    case kPush:
    case kOut:
    case kOutFast:
        if (IsAnimFinished()) {
            Hide();
        }
        break;
    case kHideNow:
        Hide();
        break;
    default:
        break;
    }
}

} // namespace Vantor::Velk
