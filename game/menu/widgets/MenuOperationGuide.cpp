#include "game/menu/widgets/MenuOperationGuide.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk::Menu {

MenuOperationGuide::MenuOperationGuide() {
    InstanceSlot<MenuOperationGuide>::SetInstance(this);
}

MenuOperationGuide::~MenuOperationGuide() {
    InstanceSlot<MenuOperationGuide>::ClearInstance(this);
}

MenuOperationGuide* MenuOperationGuide::GetInstance() {
    return InstanceSlot<MenuOperationGuide>::GetInstance();
}

} // namespace Vantor::Velk::Menu
