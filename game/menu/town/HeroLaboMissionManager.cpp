#include "game/menu/town/HeroLaboMissionManager.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

HeroLaboMissionManager::HeroLaboMissionManager() {
    InstanceSlot<HeroLaboMissionManager>::SetInstance(this);
}

HeroLaboMissionManager::~HeroLaboMissionManager() {
    InstanceSlot<HeroLaboMissionManager>::ClearInstance(this);
}

HeroLaboMissionManager* HeroLaboMissionManager::GetInstance() {
    return InstanceSlot<HeroLaboMissionManager>::GetInstance();
}

} // namespace Vantor::Velk
