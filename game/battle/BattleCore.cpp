#include "game/battle/BattleCore.h"

#include <utility>

namespace Vantor::Velk {

void BattleManager::Begin() {
    FinishScenes();
    m_begun = true;
    m_steps = 0;
    m_teams[0] = BattleTeam{};
    m_teams[1] = BattleTeam{};
}

BattleTeam* BattleManager::GetTeam(int32_t side) {
    return side == 0 || side == 1 ? &m_teams[side] : nullptr;
}

void BattleManager::PushScene(std::unique_ptr<BattleScene> scene) {
    if (!scene) {
        return;
    }
    m_scenes.push_back(std::move(scene));
    m_scenes.back()->Start();
}

BattleScene* BattleManager::GetTopScene() const {
    return m_scenes.empty() ? nullptr : m_scenes.back().get();
}

void BattleManager::UpdateTopScene() {
    if (BattleScene* top = GetTopScene()) {
        top->Update();
    }
}

void BattleManager::FinishScenes() {
    while (!m_scenes.empty()) {
        m_scenes.pop_back();
    }
}

BattleHolder::~BattleHolder() {
    manager.FinishScenes();
}

BattleContext& BattleContext::GetInstance() {
    static BattleContext context;
    return context;
}

uint8_t BattleContext::GetModeFlag() const {
    if (modeObject == nullptr || (battleKind != 3 && battleKind != 4)) {
        return 0;
    }
    return modeObject->GetKindFlag(battleKind - 3);
}

TeamBattleSystem& TeamBattleSystem::GetInstance() {
    static TeamBattleSystem system;
    return system;
}

void TeamBattleSystem::NotifyEnd() {
    if (m_endCallback) {
        // A copy: the callback may clear the slot while it runs.
        EndCallback callback = m_endCallback;
        callback(0);
    }
}

RandomGenerator& GetBattleRandom() {
    static RandomGenerator generator;
    return generator;
}

} // namespace Vantor::Velk
