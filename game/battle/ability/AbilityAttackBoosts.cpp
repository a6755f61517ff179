#include "game/battle/ability/AbilityAttackBoosts.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/CardDatabase.h"

#include <vector>

namespace Vantor::Velk {

namespace {

using namespace AbilityFamily;

constexpr int32_t kHungryStamina = 5;
constexpr int32_t kEnergyNeeded = 4000;
constexpr int32_t kFriendBonus = 10;
constexpr int32_t kFightingRule = 3;
constexpr float kRecklessFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f};


// The standing units of the owner's team other than the owner in the attack zone, in slot order.
std::vector<BattleUnit*> OtherAttackZoneUnits(CardAbility& ability) {
    std::vector<BattleUnit*> units;
    ForEachPresentUnit(ability.GetTeam(), [&](BattleUnit& unit) {
        if (&unit != ability.owner && IsStanding(unit) && unit.zone != 0) {
            units.push_back(&unit);
        }
    });
    return units;
}


// The partner check: 2 as soon as a unit other than the one partner stands in the attack zone.
int32_t PartnerCheck(CardAbility& ability, const std::string& partner, int32_t* found) {
    *found = 0;
    for (BattleUnit* unit : OtherAttackZoneUnits(ability)) {
        if (*found == 1 || CharacterNameOf(*unit) != partner) {
            return AbilityAnswer::kWrongPlace;
        }
        *found = 1;
    }
    return AbilityAnswer::kMayAct;
}

int32_t EnergyCheck(CardAbility& ability) {
    return TeamEnergyPoints(ability, ability.teamIndex) < kEnergyNeeded ? AbilityAnswer::kWrongPlace
                                                                        : AbilityAnswer::kMayAct;
}

int32_t Timing27(CardAbility& ability, int32_t code) {
    return code == Timing::kDemoRequest && IsInActingOrder(ability.owner) && IsOwnersTurn(ability) ? 1 : 0;
}

} // namespace

int32_t AbilityHungryPower::CheckCondition() {
    return owner != nullptr && owner->stamina.stamina < kHungryStamina ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t AbilityHungryPower::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterCapsuleLate);
}

int32_t AbilityHungryPower::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(0, 3000, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityDutyBound::CheckCondition() {
    return ConditionAloneAttacking(*this);
}

int32_t AbilityDutyBound::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterCapsuleLate);
}

