#include "game/battle/BattleCore.h"

#include <utility>

namespace Vantor::Velk {

BattleUnit* BattleTeam::CreateUnit(int32_t slot, int32_t cardIndex) {
    if (slot < 0 || slot >= kUnitSlots || cardIndex <= 0) {
        return nullptr;
    }
    units[static_cast<size_t>(slot)] = std::make_unique<BattleUnit>();
    units[static_cast<size_t>(slot)]->cardIndex = cardIndex;
    units[static_cast<size_t>(slot)]->chara.side = side;
    return units[static_cast<size_t>(slot)].get();
}

BattleUnit* BattleTeam::GetUnit(int32_t slot) const {
    return slot >= 0 && slot < kUnitSlots ? units[static_cast<size_t>(slot)].get() : nullptr;
}

void BattleManager::Begin() {
    FinishScenes();
    m_begun = true;
    m_steps = 0;
    m_teams[0] = BattleTeam{};
    m_teams[1] = BattleTeam{};
    m_teams[1].side = 1;
    m_state = BattleState{};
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

} // namespace Vantor::Velk
