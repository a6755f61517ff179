#include "game/menu/missionphase/MissionPhaseState.h"

namespace Vantor::Velk {

namespace {
MissionPhaseState* g_instance = nullptr;
}

MissionPhaseState::MissionPhaseState() {
    g_instance = this;
}

MissionPhaseState::~MissionPhaseState() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

MissionPhaseState* MissionPhaseState::GetInstance() {
    return g_instance;
}

void MissionPhaseHelper::StartLoad() {
    m_started = true;
}

} // namespace Vantor::Velk
