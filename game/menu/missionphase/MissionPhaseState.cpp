#include "game/menu/missionphase/MissionPhaseState.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

MissionPhaseState::MissionPhaseState() {
    InstanceSlot<MissionPhaseState>::SetInstance(this);
}

MissionPhaseState::~MissionPhaseState() {
    InstanceSlot<MissionPhaseState>::ClearInstance(this);
}

MissionPhaseState* MissionPhaseState::GetInstance() {
    return InstanceSlot<MissionPhaseState>::GetInstance();
}

void MissionPhaseHelper::StartLoad() {
    m_started = true;
}

} // namespace Vantor::Velk
