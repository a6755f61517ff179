#pragma once
// Abilities around the attacks of a round: raises of the owner or its team at codes 14 and 17, extra
// attacks, hiding from the order, boosts of one attack at 25 and 27, and the stamina siphon of 29
// and 30. Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <array>
#include <string>

namespace Vantor::Velk {

// Code 14 while the owner has less than 5 stamina, reusable: power + 3000 for the round.
class AbilityHungryPower : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 14 alone in the attack zone: guard + 3000 for the round.
class AbilityDutyBound : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 14: stamina for the other attack-zone units.
class AbilityRallyStamina : public CardAbility {
public:
    AbilityRallyStamina(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t staminaGift)
        : CardAbility(owner, record, kind), staminaGift(staminaGift) {}
    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;
    int32_t staminaGift = 0;
};

// As AbilityRallyStamina; 10 more for the four friends ("AbilityKindHeart.1" to ".4").
class AbilityKindHeart : public AbilityRallyStamina {
public:
    AbilityKindHeart(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t staminaGift);
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    std::array<std::string, 4> friends;
};

// Code 14: the owner leaves its team's order for the round.
class AbilityVanish : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 17 alone in the attack zone: attacks - 1 extra attacks in the round.
class AbilityExtraAttack : public CardAbility {
public:
    AbilityExtraAttack(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t reusable,
                       int32_t attacks)
        : CardAbility(owner, record, kind), reusable(reusable), attacks(attacks) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t reusable = 0;
    int32_t attacks = 0;
};

// Code 17 alone or with only the partner ("AbilityPartnerRush.Partner") in the attack zone.
class AbilityPartnerRush : public CardAbility {
public:
    AbilityPartnerRush(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t partnerFound);
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t partnerFound = 0;
    std::string partner;
};

// Code 17 with a lead of margin energy points: targeting rule 3 for the owner's order entries.
class AbilityFightingSpirit : public CardAbility {
public:
    AbilityFightingSpirit(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t margin)
        : CardAbility(owner, record, kind), margin(margin) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t margin = 0;
};

// Code 17 on the leading side, once a round: the owner's round boosts.
class AbilitySoulBoost : public CardAbility {
public:
    AbilitySoulBoost(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t powerAdd, float attackFactor,
                     int32_t bindFlags, int32_t statOneAdd);
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t powerAdd = 0;
    int32_t guardAdd = 0;
    float attackFactor = 1.0f;
    int32_t bindFlags = 0;
    int32_t statOneAdd = 0;
    int32_t staminaAdd = 0;
};

// Code 17 with at least 4000 energy points, reusable: power + 3000 for the round.
class AbilitySurgingPower : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 17 with at least 4000 energy points, reusable: power and guard doubled for the round.
class AbilityBeyondLimits : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 25 in the acting order, reusable: the attack factor of one attack drawn from the battle seed.
class AbilityRecklessHero : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 25 in the acting order, reusable: 10000 extra stamina damage for the attack.
class AbilityAmbush : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 25: the attack factor of one attack, higher with the partner in the attack zone.
class AbilityHeroPair : public CardAbility {
public:
    AbilityHeroPair(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t partnerFound,
                    float soloFactor, float pairFactor, int32_t reusable, std::string partnerName)
        : CardAbility(owner, record, kind), partnerFound(partnerFound), soloFactor(soloFactor), pairFactor(pairFactor),
          reusable(reusable), partnerName(std::move(partnerName)) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t partnerFound = 0;
    float soloFactor = 1.0f;
    float pairFactor = 1.0f;
    int32_t reusable = 0;
    std::string partnerName;
};

// Code 27 in the acting order on the owner's turn, reusable: the target's guard - 500.
class AbilityWickedBlade : public CardAbility {
public:
    using CardAbility::CardAbility;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
};

// Code 27 in the acting order on the owner's turn, reusable: power + powerAdd.
class AbilityRisingBlade : public CardAbility {
public:
    AbilityRisingBlade(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t powerAdd)
        : CardAbility(owner, record, kind), powerAdd(powerAdd) {}
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t powerAdd = 0;
};

// Armed at 29 by the owner's attack, fires at 30: the stamina the target lost comes back to the owner.
class AbilityStaminaSiphon : public CardAbility {
public:
    AbilityStaminaSiphon(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t armed,
                         int32_t targetStamina)
        : CardAbility(owner, record, kind), armed(armed), targetStamina(targetStamina) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    int32_t armed = 0;
    int32_t targetStamina = 0;
};

} // namespace Vantor::Velk
