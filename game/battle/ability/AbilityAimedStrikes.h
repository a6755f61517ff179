#pragma once
// Abilities that take more than one test: the two-step and aimed abilities on the mode-locked base
// (aimed at an enemy unit, linkTarget), the two-use abilities that set the owner's targeting rule at
// the opening and then act during attacks, and the round-staged mothership assault. Main thread only.

#include "game/battle/ability/CardAbilityModeLocked.h"

namespace Vantor::Velk {

// Code 16 while two uses are left, then code 25 on the owner's attack with a target: the armed effect.
class AbilityTwoStepStrike : public CardAbilityModeLocked {
public:
    AbilityTwoStepStrike(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind);
    void Reset() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    virtual void OnArmedEffect() = 0;
    int32_t armed = 0;
};

class AbilityCleavingStrike : public AbilityTwoStepStrike {
public:
    using AbilityTwoStepStrike::AbilityTwoStepStrike;
    void OnArmedEffect() override;
};

class AbilityAllOutStrike : public AbilityTwoStepStrike {
public:
    AbilityAllOutStrike(BattleUnit* owner, const CardData::AbilityRecord* record, float factor);
    void OnArmedEffect() override;
    float factor = 1.0f;
};

class AbilityTimeStop : public AbilityTwoStepStrike {
public:
    using AbilityTwoStepStrike::AbilityTwoStepStrike;
    void OnArmedEffect() override;
};

// Aimed (code 16): the aimed unit loses a share of its stamina (truncated), keeping at least 1.
class AbilityStunShot : public CardAbilityModeLocked {
public:
    AbilityStunShot(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, float percent)
        : CardAbilityModeLocked(owner, record, kind), percent(percent) {}
    int32_t OnExecute() override;
    float percent = 0.0f;
};

// Aimed: power and guard down for the round (a loss below 0 sets the value to 1).
class AbilityCrushingBlow : public CardAbilityModeLocked {
public:
    AbilityCrushingBlow(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t powerLoss,
                        int32_t guardLoss)
        : CardAbilityModeLocked(owner, record, kind), powerLoss(powerLoss), guardLoss(guardLoss) {}
    int32_t OnExecute() override;
    int32_t powerLoss = 0;
    int32_t guardLoss = 0;
};

// Aimed: power down for the round; a loss of 1 sets the power to 1.
class AbilityWeakenPower : public CardAbilityModeLocked {
public:
    AbilityWeakenPower(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t powerLoss)
        : CardAbilityModeLocked(owner, record, kind), powerLoss(powerLoss) {}
    int32_t OnExecute() override;
    int32_t powerLoss = 0;
};

// Aimed: the aimed unit loses stamina, keeping at least 1.
class AbilityTerrorGaze : public CardAbilityModeLocked {
public:
    AbilityTerrorGaze(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t staminaLoss)
        : CardAbilityModeLocked(owner, record, kind), staminaLoss(staminaLoss) {}
    int32_t OnExecute() override;
    int32_t staminaLoss = 0;
};

// Two uses: at the opening targeting rule 10; then at each lone attack on a unit without stamina.
class AbilityMercilessKing : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Two uses: at the opening targeting rule 11; then a lone attack on a unit with more stamina swaps it.
class AbilityBodySwap : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Fires and acts by round (2 to 5); reusable.
class AbilityMothershipAssault : public CardAbility {
public:
    AbilityMothershipAssault(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t stage,
                             int32_t variantB)
        : CardAbility(owner, record, kind), stage(stage), variantB(variantB) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t stage = 1;
    int32_t variantB = 0;
};

} // namespace Vantor::Velk
