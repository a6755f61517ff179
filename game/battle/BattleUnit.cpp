#include "game/battle/BattleUnit.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/CardAbilityFactory.h"

#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

bool BattleUnit::AdvanceOrderCount(bool takeStep) {
    const int32_t maxAttacks = 1 + chara.extraAttacks[0] + chara.extraAttacks[1];
    if (takeStep) {
        ++orderStep;
        return orderedCount + orderStep > maxAttacks;
    }
    if (orderedCount >= maxAttacks) {
        return true;
    }
    ++orderedCount;
    orderStep = 0;
    return orderedCount >= maxAttacks;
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

bool BattleUnitEffectsSkipped(const BattleUnit& unit, int32_t force) {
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
    if (BattleUnitEffectsSkipped(*this, force)) {
        return;
    }
    float at[4];
    GetWorldPosition(at);
    GetAbilityServices().PlayEffect(AbilityServices::kBuffEffect, at);
    GetAbilityServices().PlaySound(-1, AbilityServices::kEffectSheet, AbilityServices::kBuffSound, 0);
}

void BattleUnit::PlayDebuffEffect(int32_t force) {
    if (BattleUnitEffectsSkipped(*this, force)) {
        return;
    }
    float at[4];
    GetWorldPosition(at);
    GetAbilityServices().PlayEffect(AbilityServices::kDebuffEffect, at);
    GetAbilityServices().PlaySound(-1, AbilityServices::kEffectSheet, AbilityServices::kDebuffSound, 0);
}

void BattleUnit::PlayAbilityPose(int32_t force) {
    if (BattleUnitEffectsSkipped(*this, force)) {
        return;
    }
    GetAbilityServices().PlayAbilityPose(*this);
}

} // namespace Vantor::Velk
