#include "game/battle/ability/CardAbilityAttackTrigger.h"

#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityTiming.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kTriggerGiantBody = 3;

} // namespace

CardAbilityAttackTrigger::CardAbilityAttackTrigger(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kKind) {}

int32_t CardAbilityAttackTrigger::CheckCondition() {
    if (owner == nullptr) {
        return AbilityAnswer::kBlocked;
    }
    if (giantOnly != 0 && owner->chara.specialKind != kTriggerGiantBody) {
        return AbilityAnswer::kBlocked;
    }
    return owner->CanUseSpecial(1) == 1 ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t CardAbilityAttackTrigger::IsTiming(int32_t code) {
    if (code == Timing::kBurst) {
        return IsOwnerActing() && AbilityFamily::IsOwnersTurn(*this) && IsInActingOrder(owner) ? 1 : 0;
    }
    if (code == Timing::kStartCountdown && IsEnabled() == 1) {
        BattleManager* manager = GetBattleManager();
        const bool attacking = manager != nullptr && owner != nullptr && manager->GetState().currentAttacker == owner;
        return attacking && hitCount >= (hitMode == 2 ? 2 : 1) ? 1 : 0;
    }
    return 0;
}

int32_t CardAbilityAttackTrigger::OnExecute() {
    ++usesLeft;
    hitCount = 0;
    OnAttackEffect();
    return 0;
}

namespace {

void TriggerSetUp(CardAbilityAttackTrigger& trigger) {
    trigger.giantOnly = 0;
    trigger.hitCount = 0;
    trigger.hitMode = 0;
    trigger.enabled = 1;
}

} // namespace

AbilityAttackStatBoost::AbilityAttackStatBoost(BattleUnit* owner, const CardData::AbilityRecord* record,
                                               int32_t targetPowerLoss, int32_t targetGuardLoss, int32_t ownPowerGain,
                                               int32_t ownGuardGain, float targetFactor)
    : CardAbilityAttackTrigger(owner, record), targetPowerLoss(targetPowerLoss), targetGuardLoss(targetGuardLoss),
      ownPowerGain(ownPowerGain), ownGuardGain(ownGuardGain), targetFactor(targetFactor) {
    TriggerSetUp(*this);
}

void AbilityAttackStatBoost::OnAttackEffect() {
    BattleManager* manager = GetBattleManager();
    BattleUnit* target = manager != nullptr ? manager->GetCurrentTarget() : nullptr;
    if (target != nullptr) {
        if (targetPowerLoss != 0) {
            target->chara.AddInt(0, -targetPowerLoss, StatLayer::Battle);
        }
        if (targetGuardLoss != 0) {
            target->chara.AddInt(2, -targetGuardLoss, StatLayer::Battle);
        }
        if (targetFactor != 0.0f) {
            target->chara.MulFloat(8, targetFactor, StatLayer::Battle);
        }
    }
    if (owner != nullptr) {
        if (ownPowerGain != 0) {
            owner->chara.AddInt(0, ownPowerGain, StatLayer::Battle);
        }
        if (ownGuardGain != 0) {
            owner->chara.AddInt(2, ownGuardGain, StatLayer::Battle);
        }
    }
}

AbilityAttackStaminaStrike::AbilityAttackStaminaStrike(BattleUnit* owner, const CardData::AbilityRecord* record,
                                                       int32_t amount)
    : CardAbilityAttackTrigger(owner, record), amount(amount) {
    TriggerSetUp(*this);
}

void AbilityAttackStaminaStrike::OnAttackEffect() {
    if (owner != nullptr) {
        owner->chara.AddInt(7, amount, StatLayer::Attack);
    }
}

AbilityAttackEnergyDrain::AbilityAttackEnergyDrain(BattleUnit* owner, const CardData::AbilityRecord* record,
                                                   int32_t amount)
    : CardAbilityAttackTrigger(owner, record), amount(amount) {
    TriggerSetUp(*this);
}

void AbilityAttackEnergyDrain::OnAttackEffect() {
    if (BattleTeam* other = GetOpposingTeam()) {
        other->AddInt(8, -amount, StatLayer::Battle);
    }
}

AbilityAttackEnergyDrainTwo::AbilityAttackEnergyDrainTwo(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbilityAttackTrigger(owner, record) {
    TriggerSetUp(*this);
    hitMode = 2;
}

void AbilityAttackEnergyDrainTwo::OnAttackEffect() {
    if (BattleTeam* other = GetOpposingTeam()) {
        other->AddInt(8, -2, StatLayer::Battle);
    }
}

} // namespace Vantor::Velk
