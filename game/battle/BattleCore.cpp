#include "game/battle/BattleCore.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/ability/AbilityBanner.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/BattleContext.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "game/resource/GlobalRandom.h"
#include "engine/core/RandomGenerator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace Vantor::Velk {

BattleState::BattleState()
    : teamSet(std::make_unique<BattleTeamSet>()), stage(std::make_unique<BattleStage>()), field(teamSet.get()),
      abilityBanner(std::make_unique<AbilityBanner>()) {}

BattleState::~BattleState() {
    // The abilities may name units of the teams: they go first.
    DeleteSystemAbilities();
    DeleteTeamAbilities();
}

void BattleState::DeleteSystemAbilities() {
    std::vector<std::unique_ptr<CardAbility>> doomed = std::move(systemAbilities);
    systemAbilities.clear();
    doomed.clear();
}

void BattleState::DeleteTeamAbilities() {
    for (std::vector<std::unique_ptr<CardAbility>>& list : teamAbilities) {
        std::vector<std::unique_ptr<CardAbility>> doomed = std::move(list);
        list.clear();
        doomed.clear();
    }
}

BattleTeam::~BattleTeam() {
    releasing = true;
    for (std::unique_ptr<BattleUnit>& unit : units) {
        unit.reset();
    }
}

void BattleTeam::AddInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == 8) {
        energy.AddInt(channel, value, layer);
    }
}

int32_t BattleUnit::CanUseSpecial(int32_t strict, int32_t teamEnergy) const {
    if (attackBlocked != 0 || stamina.value <= 0) {
        return 0;
    }
    if (strict != 0 && (inAttackZone == 0 || teamEnergy < chara.GetSpecialMoveCost())) {
        return 0;
    }
    return 1;
}

namespace {

bool BattleCoreUnitEffectsSkipped(const BattleUnit& unit, int32_t force) {
    if (force != 0) {
        return false;
    }
    return (unit.actionState >= 11 && unit.actionState <= 13) || unit.effectsSuppressed != 0;
}

} // namespace

void BattleUnit::GetWorldPosition(float out[4]) const {
    for (size_t i = 0; i < 4; ++i) {
        out[i] = chara.position[i];
    }
}

void BattleUnit::CreateAbilities() {
    BattleManager* manager = GetBattleManager();
    const bool full = manager != nullptr && teamIndex >= 0 && teamIndex <= 1 &&
                      manager->GetState().settings.fullAbilitySet[teamIndex] != 0;
    CardAbilityFactory::FillUnitSlots(*this, full);
}

void BattleUnit::BecomeSummonedApp() {
    CardAbilityFactory::FillSummonedApp(*this);
}

void BattleUnit::PlayBuffEffect(int32_t force) {
    if (BattleCoreUnitEffectsSkipped(*this, force)) {
        return;
    }
    float at[4];
    GetWorldPosition(at);
    GetAbilityServices().PlayEffect(AbilityServices::kBuffEffect, at);
    GetAbilityServices().PlaySound(-1, AbilityServices::kEffectSheet, AbilityServices::kBuffSound, 0);
}

void BattleUnit::PlayDebuffEffect(int32_t force) {
    if (BattleCoreUnitEffectsSkipped(*this, force)) {
        return;
    }
    float at[4];
    GetWorldPosition(at);
    GetAbilityServices().PlayEffect(AbilityServices::kDebuffEffect, at);
    GetAbilityServices().PlaySound(-1, AbilityServices::kEffectSheet, AbilityServices::kDebuffSound, 0);
}

void BattleUnit::PlayAbilityPose(int32_t force) {
    if (BattleCoreUnitEffectsSkipped(*this, force)) {
        return;
    }
    GetAbilityServices().PlayAbilityPose(*this);
}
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
    held->team = this;
    held->teamIndex = unitSide;
    held->slotIndex = slot;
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
    units[static_cast<size_t>(slot)]->team = this;
    units[static_cast<size_t>(slot)]->teamIndex = side;
    units[static_cast<size_t>(slot)]->slotIndex = slot;
    return units[static_cast<size_t>(slot)].get();
}

BattleUnit* BattleTeam::GetUnit(int32_t slot) const {
    return slot >= 0 && slot < kUnitSlots ? units[static_cast<size_t>(slot)].get() : nullptr;
}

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

int32_t TeamBattleSystem::PlayAbilityCall(int32_t side) {
    if (side != 0 && side != 1) {
        return -1;
    }
    RandomGenerator* random = *GetGlobalRandom();
    const int32_t bit = random != nullptr ? static_cast<int32_t>(random->NextUInt() & 1u) : 0;
    m_lastCall = side * 2 + bit;
    return m_lastCall;
}

void TeamBattleSystem::ResendTeamState(int32_t side) {
    if (side == 0) {
        ++m_resends;
    }
}

} // namespace Vantor::Velk
