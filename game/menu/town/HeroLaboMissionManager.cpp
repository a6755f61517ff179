#include "game/menu/town/HeroLaboMissionManager.h"

namespace Vantor::Velk {

namespace {
HeroLaboMissionManager* g_heroLaboMissionManagerInstance = nullptr;
}

HeroLaboMissionManager::HeroLaboMissionManager() {
    g_heroLaboMissionManagerInstance = this;
}

HeroLaboMissionManager::~HeroLaboMissionManager() {
    if (g_heroLaboMissionManagerInstance == this) {
        g_heroLaboMissionManagerInstance = nullptr;
    }
}

HeroLaboMissionManager* HeroLaboMissionManager::GetInstance() {
    return g_heroLaboMissionManagerInstance;
}

} // namespace Vantor::Velk
