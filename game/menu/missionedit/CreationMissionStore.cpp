#include "game/menu/missionedit/CreationMissionStore.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

CreationMissionStore::CreationMissionStore() {
    InstanceSlot<CreationMissionStore>::SetInstance(this);
}

CreationMissionStore::~CreationMissionStore() {
    InstanceSlot<CreationMissionStore>::ClearInstance(this);
}

CreationMissionStore* CreationMissionStore::GetInstance() {
    return InstanceSlot<CreationMissionStore>::GetInstance();
}

} // namespace Vantor::Velk
