#include "game/menu/widgets/ButtonGuideBar.h"

#include "engine/core/InstanceSlot.h"
#include "game/menu/widgets/InputIconSprites.h"

namespace Vantor::Velk::Menu {

ButtonGuideBar::ButtonGuideBar() : m_iconSprites(std::make_unique<InputIconSprites>()) {
    InstanceSlot<ButtonGuideBar>::SetInstance(this);
}

ButtonGuideBar::~ButtonGuideBar() {
    InstanceSlot<ButtonGuideBar>::ClearInstance(this);
}

ButtonGuideBar* ButtonGuideBar::GetInstance() {
    return InstanceSlot<ButtonGuideBar>::GetInstance();
}

} // namespace Vantor::Velk::Menu
