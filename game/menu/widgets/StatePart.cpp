#include "game/menu/widgets/StatePart.h"

namespace Vantor::Velk::Menu {

void StatePart::Run() {
    if (state != nullptr) {
        (this->*state)();
    }
}

void StatePart::SetState(Handler handler) {
    state = handler;
    frameCount = 0;
    subStep = 0;
}

void StatePart::Tick() {
    previousFrameCount = static_cast<int32_t>(frameCount);
    if (frameCount != 0xFFFFFFFFu) {
        ++frameCount;
    }
    Run();
}

bool IsIdle(const StatePart& part) {
    return part.state == &StatePart::Idle;
}

} // namespace Vantor::Velk::Menu
