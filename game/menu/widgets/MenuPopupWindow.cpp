#include "game/menu/widgets/MenuPopupWindow.h"

#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

MenuPopupWindow::MenuPopupWindow() : StepPart("popup window"), slot(std::make_unique<LayoutAnimSlot>()) {}

MenuPopupWindow::~MenuPopupWindow() = default;

void MenuPopupWindow::Press() {
    if (GetPhase() == kShown) {
        SetPhase(kPressed);
    }
}

void MenuPopupWindow::Finish(bool forced) {
    if (GetPhase() == kPressed && !forced) {
        return;
    }
    SetPhase(kClosing);
}

bool MenuPopupWindow::IsClosePressed() const {
    if (inputEnabled == 0 || GetPhase() != kShown) {
        return false;
    }
    if (closeKey != 0 && GameInputLock == 0 && GameInput::IsButtonTriggered(closeKey)) {
        return true;
    }
    return slot->IsTouched(kReleasedTouch);
}

void MenuPopupWindow::UpdateOpening() {
    RunPhase(*slot, [this] { PlayRangeOnce(*slot, std::min(slot->GetFrame(), 0.0f), kOpenFrame); }, kShown);
}

void MenuPopupWindow::UpdateShown() {
    if (IsClosePressed()) {
        SetPhase(kPressed);
    }
}

void MenuPopupWindow::UpdatePressed() {
    RunPhase(*slot, [this] { PlayRangeOnce(*slot, kPressStart, kPressEnd); }, kShown);
}

void MenuPopupWindow::UpdateClosing() {
    RunPhase(*slot, [this] { PlayRangeOnce(*slot, std::min(slot->GetFrame(), kOpenFrame), 0.0f); }, kHidden);
}

void MenuPopupWindow::Update() {
    switch (GetPhase()) {
    case kOpening:
        UpdateOpening();
        break;
    case kShown:
        UpdateShown();
        break;
    case kPressed:
        UpdatePressed();
        break;
    case kClosing:
        UpdateClosing();
        break;
    default:
        break;
    }
    slot->Update();
}

} // namespace Vantor::Velk::Menu
