#pragma once
// Abilities acting outside the attack itself: the opening boosts (code 1), the random strike (4),
// the team-pinch abilities (5), the link abilities of the support zone (11), the late fortune (44)
// and the round-end curses (45). Main thread only.

#include "game/battle/ability/AbilityAttackPhase.h"

#include <array>
#include <string>

namespace Vantor::Velk {

// Code 1 opening boosts without fields.
class AbilityPotentialUnlock : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

class AbilityGoodFortune : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

class AbilitySteadfastPromise : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

class AbilityStrongWill : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 1: the owner (or its team) keeps at least 1 stamina per hit and recovers half as much.
class AbilityBrainwashed : public CardAbility {
public:
    AbilityBrainwashed(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t teamWide)
        : CardAbility(owner, record, kind), teamWide(teamWide) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t teamWide = 0;
};

// Code 1: power + 1000 per further squad member on the own team (the squad's five names are game data,
// "AbilitySquadBond.1" to ".5" of section "AbilityFixedNames").
class AbilitySquadBond : public CardAbility {
public:
    AbilitySquadBond(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t memberCount,
                     int32_t teamWide);
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t memberCount = 0;
    int32_t teamWide = 0;
    std::array<std::string, 5> squad;
};

// Code 1: power and guard + 500, or + 1000 with the leader ("AbilityTributeToLeader.Leader") present.
class AbilityTributeToLeader : public CardAbility {
public:
    AbilityTributeToLeader(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                           int32_t leaderFound);
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t leaderFound = 0;
    std::string leader;
};

// Code 4: a roll of the battle context's generator picks which enemies lose stamina.
class AbilityOrbitalBarrage : public CardAbility {
public:
    AbilityOrbitalBarrage(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t halving);
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    virtual int32_t ExtraReady() { return 1; }
    int32_t roll = 0;
    int32_t targetType = -1;
    int32_t halving = 0;
};

// Code 5 while the own team's hit-point ratio is at most the threshold.
class AbilityLastStand : public CardAbility {
public:
    AbilityLastStand(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, float threshold,
                     int32_t powerAdd, float attackFactor)
        : CardAbility(owner, record, kind), threshold(threshold), powerAdd(powerAdd), attackFactor(attackFactor) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    float threshold = 0.0f;
    int32_t powerAdd = 0;
    float attackFactor = 1.0f;
};

// Code 5 while a present unit of the team has no stamina, reusable.
class AbilityFallenComradeRage : public CardAbility {
public:
    AbilityFallenComradeRage(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                             float attackFactor, int32_t statOneBoost)
        : CardAbility(owner, record, kind), attackFactor(attackFactor), statOneBoost(statOneBoost) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    float attackFactor = 1.0f;
    int32_t statOneBoost = 0;
};

// The support-link abilities: kind 3, code 11 from round 1, the effect on linkTarget.
class AbilityLinkTargetWeightDown : public AbilityLinkBase {
public:
    AbilityLinkTargetWeightDown(BattleUnit* owner, const CardData::AbilityRecord* record)
        : AbilityLinkBase(owner, record, 2) {}
    int32_t OnExecute() override;
};

class AbilityLinkBind : public AbilityLinkBase {
public:
    AbilityLinkBind(BattleUnit* owner, const CardData::AbilityRecord* record) : AbilityLinkBase(owner, record, 3) {}
    int32_t OnExecute() override;
};

class AbilityLinkGuidance : public AbilityLinkBase {
public:
    AbilityLinkGuidance(BattleUnit* owner, const CardData::AbilityRecord* record)
        : AbilityLinkBase(owner, record, 4) {}
    int32_t OnExecute() override;
};

class AbilityLinkGuardGift : public AbilityLinkBase {
public:
    AbilityLinkGuardGift(BattleUnit* owner, const CardData::AbilityRecord* record)
        : AbilityLinkBase(owner, record, 5) {}
    int32_t OnExecute() override;
};

// Code 45, reusable: every present enemy loses stamina (keeping at least 1).
class AbilityReignOfFear : public CardAbility {
public:
    AbilityReignOfFear(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t staminaLoss)
        : CardAbility(owner, record, kind), staminaLoss(staminaLoss) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t staminaLoss = 0;
};

// Code 45 of its round (every round for -1): the other team loses energy.
class AbilityEnergyCurse : public CardAbility {
public:
    AbilityEnergyCurse(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t energyLoss,
                       int32_t round)
        : CardAbility(owner, record, kind), energyLoss(energyLoss), round(round) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t energyLoss = 0;
    int32_t round = -1;
};

} // namespace Vantor::Velk