int32_t AbilityDutyBound::OnExecute() {
    if (owner != nullptr) {
        owner->chara.AddInt(2, 3000, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityRallyStamina::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAfterCapsuleLate);
}

void AbilityRallyStamina::PlayActivationEffects() {
    for (BattleUnit* unit : OtherAttackZoneUnits(*this)) {
        unit->PlayBuffEffect(0);
    }
    if (owner != nullptr) {
        owner->PlayAbilityPose(0);
    }
}

int32_t AbilityRallyStamina::OnExecute() {
    for (BattleUnit* unit : OtherAttackZoneUnits(*this)) {
        unit->stamina.AddInt(UnitStamina::kAddCode, staminaGift, StatLayer::Battle);
    }
    return 0;
}

AbilityKindHeart::AbilityKindHeart(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                   int32_t staminaGift)
    : AbilityRallyStamina(owner, record, kind, staminaGift) {
    const AbilityNameTables& names = AbilityNameTables::Get();
    for (size_t at = 0; at < friends.size(); ++at) {
        friends[at] = names.GetFixedName("AbilityKindHeart." + std::to_string(at + 1));
    }
}

int32_t AbilityKindHeart::IsTiming(int32_t code) {
    if (code != Timing::kAfterCapsuleLate) {
        return 0;
    }
    for (BattleUnit* unit : OtherAttackZoneUnits(*this)) {
        const std::string name = CharacterNameOf(*unit);
        if (std::find(friends.begin(), friends.end(), name) != friends.end() && !name.empty()) {
            SelectVariantRecord(1, 0);
            break;
        }
    }
    return 1;
}

int32_t AbilityKindHeart::OnExecute() {
    for (BattleUnit* unit : OtherAttackZoneUnits(*this)) {
        const std::string name = CharacterNameOf(*unit);
        const bool friendly = !name.empty() && std::find(friends.begin(), friends.end(), name) != friends.end();
        unit->stamina.AddInt(UnitStamina::kAddCode, staminaGift + (friendly ? kFriendBonus : 0), StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityVanish::CheckCondition() {
    BattleField* field = AbilityFieldOf(GetBattleManager());
    const TeamOrder* order = field != nullptr ? field->GetTeamOrder(teamIndex) : nullptr;
    BattleTeam* team = GetTeam();
    if (order == nullptr || team == nullptr) {
        return AbilityAnswer::kBlocked;
    }
    for (const OrderEntry& entry : order->attackOrder) {
        for (int32_t slot : entry.slots) {
            BattleUnit* unit = slot < BattleTeam::kUnitSlots ? team->GetUnit(slot) : nullptr;
            if (unit != nullptr && unit != owner) {
                return AbilityAnswer::kMayAct;
            }
        }
    }
    return AbilityAnswer::kBlocked;
}

int32_t AbilityVanish::IsTiming(int32_t code) {
    BattleField* field = AbilityFieldOf(GetBattleManager());
    const TeamOrder* order = field != nullptr ? field->GetTeamOrder(teamIndex) : nullptr;
    return code == Timing::kAfterCapsuleLate && owner != nullptr && owner->hiddenMark == 0 && order != nullptr &&
                   order->current.slots.size() >= 2
               ? 1
               : 0;
}

int32_t AbilityVanish::OnExecute() {
    if (owner != nullptr) {
        owner->hiddenMark = 1;
    }
    if (BattleField* field = AbilityFieldOf(GetBattleManager())) {
        field->AdvanceOrder(0);
    }
    return 0;
}

int32_t AbilityExtraAttack::CheckCondition() {
    return OtherAttackZoneUnits(*this).empty() ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked;
}

int32_t AbilityExtraAttack::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAttackOrderFirst);
}

int32_t AbilityExtraAttack::OnExecute() {
    if (reusable != 0) {
        ++usesLeft;
    }
    if (owner != nullptr) {
        owner->chara.SetInt(28, attacks - 1, StatLayer::Round);
    }
    return 0;
}

AbilityPartnerRush::AbilityPartnerRush(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                       int32_t partnerFound)
    : CardAbility(owner, record, kind), partnerFound(partnerFound),
      partner(AbilityNameTables::Get().GetFixedName("AbilityPartnerRush.Partner")) {}

int32_t AbilityPartnerRush::CheckCondition() {
    return PartnerCheck(*this, partner, &partnerFound);
}

int32_t AbilityPartnerRush::IsTiming(int32_t code) {
    if (code != Timing::kAttackOrderFirst) {
        return 0;
    }
    if (partnerFound == 1) {
        SelectVariantRecord(1, 0);
    }
    return 1;
}

int32_t AbilityPartnerRush::OnExecute() {
    if (owner != nullptr) {
        owner->chara.SetInt(28, partnerFound == 1 ? 2 : 1, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityFightingSpirit::IsTiming(int32_t code) {
    if (code != Timing::kAttackOrderFirst) {
        return 0;
    }
    const int64_t own = TeamEnergyPoints(*this, teamIndex);
    const int64_t other = TeamEnergyPoints(*this, 1 - teamIndex);
    if (own >= other + margin) {
        return 1;
    }
    sealed = 1;
    return 0;
}

int32_t AbilityFightingSpirit::OnExecute() {
    ++usesLeft;
    sealed = 1;
    SetGroupTargetRule(owner, kFightingRule);
    return 0;
}

AbilitySoulBoost::AbilitySoulBoost(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t powerAdd,
                                   float attackFactor, int32_t bindFlags, int32_t statOneAdd)
    : CardAbility(owner, record, 1), powerAdd(powerAdd), attackFactor(attackFactor), bindFlags(bindFlags),
      statOneAdd(statOneAdd) {}

int32_t AbilitySoulBoost::IsTiming(int32_t code) {
    if (code != Timing::kAttackOrderFirst) {
        return 0;
    }
    const BattleField* field = AbilityFieldOf(GetBattleManager());
    if (field != nullptr && teamIndex == field->GetLeadingTeam()) {
        return 1;
    }
    sealed = 1;
    return 0;
}

int32_t AbilitySoulBoost::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        BattleChara& chara = owner->chara;
        if (powerAdd != 0) {
            chara.AddInt(0, powerAdd, StatLayer::Round);
        }
        if (guardAdd != 0) {
            chara.AddInt(2, guardAdd, StatLayer::Round);
        }
        if (attackFactor != 1.0f) {
            chara.MulFloat(4, attackFactor, StatLayer::Round);
        }
        if (bindFlags != 0) {
            chara.SetFlag(42, true, StatLayer::Round);
            chara.SetFlag(43, true, StatLayer::Round);
        }
        if (statOneAdd != 0) {
            chara.AddInt(1, statOneAdd, StatLayer::Round);
        }
        if (staminaAdd != 0) {
            owner->stamina.AddInt(UnitStamina::kAddCode, staminaAdd, StatLayer::Battle);
        }
    }
    sealed = 1;
    return 0;
}

int32_t AbilitySurgingPower::CheckCondition() {
    return EnergyCheck(*this);
}

int32_t AbilitySurgingPower::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAttackOrderFirst);
}

int32_t AbilitySurgingPower::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(0, 3000, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityBeyondLimits::CheckCondition() {
    return EnergyCheck(*this);
}

int32_t AbilityBeyondLimits::IsTiming(int32_t code) {
    return TimingPlain(code, Timing::kAttackOrderFirst);
}

int32_t AbilityBeyondLimits::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.MulFloat(0, 2.0f, StatLayer::Round);
        owner->chara.MulFloat(2, 2.0f, StatLayer::Round);
    }
    return 0;
}

