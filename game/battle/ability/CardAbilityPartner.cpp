#include "game/battle/ability/CardAbilityPartner.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Vantor::Velk {

namespace {

constexpr int32_t kPartnerGiantBodyLimit = 2;
constexpr int32_t kPartnerStillCountsBody = 17;

bool PartnerSameText(const char* left, const char* right) {
    return left != nullptr && right != nullptr && std::strcmp(left, right) == 0;
}

} // namespace

CardAbilityPartner::CardAbilityPartner(BattleUnit* owner, const CardData::AbilityRecord* record, const char* firstName,
                                       int32_t firstVariant, const char* secondName, int32_t secondVariant)
    : CardAbility(owner, record, kActivationKind) {
    if (owner != nullptr) {
        const CardDatabase* database = CardDatabase::GetInstance();
        const std::string ownName = database != nullptr ? database->GetCharacterName(owner->cardIndex) : std::string();
        const char* first = firstName;
        if (first == nullptr) {
            // The owner's own character: the second pair is the partner.
            partnerName = secondName;
            partnerVariant = secondVariant;
        } else if (ownName == first) {
            partnerName = secondName;
            partnerVariant = secondVariant;
        } else {
            partnerName = first;
            partnerVariant = firstVariant;
        }
        relatedCardId = AbilityFamily::ValidCardIdOr(AbilityFamily::OwnerRelatedCardId(owner, 0), kDefaultRelatedCard);
    } else {
        partnerName = nullptr;
        partnerVariant = -1;
        relatedCardId = -1;
    }
}

int32_t CardAbilityPartner::IsPartner(BattleUnit* unit) {
    if (partnerStageReady == 0 || unit == nullptr || unit->stamina.stamina <= 0) {
        return 0;
    }
    const int32_t body = unit->chara.specialKind;
    if (body > kPartnerGiantBodyLimit && body != kPartnerStillCountsBody) {
        return 0;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return 0;
    }
    if (partnerVariant >= 0 && partnerVariant != database->GetNameVariant(unit->cardIndex)) {
        return 0;
    }
    return PartnerSameText(database->GetCharacterName(unit->cardIndex).c_str(), partnerName) ? 1 : 0;
}

bool CardAbilityPartner::IsRoundGateOpen() {
    BattleManager* manager = GetBattleManager();
    const int32_t round = manager != nullptr ? manager->GetState().round : 1;
    if (firstRound > 0) {
        return round >= firstRound;
    }
    return (round % 2) != 0;
}

int32_t CardAbilityPartner::IsTiming(int32_t code) {
    if (partnerStageReady != 0 && code == kFirstStageCode && IsRoundGateOpen()) {
        BattleTeam* team = owner != nullptr ? GetTeam() : nullptr;
        if (team != nullptr && team->hasTeamEffect == 0) {
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (unit && unit.get() != owner && unit->IsActive() && IsPartner(unit.get()) == 1) {
                    stageCode = kFirstStageCode;
                    return 1;
                }
            }
        }
        return 0;
    }
    if (secondStagePending != 0 && code == kSecondStageCode) {
        // The circled-1 record gives the text only; the caption stays as it was.
        const int32_t keepName = useVariantName;
        SelectVariantRecord(1, 0);
        useVariantName = keepName;
        stageCode = kSecondStageCode;
        return 1;
    }
    return 0;
}

void CardAbilityPartner::PlayActivationEffects() {
    if (stageCode == kFirstStageCode || owner == nullptr) {
        return;
    }
    owner->PlayBuffEffect(0);
    owner->PlayAbilityPose(0);
}

int32_t CardAbilityPartner::OnExecute() {
    ++usesLeft;
    if (stageCode == kFirstStageCode) {
        partnerStageReady = 0;
        secondStagePending = 1;
        return OnFirstStage();
    }
    if (owner == nullptr) {
        return 0;
    }
    owner->chara.MulFloat(kStaminaFactorChannel, 2.0f, StatLayer::Round);
    const int32_t added = fullStaminaRefill != 0 ? 100 : 50;
    owner->stamina.stamina = std::min(owner->stamina.stamina + added, UnitStamina::kFull);
    owner->tint = owner->stamina.stamina > 0 ? 0u : kExhaustedTint;
    return 0;
}

void CardAbilityPartner::PlayStageVoice() {
    GetAbilityServices().PlaySound(AbilityServices::kVoiceSlot, AbilityServices::kStageVoiceSheet, stageVoiceCue, 0);
}

} // namespace Vantor::Velk
