#include "game/menu/widgets/MenuButton.h"

#include "game/battle/TouchTracker.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

namespace Vantor::Velk::Menu {

MenuButton::MenuButton(float x, float y, float width, float height, bool direct)
    : direct(direct), left(x), top(y), right(x + width), bottom(y + height) {}

void MenuButton::StartLoad() {}

bool MenuButton::IsReady() {
    return true;
}

void MenuButton::Build() {}

void MenuButton::Open() {}

void MenuButton::Update() {
    prevSelected = selected;
    prevDecided = decided;
    bool tapped = false;
    int32_t x = 0;
    int32_t y = 0;
    if (GetReleasedTouchPosition(&x, &y)) {
        tapped = HitTest(static_cast<float>(x), static_cast<float>(y));
    }
    if (!selected && !direct) {
        if (tapped) {
            SelectByTouch();
        }
        return;
    }
    if (!IsActive() || !visible || !IsEnabled()) {
        return;
    }
    bool key = false;
    if (acceptsKeys) {
        if (shortcutKey != 0) {
            key = GameInputLock == 0 && GameInput::IsButtonTriggered(static_cast<uint64_t>(shortcutKey));
        } else if (selected && GameInputLock == 0) {
            key = GameInput::IsButtonTriggered(kDecideKey);
        }
    }
    if (tapped || key) {
        Decide();
    }
}

void MenuButton::PreDraw() {}

void MenuButton::Draw(Vantor::Kestra::EmDrawContext&, int32_t) {}

void MenuButton::Show() {
    Activate();
}

void MenuButton::Hide() {
    Deactivate();
}

void MenuButton::Select() {
    selected = true;
    if (group == nullptr) {
        return;
    }
    group->selectedIndex = group->IndexOf(this);
    for (MenuButton* member : group->GetMembers()) {
        if (member != this) {
            member->Deselect();
        }
    }
}

void MenuButton::Deselect() {
    selected = false;
    decided = false;
    prevSelected = false;
    prevDecided = false;
}

void MenuButton::SetDecided() {
    decided = true;
    prevDecided = false;
}

void MenuButton::ClearDecided() {
    decided = false;
    prevDecided = false;
}

void MenuButton::Reset() {
    selected = false;
    decided = false;
    prevSelected = false;
    prevDecided = false;
}

void MenuButton::Activate() {
    active = true;
}

void MenuButton::Deactivate() {
    active = false;
}

bool MenuButton::IsSelected() {
    return selected;
}

bool MenuButton::IsJustSelected() {
    return selected && !prevSelected;
}

bool MenuButton::IsDecided() {
    return decided;
}

bool MenuButton::IsJustDecided() {
    return decided && !prevDecided;
}

bool MenuButton::IsAvailable() {
    return true;
}

bool MenuButton::IsActive() {
    return active;
}

bool MenuButton::IsEnabled() {
    return enabled;
}

void MenuButton::SetEnabled(bool on) {
    enabled = on;
}

void MenuButton::SetGroup(MenuButtonGroup* owner) {
    group = owner;
}

void MenuButton::SetShortcutKey(uint32_t key) {
    shortcutKey = key;
}

bool MenuButton::HitTest(float x, float y) {
    return IsActive() && left <= x && x <= right && top <= y && y <= bottom;
}

void MenuButton::SetVisible(bool on) {
    visible = on;
}

void MenuButton::Decide() {
    if (!IsSelected()) {
        Select();
    }
    SetDecided();
}

void MenuButton::SelectByTouch() {
    Select();
}

void MenuButtonGroup::Add(MenuButton* button) {
    m_members.push_back(button);
    button->SetGroup(this);
}

bool MenuButtonGroup::AnyJustDecided() const {
    for (MenuButton* member : m_members) {
        if (member->IsJustDecided()) {
            return true;
        }
    }
    return false;
}

bool MenuButtonGroup::AnyJustSelected() const {
    for (MenuButton* member : m_members) {
        if (member->IsJustSelected()) {
            return true;
        }
    }
    return false;
}

bool MenuButtonGroup::AnySelected() const {
    for (MenuButton* member : m_members) {
        if (member->IsSelected()) {
            return true;
        }
    }
    return false;
}

void MenuButtonGroup::ResetAll() {
    for (MenuButton* member : m_members) {
        member->Reset();
    }
}

void MenuButtonGroup::DeselectAll() {
    for (MenuButton* member : m_members) {
        member->Deselect();
    }
}

int32_t MenuButtonGroup::IndexOf(const MenuButton* button) const {
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i] == button) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool GetReleasedTouchPosition(int32_t* x, int32_t* y) {
    const TouchTracker* tracker = TouchTracker::GetInstance();
    if (tracker == nullptr) {
        return false;
    }
    for (const TouchPoint& point : tracker->touches) {
        if (point.state == TouchState::kTappedLate) {
            *x = point.x;
            *y = point.y;
            return true;
        }
    }
    return false;
}

} // namespace Vantor::Velk::Menu
