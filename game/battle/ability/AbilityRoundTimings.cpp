#include "game/battle/ability/AbilityRoundTimings.h"

#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"

namespace Vantor::Velk {

namespace {

using namespace AbilityFamily;




} // namespace

int32_t AbilityStaminaGuard::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

void AbilityStaminaGuard::PlayActivationEffects() {
    PresentTeamOrOwner(*this, teamWide);
}

int32_t AbilityStaminaGuard::OnExecute() {
    if (teamWide == 0) {
        if (owner != nullptr) {
            owner->stamina.SetStateFlag(UnitStamina::kNoLossFlag, true, StatLayer::Battle);
        }
        return 0;
    }
    ForEachPresentUnit(GetTeam(), [](BattleUnit& unit) { unit.stamina.SetStateFlag(UnitStamina::kNoLossFlag, true, StatLayer::Battle); });
    return 0;
}

int32_t AbilityRecoveryBoost::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityRecoveryBoost::OnExecute() {
    if (owner != nullptr) {
        const int32_t recovery = owner->stamina.recoveryBase + owner->stamina.recoveryBonus;
        owner->stamina.AddInt(UnitStamina::kRecoveryCode, recovery, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityLowProfile::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityLowProfile::OnExecute() {
    AddOwnerStat(*this, 20, -2, StatLayer::Battle);
    return 0;
}

int32_t AbilityTeamHpUp::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

void AbilityTeamHpUp::PlayActivationEffects() {
    PresentOwnTeam(*this);
}

int32_t AbilityTeamHpUp::OnExecute() {
    if (amount != 0) {
        RaiseTeamHp(teamIndex, amount);
    }
    return 0;
}

int32_t AbilityIntimidate::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

void AbilityIntimidate::PlayActivationEffects() {
    PresentEnemyTeam(*this);
}

int32_t AbilityGuts::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityGuts::OnExecute() {
    if (owner != nullptr) {
        owner->stamina.SetStateFlag(UnitStamina::kKeepOneFlag, true, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityOpeningDisplay::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStartThird);
}

int32_t AbilityPowerDouble::CheckCondition() {
    return ConditionOnlyRound(*this, 3);
}

int32_t AbilityPowerDouble::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterAppMainLate);
}

int32_t AbilityPowerDouble::OnExecute() {
    ScaleOwnerStat(*this, 0, 2.0f, StatLayer::Battle);
    return 0;
}

int32_t AbilityGuardBoost::CheckCondition() {
    return ConditionOnlyRound(*this, 3);
}

int32_t AbilityGuardBoost::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterAppMainLate);
}

int32_t AbilityGuardBoost::OnExecute() {
    AddOwnerStat(*this, 2, 1000, StatLayer::Battle);
    return 0;
}

int32_t AbilityFinalRoundPower::CheckCondition() {
    return ConditionOnlyRound(*this, 5);
}

int32_t AbilityFinalRoundPower::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterAppMainLate);
}

int32_t AbilityFinalRoundPower::OnExecute() {
    AddOwnerStat(*this, 0, 2000, StatLayer::Battle);
    return 0;
}

int32_t AbilityRoundStatBoost::CheckCondition() {
    return ConditionOnlyRound(*this, round);
}

int32_t AbilityRoundStatBoost::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterAppMainLate);
}

int32_t AbilityRoundStatBoost::OnExecute() {
    if (power != 0) {
        AddOwnerStat(*this, 0, power, StatLayer::Battle);
    }
    if (guard != 0) {
        AddOwnerStat(*this, 2, guard, StatLayer::Battle);
    }
    if (attackFactor != 1.0f) {
        ScaleOwnerStat(*this, 4, attackFactor, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityStaminaLock::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterCapsuleLate);
}

int32_t AbilityStaminaLock::OnExecute() {
    if (owner != nullptr) {
        owner->stamina.SetStateFlag(UnitStamina::kNoLossFlag, true, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityRepeatPowerUp::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterCapsuleLate);
}

int32_t AbilityRepeatPowerUp::OnExecute() {
    ++usesLeft;
    AddOwnerStat(*this, 0, 2000, StatLayer::Battle);
    return 0;
}

int32_t AbilityTeamPowerUp::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAttackOrderFirst);
}

void AbilityTeamPowerUp::PlayActivationEffects() {
    PresentOwnTeamPose(*this);
}

int32_t AbilityTeamPowerUp::OnExecute() {
    ++usesLeft;
    const int32_t gain = amount;
    ForEachPresentUnit(GetTeam(), [gain](BattleUnit& unit) { unit.chara.AddInt(0, gain, StatLayer::Battle); });
    return 0;
}

int32_t AbilityLowProfileLate::CheckCondition() {
    return ConditionFromRound(*this, roundLimit);
}

