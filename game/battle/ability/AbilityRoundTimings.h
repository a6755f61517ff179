#pragma once
// Small abilities that fire at the opening of the battle (code 1), at the round codes 5, 14 and 17,
// at 44 and when a round closes (45). Each holds the parameters its factory row gives; "reusable"
// effects give their use back so that they fire at every later occasion. Main thread only.

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

// Code 1: no stamina loss for the owner (teamWide 0) or its whole team.
class AbilityStaminaGuard : public CardAbility {
public:
    AbilityStaminaGuard(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t teamWide)
        : CardAbility(owner, record, kind), teamWide(teamWide) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t teamWide = 0;
};

// Code 1: the owner's recovery per round doubled.
class AbilityRecoveryBoost : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 1: target weight -2.
class AbilityLowProfile : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 1: the owner's team hit points raised by the parameter.
class AbilityTeamHpUp : public CardAbility {
public:
    AbilityTeamHpUp(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t amount)
        : CardAbility(owner, record, kind), amount(amount) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t amount = 0;
};

// Code 1: only the enemy team's presentation.
class AbilityIntimidate : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override { return 0; }
};

// Code 1: a stamina loss that would empty the owner leaves it at 1.
class AbilityGuts : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 1: the owner's presentation only.
class AbilityOpeningDisplay : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override { return 0; }
};

// Code 5 in round 3: power doubled.
class AbilityPowerDouble : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 5 in round 3: guard + 1000.
class AbilityGuardBoost : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 5 in round 5: power + 2000.
class AbilityFinalRoundPower : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 5 in its round: power and guard up, the attack factor scaled.
class AbilityRoundStatBoost : public CardAbility {
public:
    AbilityRoundStatBoost(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t round,
                          int32_t power, int32_t guard, float attackFactor)
        : CardAbility(owner, record, kind), round(round), power(power), guard(guard), attackFactor(attackFactor) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t round = 0;
    int32_t power = 0;
    int32_t guard = 0;
    float attackFactor = 1.0f;
};

// Code 14: no stamina loss for the round.
class AbilityStaminaLock : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 14, reusable: power + 2000.
class AbilityRepeatPowerUp : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 17, reusable: every present unit of the team gains the parameter as power.
class AbilityTeamPowerUp : public CardAbility {
public:
    AbilityTeamPowerUp(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t amount)
        : CardAbility(owner, record, kind), amount(amount) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t amount = 0;
};

// Code 44 from its round on: target weight -2.
class AbilityLowProfileLate : public CardAbility {
public:
    AbilityLowProfileLate(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t roundLimit,
                          int32_t value)
        : CardAbility(owner, record, kind), roundLimit(roundLimit), value(value) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t roundLimit = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t value = 0;
};

// Code 45, reusable: every present enemy unit loses 10 stamina but keeps at least 1.
class AbilityPoisonGas : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
};

// Code 45, reusable: the attack factor scaled.
class AbilityAttackFactorGrowth : public CardAbility {
public:
    AbilityAttackFactorGrowth(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, float factor)
        : CardAbility(owner, record, kind), factor(factor) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    float factor = 1.0f;
};

// Code 45, reusable: the team healed by the parameter (shown on the owner only).
class AbilityTeamHpGrowth : public CardAbility {
public:
    AbilityTeamHpGrowth(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t amount)
        : CardAbility(owner, record, kind), amount(amount) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t amount = 0;
};

// Code 45, reusable: the team healed by the parameter.
class AbilityRegeneration : public CardAbility {
public:
    AbilityRegeneration(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t amount)
        : CardAbility(owner, record, kind), amount(amount) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t amount = 0;
};

// Code 45, reusable: power + P and stat 17 + Q.
class AbilityRoundEndGrowth : public CardAbility {
public:
    AbilityRoundEndGrowth(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t power,
                          int32_t second)
        : CardAbility(owner, record, kind), power(power), second(second) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t power = 0;
    int32_t second = 0;
};

// Code 45, reusable: power + 2000.
class AbilityRoundEndPowerUp : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Two uses: at 5 both damage factors doubled, then at a 45 from round 2 on the recoil.
class AbilityOverdriveRecoil : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
};

// Two uses: at 14 ten energy, then at every 27 of the owner's turn 99999 pending damage.
class AbilityRevengeBlast : public CardAbility {
public:
    AbilityRevengeBlast(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t flag)
        : CardAbility(owner, record, kind), flag(flag) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t flag = 0;
};

} // namespace Vantor::Velk
