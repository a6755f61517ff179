#pragma once
// The attack triggers: abilities that fire at code 28 on each of the owner's turns while the owner is
// in the acting order, and never run out. Subclasses fill OnAttackEffect. Main thread only.

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

class CardAbilityAttackTrigger : public CardAbility {
public:
    static constexpr int32_t kKind = 7;

    CardAbilityAttackTrigger(BattleUnit* owner, const CardData::AbilityRecord* record);

    // 1 when giantOnly blocks a non-giant owner; else 6 when the owner passes the strict attack test.
    int32_t CheckCondition() override;
    // Code 28 on the owner's turn in the acting order. The code-29 path needs hitCount, which nothing
    // raises, so it never fires.
    int32_t IsTiming(int32_t code) override;
    // One use given back (never runs out), hitCount cleared, then OnAttackEffect.
    int32_t OnExecute() override;
    virtual void OnAttackEffect() {}
    virtual int32_t IsEnabled() { return enabled; }

    int32_t enabled = 0;
    int32_t giantOnly = 0;
    int32_t hitCount = 0;
    int32_t hitMode = 0;
};

// Target power and guard down, target damage-taken factor, owner power and guard up.
class AbilityAttackStatBoost : public CardAbilityAttackTrigger {
public:
    AbilityAttackStatBoost(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t targetPowerLoss,
                           int32_t targetGuardLoss, int32_t ownPowerGain, int32_t ownGuardGain, float targetFactor);
    void OnAttackEffect() override;

    int32_t targetPowerLoss = 0;
    int32_t targetGuardLoss = 0;
    int32_t ownPowerGain = 0;
    int32_t ownGuardGain = 0;
    float targetFactor = 1.0f;
};

// Extra stamina damage for the running attack.
class AbilityAttackStaminaStrike : public CardAbilityAttackTrigger {
public:
    AbilityAttackStaminaStrike(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t amount);
    void OnAttackEffect() override;

    int32_t amount = 0;
};

// The other team loses energy.
class AbilityAttackEnergyDrain : public CardAbilityAttackTrigger {
public:
    AbilityAttackEnergyDrain(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t amount);
    void OnAttackEffect() override;

    int32_t amount = 0;
};

// The other team loses two energy.
class AbilityAttackEnergyDrainTwo : public CardAbilityAttackTrigger {
public:
    AbilityAttackEnergyDrainTwo(BattleUnit* owner, const CardData::AbilityRecord* record);
    void OnAttackEffect() override;
};

} // namespace Vantor::Velk
