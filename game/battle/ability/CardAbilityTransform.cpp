#include "game/battle/ability/CardAbilityTransform.h"

#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/CardDatabase.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kTransformVoiceSheet = 7;
constexpr int32_t kTransformVoiceMode = 2;
constexpr int32_t kTransformFullStamina = 100;
constexpr int32_t kGiantBody = 3;
constexpr int32_t kTransformedValue = 100;

} // namespace

CardAbilityTransform::CardAbilityTransform(BattleUnit* owner, const CardData::AbilityRecord* record,
                                           int32_t roundLimit)
    : CardAbility(owner, record, kKind), roundLimit(roundLimit) {
    if (owner != nullptr) {
        targetCardId = AbilityFamily::ValidCardIdOr(AbilityFamily::OwnerRelatedCardId(owner, 0), kDefaultCard);
    }
}

int32_t CardAbilityTransform::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, roundLimit);
}

int32_t CardAbilityTransform::IsTiming(int32_t code) {
    return AbilityFamily::TimingPlain(code, Timing::kTransformation);
}

void CardAbilityTransform::PlayActivationEffects() {
    if (stage == 2) {
        return;
    }
    const int32_t voice = stage == 1 && secondVoice != 0 ? voiceB : voiceA;
    GetAbilityServices().PlaySound(AbilityServices::kVoiceSlot, kTransformVoiceSheet, voice, kTransformVoiceMode);
}

int32_t CardAbilityTransform::OnExecute() {
    if (stage == 2) {
        return 0;
    }
    if (owner != nullptr) {
        owner->transformMark = 1;
        if (stage == 1) {
            owner->stamina.AddInt(UnitStamina::kAddCode, kTransformFullStamina, StatLayer::Battle);
        }
    }
    OnTransformEffect();
    return 0;
}

void CardAbilityTransform::EnterSecondStage() {
    stage = 1;
    SelectVariantRecord(1, 0);
}

int32_t CardAbilityTransform::NextFormCardId() {
    if (stage != 1) {
        return targetCardId;
    }
    if (secondDemoVariant >= 0) {
        demoVariant = secondDemoVariant;
    }
    return AbilityFamily::ValidCardIdOr(targetCardId + 1, kNoNextForm);
}

int32_t CardAbilityTransform::CountedIsTiming(int32_t code) {
    if (code != Timing::kTransformation) {
        return 0;
    }
    if (usesLeft == 1) {
        voiceA = voiceB;
        if (secondDemoVariant >= 0) {
            demoVariant = secondDemoVariant;
        }
        SelectVariantRecord(2, 0);
    }
    return 1;
}

int32_t CardAbilityTransform::CountedTargetCardId() {
    const int32_t step = usesLeft == 2 ? 1 : (usesLeft == 1 ? 2 : 0);
    return AbilityFamily::ValidCardIdOr(targetCardId + step - 1, kNoNextForm);
}

void CardAbilityTransform::CountedEnterSecondStage() {
    stage = 1;
    SelectVariantRecord(usesLeft == 2 ? 1 : 3, 0);
}

int32_t CardAbilityTransform::CountedExecute() {
    if (stage == 2) {
        usesLeft = 0;
        return 0;
    }
    const int32_t answer = CardAbilityTransform::OnExecute();
    stage = 0;
    return answer;
}

void CardAbilityTransform::AddOwner(int32_t channel, int32_t amount) {
    if (owner != nullptr) {
        owner->chara.AddInt(channel, amount, StatLayer::Battle);
    }
}

void CardAbilityTransform::ScaleOwner(int32_t channel, float factor) {
    if (owner != nullptr) {
        owner->chara.MulFloat(channel, factor, StatLayer::Battle);
    }
}

void AbilityTransformPower::OnTransformEffect() {
    AddOwner(0, 2000);
}

