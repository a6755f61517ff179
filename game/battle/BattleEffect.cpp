#include "game/battle/BattleEffect.h"

#include <memory>

namespace Vantor::Velk {

namespace {
std::unique_ptr<BattleEffectManager> g_managers[2];
}

void BattleEffectManager::Run(void*, uint32_t modeFlags) {
    ++m_runs;
    m_lastModeFlags = modeFlags;
}

namespace BattleEffect {

void CreateManagers() {
    for (auto& manager : g_managers) {
        if (!manager) {
            manager = std::make_unique<BattleEffectManager>();
        }
    }
}

void ReleaseManagers() {
    for (auto& manager : g_managers) {
        manager.reset();
    }
}

BattleEffectManager* GetManager(int32_t index) {
    return index == 0 || index == 1 ? g_managers[index].get() : nullptr;
}

void RunManagers(void* renderContext, int32_t index, uint32_t modeFlags) {
    for (int32_t which = 0; which < 2; ++which) {
        if ((index == which || index == 2) && g_managers[which]) {
            g_managers[which]->Run(renderContext, modeFlags);
        }
    }
}

} // namespace BattleEffect

} // namespace Vantor::Velk
