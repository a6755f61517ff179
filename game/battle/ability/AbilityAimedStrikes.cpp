#include "game/battle/ability/AbilityAimedStrikes.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"

namespace Vantor::Velk {

namespace {

using namespace AbilityFamily;


// The attack firing of the two-use abilities: a lone attack of the owner's order.
bool LoneAttack(CardAbility& ability, int32_t code) {
    const BattleField* field = AbilityFieldOf(ability.GetBattleManager());
    return ability.usesLeft == 1 && code == Timing::kAttackPoint && IsInActingOrder(ability.owner) &&
           field != nullptr && field->GetOrderCount() == 1;
}

} // namespace

AbilityTwoStepStrike::AbilityTwoStepStrike(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
    : CardAbilityModeLocked(owner, record, kind) {}

void AbilityTwoStepStrike::Reset() {
    ResetTwoStage(*this);
    CardAbility::Reset();
}

int32_t AbilityTwoStepStrike::IsTiming(int32_t code) {
    return TimingLink16Or25(*this, code, &armed);
}

int32_t AbilityTwoStepStrike::OnExecute() {
    if (armed == 1) {
        OnArmedEffect();
    }
    return 0;
}

void AbilityCleavingStrike::OnArmedEffect() {
    if (owner != nullptr) {
        owner->chara.AddInt(7, 10000, StatLayer::Attack);
    }
}

AbilityAllOutStrike::AbilityAllOutStrike(BattleUnit* owner, const CardData::AbilityRecord* record, float factor)
    : AbilityTwoStepStrike(owner, record, kAimKind), factor(factor) {
    usesLeft = 2;
}

void AbilityAllOutStrike::OnArmedEffect() {
    if (owner != nullptr) {
        owner->chara.MulFloat(4, factor, StatLayer::Attack);
    }
}

void AbilityTimeStop::OnArmedEffect() {
    if (owner != nullptr) {
        owner->chara.SetFlag(42, true, StatLayer::Round);
        owner->chara.SetFlag(43, true, StatLayer::Round);
    }
}

int32_t AbilityStunShot::OnExecute() {
    if (linkTarget != nullptr) {
        const int32_t loss = static_cast<int32_t>(static_cast<double>(linkTarget->stamina.stamina) *
                                                  static_cast<double>(percent) * 0.01);
        linkTarget->stamina.AddInt(UnitStamina::kLossCode, loss, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityCrushingBlow::OnExecute() {
    if (linkTarget == nullptr) {
        return 0;
    }
    BattleChara& chara = linkTarget->chara;
    if (powerLoss < 0) {
        chara.SetInt(0, 1, StatLayer::Round);
    } else {
        chara.AddInt(0, -powerLoss, StatLayer::Round);
    }
    if (guardLoss < 0) {
        chara.SetInt(2, 1, StatLayer::Round);
    } else {
        chara.AddInt(2, -guardLoss, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityWeakenPower::OnExecute() {
    if (linkTarget == nullptr) {
        return 0;
    }
    if (powerLoss == 1) {
        linkTarget->chara.SetInt(0, 1, StatLayer::Round);
    } else {
        linkTarget->chara.AddInt(0, -powerLoss, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityTerrorGaze::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->stamina.AddInt(UnitStamina::kLossCode, staminaLoss, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityMercilessKing::IsTiming(int32_t code) {
    if (usesLeft > 1) {
        return code == Timing::kStartThird ? 1 : 0;
    }
    BattleUnit* target = CurrentTarget(*this);
    if (!LoneAttack(*this, code) || target == nullptr || target->stamina.stamina > 0) {
        return 0;
    }
    SelectVariantRecord(1, 0);
    return 1;
}

int32_t AbilityMercilessKing::OnExecute() {
    if (usesLeft >= 2) {
        if (owner != nullptr) {
            owner->chara.SetInt(29, 10, StatLayer::Battle);
        }
        return 0;
    }
    ++usesLeft;
    return 0;
}

int32_t AbilityBodySwap::IsTiming(int32_t code) {
    if (usesLeft > 1) {
        return code == Timing::kStartThird ? 1 : 0;
    }
    BattleUnit* target = CurrentTarget(*this);
    if (!LoneAttack(*this, code) || target == nullptr || owner == nullptr ||
        owner->stamina.stamina >= target->stamina.stamina) {
        return 0;
    }
    SelectVariantRecord(1, 0);
    return 1;
}

int32_t AbilityBodySwap::OnExecute() {
    if (usesLeft > 1) {
        if (owner != nullptr) {
            owner->chara.SetInt(29, 11, StatLayer::Battle);
        }
        activationKind = 1;
        return 0;
    }
    ++usesLeft;
    BattleUnit* target = CurrentTarget(*this);
    if (target == nullptr || owner == nullptr) {
        return 0;
    }
    const int32_t own = owner->stamina.stamina;
    owner->stamina.SetInt(UnitStamina::kLossCode, target->stamina.stamina, StatLayer::Battle);
    target->stamina.SetInt(UnitStamina::kLossCode, own, StatLayer::Battle);
    return 0;
}

int32_t AbilityMothershipAssault::IsTiming(int32_t code) {
    switch (CurrentRound(*this)) {
    case 2:
        return code == Timing::kAttackPoint && IsInActingOrder(owner) ? 1 : 0;
    case 3:
        if (code == Timing::kAttackOrderFirst) {
            SelectVariantRecord(1, 1);
            stage = Timing::kAttackOrderFirst;
            return 1;
        }
        if (code == Timing::kAttackPoint && IsOwnerActing()) {
            SelectVariantRecord(2, 1);
            stage = Timing::kAttackPoint;
            return 1;
        }
        return 0;
    case 4:
        if (code == Timing::kAttackOrderFirst) {
            SelectVariantRecord(3, 1);
            stage = Timing::kAttackOrderFirst;
            return 1;
        }
        return 0;
    case 5:
        if (code == Timing::kAttackOrderThird && IsOwnerActing()) {
            SelectVariantRecord(4, 1);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int32_t AbilityMothershipAssault::OnExecute() {
    ++usesLeft;
    if (owner == nullptr) {
        return 0;
    }
    BattleChara& chara = owner->chara;
    switch (CurrentRound(*this)) {
    case 2:
        chara.SetFlag(42, true, StatLayer::Round);
        chara.SetFlag(43, true, StatLayer::Round);
        if (variantB != 0) {
            chara.AddInt(25, 5000, StatLayer::Round);
        } else {
            chara.MulFloat(4, 3.0f, StatLayer::Attack);
        }
        break;
    case 3:
        if (stage == Timing::kAttackOrderFirst) {
            chara.AddInt(28, 2, StatLayer::Round);
            chara.AddInt(1, 10000, StatLayer::Round);
            chara.MulFloat(4, 0.5f, StatLayer::Round);
        } else if (stage == Timing::kAttackPoint) {
            // Without a current target the stage does nothing.
            if (BattleUnit* target = CurrentTarget(*this)) {
                target->chara.AddInt(20, 2, StatLayer::Attack);
            }
        }
        break;
    case 4:
        if (variantB == 0) {
            chara.SetInt(29, 4, StatLayer::Battle);
        }
        chara.AddInt(28, 1, StatLayer::Round);
        break;
    case 5:
        if (variantB != 0) {
            chara.AddInt(3, 99999, StatLayer::Round);
        } else {
            chara.MulFloat(4, 10000.0f, StatLayer::Battle);
        }
        break;
    default:
        break;
    }
    return 0;
}

} // namespace Vantor::Velk
