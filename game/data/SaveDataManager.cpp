#include "game/data/SaveDataManager.h"

namespace Vantor::Velk {

namespace {
SaveDataManager* g_saveDataManager = nullptr;
}

SaveDataManager::~SaveDataManager() {
    if (g_saveDataManager == this) {
        g_saveDataManager = nullptr;
    }
}

SaveDataManager* SaveDataManager::GetInstance() {
    return g_saveDataManager;
}

void SaveDataManager::SetInstance(SaveDataManager* manager) {
    g_saveDataManager = manager;
}

} // namespace Vantor::Velk
