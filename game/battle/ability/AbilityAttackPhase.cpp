#include "game/battle/ability/AbilityAttackPhase.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/demo/DemoSequencer.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

using namespace AbilityFamily;

constexpr int32_t kLinkRefill = 100;
constexpr int32_t kAbsorbPerAttacker = 25;
constexpr int32_t kAbsorbMaxAttackers = 5;
constexpr int32_t kStandInOtherActor = 10;


} // namespace

int32_t AbilityTeamDamageHalve::IsTiming(int32_t code) {
    return TimingDefending22(*this, code);
}

int32_t AbilityTeamDamageHalve::OnExecute() {
    ForEachPresentUnit(GetTeam(), [](BattleUnit& unit) { unit.chara.MulFloat(8, 0.5f, StatLayer::Round); });
    return 0;
}

int32_t AbilityTargetRule::IsTiming(int32_t code) {
    return TimingActing(*this, code, Timing::kAttackOrderThird);
}

int32_t AbilityTargetRule::OnExecute() {
    ++usesLeft;
    SetGroupTargetRule(owner, rule);
    return 0;
}

int32_t AbilityHeavyStrike::IsTiming(int32_t code) {
    return TimingActingOrder25(*this, code);
}

int32_t AbilityHeavyStrike::OnExecute() {
    if (owner != nullptr) {
        owner->chara.AddInt(7, 50, StatLayer::Attack);
    }
    return 0;
}

int32_t AbilityLoneWarrior::CheckCondition() {
    return ConditionAloneAttacking(*this);
}

int32_t AbilityLoneWarrior::IsTiming(int32_t code) {
    return TimingActingOrder25(*this, code);
}

int32_t AbilityLoneWarrior::OnExecute() {
    if (reusable != 0) {
        ++usesLeft;
    }
    if (owner != nullptr) {
        owner->chara.AddInt(7, 10000, StatLayer::Attack);
    }
    return 0;
}

int32_t AbilityCounterPowerUp::IsTiming(int32_t code) {
    return code == Timing::kDemoRequest && owner != nullptr && CurrentTarget(*this) == owner && IsOwnersTurn(*this)
               ? 1
               : 0;
}

int32_t AbilityCounterPowerUp::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(0, 500, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityKnockoutBlow::CheckCondition() {
    return ConditionSpecialReady(*this);
}

int32_t AbilityKnockoutBlow::IsTiming(int32_t code) {
    return TimingAttacker29(*this, code);
}

int32_t AbilityKnockoutBlow::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(13, 10000, StatLayer::Attack);
    }
    return 0;
}

int32_t AbilityTargetPowerDown::CheckCondition() {
    return ConditionSpecialReady(*this);
}

int32_t AbilityTargetPowerDown::IsTiming(int32_t code) {
    return TimingAttacker29(*this, code);
}

