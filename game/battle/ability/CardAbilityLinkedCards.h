#pragma once
// Abilities that carry card ids of the owner's card record: the linked cards of a change rush (five
// ids and a name) and the card reference of a beam art (one id). Subclasses give the effect.
// Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class CardAbilityLinkedCards : public CardAbility {
public:
    static constexpr int32_t kKind = 24;
    static constexpr int32_t kDefaultCard = 901;

    // With an owner the five related-card ids of its card (901 for an invalid one), else -1 each.
    CardAbilityLinkedCards(BattleUnit* owner, const CardData::AbilityRecord* record, const char* name);

    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override { return 0; }

    int32_t parameter = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t roundLimit = 2;
    std::array<int32_t, 5> cardIds{-1, -1, -1, -1, -1};
    float factorB = 1.0f;
    int32_t valueC = 0;
    int32_t valueD = 0;
    std::string name;
};

class CardAbilityCardRef : public CardAbility {
public:
    static constexpr int32_t kKind = 22;
    static constexpr int32_t kDefaultCard = 30002;

    // With an owner its card's first related-card id (30002 for an invalid one), else -1.
    CardAbilityCardRef(BattleUnit* owner, const CardData::AbilityRecord* record);

    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;

    int32_t parameter = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t cardId = -1;
    int32_t valueC = 0;
};

} // namespace Vantor::Velk
