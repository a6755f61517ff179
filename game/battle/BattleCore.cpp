#include "game/battle/BattleCore.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeamSet.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace Vantor::Velk {

BattleState::BattleState() : teamSet(std::make_unique<BattleTeamSet>()), stage(std::make_unique<BattleStage>()) {}

BattleState::~BattleState() = default;
BattleState::BattleState(BattleState&&) noexcept = default;
BattleState& BattleState::operator=(BattleState&&) noexcept = default;

int32_t BattleTeam::CreateUnit(int32_t unitSide, int32_t slot, int32_t cardIndex, int32_t typeValue,
                               int32_t initialResourceSlot) {
    if (slot < 0 || slot >= kUnitSlots || cardIndex <= 0) {
        return 0;
    }
    auto& held = units[static_cast<size_t>(slot)];
    held.reset();
    held = std::make_unique<BattleUnit>();
    held->cardIndex = cardIndex;
    held->typeValue = typeValue;
    held->chara.resourceSlot = initialResourceSlot;
    if (held->chara.Setup(unitSide, slot, cardIndex, held.get(), 0, 0) != 1) {
        held.reset();
        return 0;
    }
    return 1;
}

void BattleTeam::Update() {
    int64_t sum = 0;
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (unit) {
            sum += ComputeUnitPower(unit->chara);
        }
    }
    powerSum = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

BattleUnit* BattleTeam::AddUnit(int32_t slot, int32_t cardIndex) {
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

BattleTeam* BattleManager::GetTeam(int32_t side) {
    return m_state.teamSet ? m_state.teamSet->GetTeam(side).get() : nullptr;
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
