#pragma once
// Opening abilities (code 1) that look at who stands on the field: a rival on the other side (with
// the same ability on several units of the own side), a childhood friend on the other side, a leader
// or a hero on the own side. The names compared are game data of section "AbilityFixedNames".
// Main thread only.

#include "game/battle/ability/AbilityRoundTimings.h"

#include <string>
#include <vector>

namespace Vantor::Velk {

// Stamina set to 1 and stat 17 + 3000 for the owner or its team.
class AbilityBrainwashedSurge : public CardAbility {
public:
    AbilityBrainwashedSurge(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t teamWide)
        : CardAbility(owner, record, kind), teamWide(teamWide) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t teamWide = 0;
};

// With a rival ("AbilityRivalResolve.Rival" or ".RivalVariant") on the other side: the attack factor
// of the owner and of every ally carrying the same ability grows with their number; the allies' copies
// are spent.
class AbilityRivalResolve : public CardAbility {
public:
    AbilityRivalResolve(BattleUnit* owner, const CardData::AbilityRecord* record);
    int32_t IsTiming(int32_t code) override;
    void OnTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    // Not owned: abilities of the other units of the owner's side.
    std::vector<CardAbility*> collected;
    std::string rival;
    std::string rivalVariant;
};

// Always at the opening; power + 2000 more with the friend ("AbilityChildhoodBond.Friend") opposite.
class AbilityChildhoodBond : public CardAbility {
public:
    AbilityChildhoodBond(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t friendFound);
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t friendFound = 0;
    std::string friendName;
};

// Team hit points + 2000; guard + 2000 for the owner and the leader ("AbilityHenchmanGuard.Leader").
class AbilityHenchmanGuard : public CardAbility {
public:
    AbilityHenchmanGuard(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t leaderFound);
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t leaderFound = 0;
    std::string leader;
};

// AbilityGuts at the opening, only with the hero ("AbilityGutsLate.Hero") on the own side.
class AbilityGutsLate : public AbilityGuts {
public:
    AbilityGutsLate(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind);
    int32_t IsTiming(int32_t code) override;
    std::string hero;
};

} // namespace Vantor::Velk
