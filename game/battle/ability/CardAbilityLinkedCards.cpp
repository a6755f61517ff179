#include "game/battle/ability/CardAbilityLinkedCards.h"

#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityTiming.h"

namespace Vantor::Velk {

CardAbilityLinkedCards::CardAbilityLinkedCards(BattleUnit* owner, const CardData::AbilityRecord* record,
                                               const char* name)
    : CardAbility(owner, record, kKind), name(name != nullptr ? name : "") {
    if (owner != nullptr) {
        for (int32_t n = 0; n < 5; ++n) {
            cardIds[static_cast<size_t>(n)] =
                AbilityFamily::ValidCardIdOr(AbilityFamily::OwnerRelatedCardId(owner, n), kDefaultCard);
        }
    }
}

int32_t CardAbilityLinkedCards::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, roundLimit);
}

int32_t CardAbilityLinkedCards::IsTiming(int32_t code) {
    return AbilityFamily::TimingActing(*this, code, Timing::kChangeRush);
}

CardAbilityCardRef::CardAbilityCardRef(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbility(owner, record, kKind) {
    if (owner != nullptr) {
        cardId = AbilityFamily::ValidCardIdOr(AbilityFamily::OwnerRelatedCardId(owner, 0), kDefaultCard);
    }
}

int32_t CardAbilityCardRef::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, parameter);
}

int32_t CardAbilityCardRef::IsTiming(int32_t code) {
    return AbilityFamily::TimingActing(*this, code, Timing::kGodZephrin);
}

} // namespace Vantor::Velk
