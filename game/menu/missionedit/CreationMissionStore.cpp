#include "game/menu/missionedit/CreationMissionStore.h"

namespace Vantor::Velk {

namespace {
CreationMissionStore* g_creationMissionStoreInstance = nullptr;
}

CreationMissionStore::CreationMissionStore() {
    g_creationMissionStoreInstance = this;
}

CreationMissionStore::~CreationMissionStore() {
    if (g_creationMissionStoreInstance == this) {
        g_creationMissionStoreInstance = nullptr;
    }
}

CreationMissionStore* CreationMissionStore::GetInstance() {
    return g_creationMissionStoreInstance;
}

} // namespace Vantor::Velk