int32_t AbilityTargetPowerDown::OnExecute() {
    ++usesLeft;
    if (BattleUnit* target = CurrentTarget(*this)) {
        target->chara.AddInt(0, -1000, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityTargetLure::CheckCondition() {
    return ConditionFromRound(*this, roundLimit);
}

int32_t AbilityTargetLure::IsTiming(int32_t code) {
    if (code != Timing::kAttackPoint || CurrentRound(*this) < roundLimit) {
        return 0;
    }
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (attackSide != 0 && IsInActingOrder(owner)) {
        const TeamOrder* order = field != nullptr ? field->GetTeamOrder(field->GetActingTeam()) : nullptr;
        if ((order != nullptr && order->attackOrder.size() == 1) || anyOrder != 0) {
            chosenSide = 1;
            return 1;
        }
    } else if (defenceSide != 0 && owner != nullptr && CurrentTarget(*this) == owner) {
        chosenSide = 0;
        return 1;
    }
    return 0;
}

int32_t AbilityTargetLure::OnExecute() {
    ++usesLeft;
    if (chosenSide == 1) {
        if (BattleUnit* target = CurrentTarget(*this)) {
            target->chara.AddInt(20, weight, StatLayer::Attack);
        }
        return 0;
    }
    const BattleField* field = AbilityFieldOf(GetBattleManager());
    const int32_t count = field != nullptr ? field->GetOrderCount() : 0;
    for (int32_t position = 0; position < count; ++position) {
        if (BattleUnit* unit = field->GetOrderedUnit(position)) {
            unit->chara.AddInt(20, weight, StatLayer::Attack);
        }
    }
    return 0;
}

int32_t AbilityEnergySteal::IsTiming(int32_t code) {
    if (code != Timing::kDemoRequest || TeamEnergy(*this, 1 - teamIndex) < threshold || !IsOwnersTurn(*this)) {
        return 0;
    }
    const bool attacking = whenAttacking != 0 && IsInActingOrder(owner);
    const bool targeted = whenTargeted != 0 && owner != nullptr && CurrentTarget(*this) == owner;
    return attacking || targeted ? 1 : 0;
}

int32_t AbilityEnergySteal::OnExecute() {
    if (reusable != 0) {
        ++usesLeft;
    }
    int32_t gained = gain;
    int32_t taken = take;
    if (limitByEnemy != 0) {
        gained = taken = std::min(TeamEnergy(*this, 1 - teamIndex), take);
    }
    if (gained > 0) {
        if (BattleTeam* team = GetTeam()) {
            team->AddInt(8, gained, StatLayer::Battle);
        }
    }
    if (taken > 0) {
        if (BattleTeam* other = GetOpposingTeam()) {
            other->AddInt(8, -taken, StatLayer::Battle);
        }
    }
    return 0;
}

int32_t AbilityEnergyAbsorb::IsTiming(int32_t code) {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (code != Timing::kAfterAttackDemo || field == nullptr || owner == nullptr) {
        return 0;
    }
    const BattleState& state = manager->GetState();
    const HpPlate* plate = TeamHpPlate(*this, teamIndex);
    const TeamOrder* acting = field->GetTeamOrder(field->GetActingTeam());
    return state.substitutionMark == 0 && state.currentTarget == owner && IsOwnersTurn(*this) && plate != nullptr &&
                   plate->armedAmount > 0 && acting != nullptr && acting->current.rangedOnly == 1
               ? 1
               : 0;
}

int32_t AbilityEnergyAbsorb::OnExecute() {
    ++usesLeft;
    BattleManager* manager = GetBattleManager();
    const DemoSequencer* sequencer = manager != nullptr ? manager->GetDemoSequencer() : nullptr;
    const int32_t attackers = sequencer != nullptr ? static_cast<int32_t>(sequencer->attackerOrder.slots.size()) : 0;
    if (owner != nullptr) {
        owner->stamina.AddInt(UnitStamina::kAddCode, std::min(attackers, kAbsorbMaxAttackers) * kAbsorbPerAttacker,
                              StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityStandIn::CheckCondition() {
    return ConditionAloneSupporting(*this, checkFlag);
}

int32_t AbilityStandIn::IsTiming(int32_t code) {
    return code == Timing::kAttackPoint && IsOwnerDefending() && owner != nullptr && CurrentTarget(*this) != owner
               ? 1
               : 0;
}

int32_t AbilityStandIn::PlaysOwnDemo() {
    DemoPlayer* player = DemoPlayer::GetInstance();
    if (player == nullptr) {
        return 1;
    }
    player->ClearActors();
    if (BattleUnit* target = CurrentTarget(*this)) {
        player->SetActor(0, &target->chara, target->chara.GetModel());
    }
    if (owner != nullptr) {
        player->SetActor(kStandInOtherActor, &owner->chara, owner->chara.GetModel());
    }
    player->PlayDemoFromSlot(0, kShelterDemo);
    return 1;
}

int32_t AbilityStandIn::OnExecute() {
    if (reusable != 0) {
        ++usesLeft;
    }
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || owner == nullptr) {
        return 0;
    }
    BattleState& state = manager->GetState();
    state.currentTarget = owner;
    state.substitutionMark = 1;
    ForEachPresentUnit(GetTeam(), [this](BattleUnit& unit) { unit.exclusionMark = &unit == owner ? 0 : 1; });
    DemoSequencer* sequencer = manager->GetDemoSequencer();
    if (sequencer != nullptr) {
        sequencer->Flush();
    }
    if (BattleField* field = AbilityFieldOf(manager)) {
        if (TeamOrder* order = field->GetTeamOrder(teamIndex)) {
            OrderEntry group;
            group.slots = {owner->slotIndex};
            order->typeGroups = {group};
            order->groupIndex = 0;
            std::vector<int32_t>& slots = order->current.slots;
            slots.erase(std::remove_if(slots.begin(), slots.end(), [this](int32_t slot) { return slot != owner->slotIndex; }),
                        slots.end());
            if (slots.empty()) {
                slots.push_back(owner->slotIndex);
            }
        }
    }
    owner->stamina.SetStateFlag(UnitStamina::kNoLossFlag, true, StatLayer::Round);
    owner->chara.MulFloat(8, 0.5f, StatLayer::Round);
    owner->chara.SetFlag(35, true, StatLayer::Round);
    if (sequencer != nullptr) {
        sequencer->substitutionValue = 1;
    }
    return 0;
}

AbilityLinkBase::AbilityLinkBase(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t markerPattern)
    : CardAbility(owner, record, kLinkActivationKind) {
    linkMarkerPattern = markerPattern;
}

int32_t AbilityLinkBase::CheckCondition() {
    return ConditionFromRound(*this, roundLimit);
}

int32_t AbilityLinkBase::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kStrategyEnd);
}

int32_t AbilityLinkStaminaGuard::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->stamina.SetStateFlag(UnitStamina::kNoLossFlag, true, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityLinkStaminaRefill::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->stamina.AddInt(UnitStamina::kAddCode, kLinkRefill, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityLinkPowerGift::OnExecute() {
    if (linkTarget != nullptr) {
        linkTarget->chara.AddInt(0, amount, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityLinkStaminaShare::OnExecute() {
    ++usesLeft;
    if (linkTarget != nullptr) {
        linkTarget->stamina.AddInt(UnitStamina::kAddCode, amount, StatLayer::Battle);
        if (flag != 0) {
            linkTarget->chara.SetFlag(33, true, StatLayer::Round);
        }
    }
    return 0;
}

int32_t AbilityLinkPowerShare::OnExecute() {
    if (linkTarget != nullptr && owner != nullptr) {
        linkTarget->chara.AddInt(0, ComputeUnitPower(owner->chara), StatLayer::Round);
    }
    return 0;
}

} // namespace Vantor::Velk
