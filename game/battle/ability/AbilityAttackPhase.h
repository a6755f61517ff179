#pragma once
// Abilities of the attack phase (codes 22, 25, 27, 29 and 30) and the link abilities that act on
// the ally they are linked to (code 11). Main thread only.

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

// Code 22 while the team defends: the team's damage taken halved for the round.
class AbilityTeamDamageHalve : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 22 while the team acts, reusable: the targeting rule of the owner's order entry.
class AbilityTargetRule : public CardAbility {
public:
    AbilityTargetRule(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t rule)
        : CardAbility(owner, record, kind), rule(rule) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t rule = 0;
};

// Code 25 in the acting order: 50 extra stamina damage for the running attack.
class AbilityHeavyStrike : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 25 in the acting order, alone in the attack zone: the attack empties the target's stamina.
class AbilityLoneWarrior : public CardAbility {
public:
    AbilityLoneWarrior(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t reusable)
        : CardAbility(owner, record, kind), reusable(reusable) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t reusable = 0;
};

// Code 27 as the current target on the owner's turn, reusable: power + 500.
class AbilityCounterPowerUp : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 29 as the attacker with the special move ready, reusable: the target's stamina emptied.
class AbilityKnockoutBlow : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 29 as the attacker with the special move ready, reusable: the target's power - 1000.
class AbilityTargetPowerDown : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 25: the target (attacking) or the attackers (defending) gain target weight.
class AbilityTargetLure : public CardAbility {
public:
    AbilityTargetLure(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t weight,
                      int32_t attackSide, int32_t anyOrder, int32_t defenceSide, int32_t roundLimit, int32_t chosenSide)
        : CardAbility(owner, record, kind), weight(weight), attackSide(attackSide), anyOrder(anyOrder),
          defenceSide(defenceSide), roundLimit(roundLimit), chosenSide(chosenSide) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t weight = 0;
    int32_t attackSide = 0;
    int32_t anyOrder = 0;
    int32_t defenceSide = 0;
    int32_t roundLimit = 0;
    int32_t chosenSide = 0;
};

// Code 27: energy taken from the other team and gained.
class AbilityEnergySteal : public CardAbility {
public:
    AbilityEnergySteal(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t gain,
                       int32_t take, int32_t reusable, int32_t threshold, int32_t limitByEnemy, int32_t whenAttacking,
                       int32_t whenTargeted)
        : CardAbility(owner, record, kind), gain(gain), take(take), reusable(reusable), threshold(threshold),
          limitByEnemy(limitByEnemy), whenAttacking(whenAttacking), whenTargeted(whenTargeted) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t gain = 0;
    int32_t take = 0;
    int32_t reusable = 0;
    int32_t threshold = 0;
    int32_t limitByEnemy = 0;
    int32_t whenAttacking = 0;
    int32_t whenTargeted = 0;
};

// Code 30 as the attacked unit, reusable: min(attackers, 5) x 25 stamina back.
class AbilityEnergyAbsorb : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 25 while the team defends: the owner takes the attacked unit's place.
class AbilityStandIn : public CardAbility {
public:
    static constexpr const char* kShelterDemo = "ＳＫＩＬＬ＿ＳＨＥＬＴＥＲ＿０１";

    AbilityStandIn(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t checkFlag,
                   int32_t reusable)
        : CardAbility(owner, record, kind), checkFlag(checkFlag), reusable(reusable) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    // The shelter demo with the attacked unit as actor 0 and the owner as actor 10.
    int32_t PlaysOwnDemo() override;
    int32_t OnExecute() override;
    int32_t checkFlag = 0;
    int32_t reusable = 0;
};

// The link abilities (kind 3, code 11): round limit 1, their effect on the linked unit.
class AbilityLinkBase : public CardAbility {
public:
    AbilityLinkBase(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t markerPattern);
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t roundLimit = 1;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
};

class AbilityLinkStaminaGuard : public AbilityLinkBase {
public:
    AbilityLinkStaminaGuard(BattleUnit* owner, const CardData::AbilityRecord* record)
        : AbilityLinkBase(owner, record, 1) {}
    int32_t OnExecute() override;
};

class AbilityLinkStaminaRefill : public AbilityLinkBase {
public:
    AbilityLinkStaminaRefill(BattleUnit* owner, const CardData::AbilityRecord* record)
        : AbilityLinkBase(owner, record, 0) {}
    int32_t OnExecute() override;
};

class AbilityLinkPowerGift : public AbilityLinkBase {
public:
    AbilityLinkPowerGift(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t amount)
        : AbilityLinkBase(owner, record, 2), amount(amount) {}
    int32_t OnExecute() override;
    int32_t amount = 0;
};

class AbilityLinkStaminaShare : public AbilityLinkBase {
public:
    AbilityLinkStaminaShare(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t amount, int32_t flag)
        : AbilityLinkBase(owner, record, 0), amount(amount), flag(flag) {}
    int32_t OnExecute() override;
    int32_t amount = 0;
    int32_t flag = 0;
};

// The linked unit gains the owner's attack power for the round.
class AbilityLinkPowerShare : public AbilityLinkBase {
public:
    AbilityLinkPowerShare(BattleUnit* owner, const CardData::AbilityRecord* record)
        : AbilityLinkBase(owner, record, 2) {}
    int32_t OnExecute() override;
};

} // namespace Vantor::Velk