int32_t AbilityRecklessHero::IsTiming(int32_t code) {
    return TimingActingOrder25(*this, code);
}

int32_t AbilityRecklessHero::OnExecute() {
    ++usesLeft;
    const uint32_t state = NextBattleRandom();
    if (owner != nullptr) {
        owner->chara.MulFloat(4, kRecklessFactors[state % 5u], StatLayer::Attack);
    }
    return 0;
}

int32_t AbilityAmbush::IsTiming(int32_t code) {
    return TimingActingOrder25(*this, code);
}

int32_t AbilityAmbush::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(7, 10000, StatLayer::Attack);
    }
    return 0;
}

int32_t AbilityHeroPair::CheckCondition() {
    return PartnerCheck(*this, partnerName, &partnerFound);
}

int32_t AbilityHeroPair::IsTiming(int32_t code) {
    if (TimingActingOrder25(*this, code) == 0) {
        return 0;
    }
    SelectVariantRecord(partnerFound == 1 ? 1 : 0, 0);
    return 1;
}

int32_t AbilityHeroPair::OnExecute() {
    if (reusable != 0) {
        ++usesLeft;
    }
    if (owner != nullptr) {
        owner->chara.MulFloat(4, partnerFound != 0 ? pairFactor : soloFactor, StatLayer::Attack);
    }
    return 0;
}

int32_t AbilityWickedBlade::IsTiming(int32_t code) {
    return Timing27(*this, code);
}

int32_t AbilityWickedBlade::OnExecute() {
    ++usesLeft;
    if (BattleUnit* target = CurrentTarget(*this)) {
        target->chara.AddInt(2, -500, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityRisingBlade::IsTiming(int32_t code) {
    return Timing27(*this, code);
}

int32_t AbilityRisingBlade::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(0, powerAdd, StatLayer::Battle);
    }
    return 0;
}

int32_t AbilityStaminaSiphon::CheckCondition() {
    return ConditionSpecialReady(*this);
}

int32_t AbilityStaminaSiphon::IsTiming(int32_t code) {
    if (code == Timing::kStartCountdown) {
        BattleManager* manager = GetBattleManager();
        BattleUnit* target = CurrentTarget(*this);
        if (manager != nullptr && owner != nullptr && manager->GetState().currentAttacker == owner &&
            target != nullptr) {
            armed = 1;
            targetStamina = target->stamina.stamina;
        }
        return 0;
    }
    return code == Timing::kAfterAttackDemo && armed != 0 ? 1 : 0;
}

int32_t AbilityStaminaSiphon::OnExecute() {
    ++usesLeft;
    // Without a current target there is nothing to siphon.
    BattleUnit* target = CurrentTarget(*this);
    if (target != nullptr && owner != nullptr) {
        const int32_t loss = targetStamina - target->stamina.stamina;
        if (loss > 0) {
            owner->stamina.AddInt(UnitStamina::kAddCode, loss, StatLayer::Battle);
        }
    }
    armed = 0;
    targetStamina = 0;
    return 0;
}

} // namespace Vantor::Velk