AbilityTransformPowerGuard::AbilityTransformPowerGuard(BattleUnit* owner, const CardData::AbilityRecord* record,
                                                       int32_t roundLimit, int32_t hp, int32_t power, int32_t guard,
                                                       int32_t voice, int32_t variant5, int32_t flag41,
                                                       int32_t variant1)
    : CardAbilityTransform(owner, record, roundLimit), hp(hp), power(power), guard(guard), flag41(flag41) {
    voiceA = voice;
    secondVoice = 0;
    if (variant5 != 0) {
        demoVariant = baseDemoVariant = 5;
    }
    if (variant1 != 0) {
        demoVariant = baseDemoVariant = 1;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    if (owner == nullptr || database == nullptr || !database->IsAvatarCard(owner->cardIndex) ||
        CardDatabase::IsSpecialCardId(database->GetCardId(owner->cardIndex))) {
        return;
    }
    const AbilityNameTables& names = AbilityNameTables::Get();
    const std::string name = GetName();
    const std::string& second = names.GetFixedName("CardAbilityTransform.SecondLevel");
    const std::string& third = names.GetFixedName("CardAbilityTransform.ThirdLevel");
    if (!second.empty() && name == second) {
        targetCardId += 1;
    } else if (!third.empty() && name == third) {
        targetCardId += 2;
    }
}

void AbilityTransformPowerGuard::OnTransformEffect() {
    if (hp != 0) {
        AbilityFamily::RaiseTeamHp(teamIndex, hp);
    }
    AddOwner(0, power);
    AddOwner(2, guard);
    if (flag41 != 0 && owner != nullptr) {
        owner->chara.SetFlag(41, true, StatLayer::Battle);
    }
}

AbilityTransformTwoStage::AbilityTransformTwoStage(BattleUnit* owner, const CardData::AbilityRecord* record,
                                                   int32_t roundLimit, int32_t voiceFirst, int32_t voiceSecond,
                                                   int32_t powerFirst, int32_t powerSecond, float factorFirst,
                                                   float factorSecond)
    : CardAbilityTransform(owner, record, roundLimit), powerA(powerFirst), powerB(powerSecond), factorA(factorFirst),
      factorB(factorSecond) {
    voiceA = voiceFirst;
    voiceB = voiceSecond;
    secondVoice = 1;
    secondStageFlag = 1;
}

void AbilityTransformTwoStage::OnTransformEffect() {
    const bool second = stage == 1;
    const float factor = second ? factorB : factorA;
    if (factor != 1.0f) {
        ScaleOwner(0, factor);
    }
    AddOwner(0, second ? powerB : powerA);
}

AbilityTransformHpStage::AbilityTransformHpStage(BattleUnit* owner, const CardData::AbilityRecord* record,
                                                 int32_t roundLimit, int32_t voiceFirst, int32_t voiceSecond,
                                                 int32_t hpFirst, int32_t hpSecond, float factor)
    : CardAbilityTransform(owner, record, roundLimit), hpA(hpFirst), hpB(hpSecond), factor(factor) {
    voiceA = voiceFirst;
    voiceB = voiceSecond;
    secondVoice = 1;
    secondStageFlag = 1;
}

void AbilityTransformHpStage::OnTransformEffect() {
    if (stage == 1) {
        AbilityFamily::RaiseTeamHp(teamIndex, hpB);
        if (factor != 1.0f) {
            ScaleOwner(0, factor);
        }
        return;
    }
    AbilityFamily::RaiseTeamHp(teamIndex, hpA);
}

AbilityTransformHpStageB::AbilityTransformHpStageB(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbilityTransform(owner, record, 3) {
    secondVoice = 1;
    voiceA = 5;
    voiceB = 5;
    secondStageFlag = 1;
}

void AbilityTransformHpStageB::OnTransformEffect() {
    AddOwner(0, 1500);
    if (stage == 1) {
        ScaleOwner(4, 2.0f);
    }
}

AbilityTransformStaminaCost::AbilityTransformStaminaCost(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbilityTransform(owner, record, 2) {
    voiceA = 5;
}

void AbilityTransformStaminaCost::OnTransformEffect() {
    if (owner != nullptr) {
        owner->stamina.MulFloat(UnitStamina::kLossFactorCode, 1.5f, StatLayer::Battle);
    }
    AddOwner(0, 4000);
}

AbilityTransformPowerFactor::AbilityTransformPowerFactor(BattleUnit* owner, const CardData::AbilityRecord* record,
                                                         int32_t roundLimit, int32_t hp, float factor, int32_t voice)
    : CardAbilityTransform(owner, record, roundLimit), hp(hp), factor(factor) {
    voiceA = voice;
}

void AbilityTransformPowerFactor::OnTransformEffect() {
    if (hp != 0) {
        AbilityFamily::RaiseTeamHp(teamIndex, hp);
    }
    if (factor != 1.0f) {
        ScaleOwner(0, factor);
    }
}

AbilityTransformByRound::AbilityTransformByRound(BattleUnit* owner, const CardData::AbilityRecord* record)
    : CardAbilityTransform(owner, record, 2) {
    voiceA = 9;
}

int32_t AbilityTransformByRound::IsTiming(int32_t code) {
    if (code != Timing::kTransformation) {
        return 0;
    }
    const int32_t round = AbilityFamily::CurrentRound(*this);
    SelectVariantRecord(round - 2, 1);
    if (round >= 3 && round <= 5) {
        voiceA = 7 + round;
    }
    return 1;
}

void AbilityTransformByRound::OnTransformEffect() {
    const int32_t round = AbilityFamily::CurrentRound(*this);
    if (round == 4) {
        ScaleOwner(0, 2.0f);
        ScaleOwner(2, 2.0f);
    } else if (round == 5 && owner != nullptr) {
        owner->chara.transformValue = kTransformedValue;
    }
    if (owner != nullptr) {
        targetCardId = AbilityFamily::ValidCardIdOr(AbilityFamily::OwnerRelatedCardId(owner, 0), kDefaultCard);
    }
}

CardAbilityGiantForm::CardAbilityGiantForm(BattleUnit* owner, const CardData::AbilityRecord* record,
                                           int32_t roundLimit)
    : CardAbility(owner, record, kKind), roundLimit(roundLimit),
      modelCode(AbilityNameTables::Get().GetFixedName("CardAbilityGiantForm.ModelCode")) {
    worksWhenGiant = 1;
    if (owner != nullptr) {
        giantCardId = AbilityFamily::ValidCardIdOr(AbilityFamily::OwnerRelatedCardId(owner, 0), kDefaultCard);
    }
}

int32_t CardAbilityGiantForm::CheckCondition() {
    return AbilityFamily::ConditionFromRound(*this, roundLimit);
}

int32_t CardAbilityGiantForm::IsTiming(int32_t code) {
    if (code == Timing::kGiantForm) {
        BattleTeam* team = GetTeam();
        if (team == nullptr) {
            return 0;
        }
        for (BattleUnit* member : team->unitGroup) {
            if (member != nullptr) {
                return 0;
            }
        }
        int32_t standing = 0;
        for (const std::unique_ptr<BattleUnit>& unit : team->units) {
            if (!unit) {
                continue;
            }
            const int32_t body = unit->chara.specialKind;
            if (body == kGiantBody) {
                return 0;
            }
            standing += body == 0 || body == 2 ? 1 : 0;
        }
        return standing > 1 ? 1 : 0;
    }
    if (code == Timing::kStartCountdown) {
        BattleManager* manager = GetBattleManager();
        if (manager == nullptr || owner == nullptr || manager->GetState().currentAttacker != owner ||
            owner->chara.specialKind != kGiantBody) {
            return 0;
        }
        SelectVariantRecord(1, 0);
        return 1;
    }
    return 0;
}

int32_t CardAbilityGiantForm::OnExecute() {
    ++usesLeft;
    return 0;
}

int32_t AbilityGiantKnockout::OnExecute() {
    ++usesLeft;
    if (owner != nullptr) {
        owner->chara.AddInt(13, 10000, StatLayer::Attack);
    }
    return 0;
}

} // namespace Vantor::Velk