int32_t AbilityLowProfileLate::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kZephrin);
}

int32_t AbilityLowProfileLate::OnExecute() {
    AddOwnerStat(*this, 20, -2, StatLayer::Battle);
    return 0;
}

int32_t AbilityPoisonGas::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

void AbilityPoisonGas::PlayActivationEffects() {
    PresentEnemyTeamPose(*this);
}

int32_t AbilityPoisonGas::OnExecute() {
    ++usesLeft;
    ForEachPresentUnit(GetOpposingTeam(),
                       [](BattleUnit& unit) { unit.stamina.AddInt(UnitStamina::kLossCode, 10, StatLayer::Battle); });
    return 0;
}

int32_t AbilityAttackFactorGrowth::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

int32_t AbilityAttackFactorGrowth::OnExecute() {
    ++usesLeft;
    ScaleOwnerStat(*this, 4, factor, StatLayer::Battle);
    return 0;
}

int32_t AbilityTeamHpGrowth::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

void AbilityTeamHpGrowth::PlayActivationEffects() {
    PresentOwnerAndTeam(*this, 0);
}

int32_t AbilityTeamHpGrowth::OnExecute() {
    ++usesLeft;
    HealTeam(teamIndex, amount);
    return 0;
}

int32_t AbilityRegeneration::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

int32_t AbilityRegeneration::OnExecute() {
    ++usesLeft;
    HealTeam(teamIndex, amount);
    return 0;
}

int32_t AbilityRoundEndGrowth::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

int32_t AbilityRoundEndGrowth::OnExecute() {
    ++usesLeft;
    AddOwnerStat(*this, 0, power, StatLayer::Battle);
    if (second != 0) {
        AddOwnerStat(*this, 17, second, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityRoundEndPowerUp::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kEndRound);
}

int32_t AbilityRoundEndPowerUp::OnExecute() {
    ++usesLeft;
    AddOwnerStat(*this, 0, 2000, StatLayer::Battle);
    return 0;
}

int32_t AbilityOverdriveRecoil::IsTiming(int32_t code) {
    if (code == Timing::kAfterAppMainLate) {
        return usesLeft == 2 ? 1 : 0;
    }
    if (code == Timing::kEndRound && usesLeft == 1 && CurrentRound(*this) > 1) {
        SelectVariantRecord(1, 0);
        return 1;
    }
    return 0;
}

void AbilityOverdriveRecoil::PlayActivationEffects() {
    if (owner == nullptr) {
        return;
    }
    if (usesLeft == 2) {
        if (activationKind != kLinkActivationKind) {
            owner->PlayAbilityPose(0);
            owner->PlayBuffEffect(0);
        }
        return;
    }
    owner->PlayDebuffEffect(0);
}

int32_t AbilityOverdriveRecoil::OnExecute() {
    if (usesLeft == 2) {
        ScaleOwnerStat(*this, 4, 2.0f, StatLayer::Battle);
        ScaleOwnerStat(*this, 5, 2.0f, StatLayer::Battle);
        return 0;
    }
    ScaleOwnerStat(*this, 4, 0.5f, StatLayer::Battle);
    ScaleOwnerStat(*this, 5, 0.5f, StatLayer::Battle);
    ScaleOwnerStat(*this, 0, 0.3f, StatLayer::Battle);
    ScaleOwnerStat(*this, 2, 0.3f, StatLayer::Battle);
    return 0;
}

int32_t AbilityRevengeBlast::CheckCondition() {
    if (usesLeft == 2) {
        BattleManager* manager = GetBattleManager();
        return manager != nullptr && manager->GetState().round >= 3 ? AbilityAnswer::kMayAct
                                                                    : AbilityAnswer::kBlocked;
    }
    return owner != nullptr && owner->CanUseSpecial(1) == 1 ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t AbilityRevengeBlast::IsTiming(int32_t code) {
    if (code == Timing::kAfterCapsuleLate) {
        return usesLeft == 2 ? 1 : 0;
    }
    if (code != Timing::kDemoRequest || usesLeft != 1 || !IsInActingOrder(owner)) {
        return 0;
    }
    if (IsOwnersTurn(*this)) {
        flag = 1;
        SelectVariantRecord(2, useVariantName);
    } else {
        flag = 0;
        SelectVariantRecord(1, 0);
    }
    return 1;
}

int32_t AbilityRevengeBlast::OnExecute() {
    if (usesLeft == 2) {
        if (BattleTeam* team = GetTeam()) {
            team->AddInt(8, 10, StatLayer::Battle);
        }
        activationKind = 1;
        return 0;
    }
    ++usesLeft;
    if (flag != 0 && owner != nullptr) {
        owner->chara.SetInt(11, 99999, StatLayer::Attack);
    }
    return 0;
}

} // namespace Vantor::Velk
