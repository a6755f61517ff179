#include "game/menu/widgets/DecideInput.h"

#include "engine/core/input/PointerState.h"
#include "game/battle/TouchTracker.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

namespace Vantor::Velk::Menu {

bool IsDecideInput() {
    if (GameInputLock == 0 && GameInput::IsButtonTriggered(kDecideButtonMask)) {
        return true;
    }
    if (const TouchTracker* tracker = TouchTracker::GetInstance()) {
        for (const TouchPoint& point : tracker->touches) {
            if (point.state == TouchState::kTappedLate) {
                return true;
            }
        }
    }
    return Input::GetPointerState().triggered != 0;
}

} // namespace Vantor::Velk::Menu
