#include "game/menu/stadium/VexilManager.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk::Menu::Vexil {

VexilManager::VexilManager() {
    InstanceSlot<VexilManager>::SetInstance(this);
}

VexilManager::~VexilManager() {
    InstanceSlot<VexilManager>::ClearInstance(this);
}

VexilManager* VexilManager::GetInstance() {
    return InstanceSlot<VexilManager>::GetInstance();
}

} // namespace Vantor::Velk::Menu::Vexil
