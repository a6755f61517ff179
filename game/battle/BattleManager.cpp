#include "game/battle/BattleManager.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/ability/CardAbility.h"

#include <memory>
#include <utility>

namespace Vantor::Velk {

void BattleManager::Begin() {
    FinishScenes();
    m_begun = true;
    m_steps = 0;
    // The former battle's abilities go while their teams still exist.
    m_state.DeleteSystemAbilities();
    m_state.DeleteTeamAbilities();
    m_state = BattleState{};
    for (int32_t view = 0; view < 2; ++view) {
        m_state.directors[static_cast<size_t>(view)] = std::make_shared<BattleCamera>(view);
    }
}

void BattleManager::Step() {
    ++m_steps;
    if (m_state.teamSet) {
        m_state.teamSet->Update();
    }
    if (m_state.stage && (m_state.stage->flags & BattleStage::kReady) != 0) {
        m_state.stage->Update();
    }
}

void BattleManager::AddSystemAbility(std::unique_ptr<CardAbility> ability) {
    if (ability) {
        m_state.systemAbilities.push_back(std::move(ability));
    }
}

void BattleManager::AddTeamAbility(int32_t team, std::unique_ptr<CardAbility> ability) {
    if (ability && team >= 0 && team <= 1) {
        m_state.teamAbilities[static_cast<size_t>(team)].push_back(std::move(ability));
    }
}

const std::shared_ptr<BattleTeam>& BattleManager::GetTeam(int32_t side) {
    static const std::shared_ptr<BattleTeam> kNoTeam;
    return m_state.field ? m_state.field->GetTeam(side) : kNoTeam;
}

void BattleManager::CreateField(std::shared_ptr<BattleTeam> team0, std::shared_ptr<BattleTeam> team1) {
    if (!m_state.field) {
        m_state.field = std::make_unique<BattleField>(std::move(team0), std::move(team1));
    }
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

} // namespace Vantor::Velk
