#pragma once
// Transformation abilities: the owner turns into another card (a stronger form) at code 15, driven by
// the transformation cinematic through GetTargetCardId and EnterSecondStage, and gets the class's
// bonus; some grow in a second stage. Also the giant-form abilities (code 6 and 29) of units that
// become giants. Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <string>

namespace Vantor::Velk {

class CardAbilityTransform : public CardAbility {
public:
    static constexpr int32_t kKind = 5;
    static constexpr int32_t kDefaultCard = 901;
    static constexpr int32_t kNoNextForm = 102;

    // Target card: the owner card's first related-card id (901 when invalid), -1 without an owner.
    CardAbilityTransform(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit);

    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    // Voice B in stage 1 with the second voice set, else voice A (nothing in stage 2).
    void PlayActivationEffects() override;
    // Nothing in stage 2; else the owner's transformation mark, in stage 1 full stamina, then the hook.
    int32_t OnExecute() override;
    virtual int32_t GetTargetCardId() { return targetCardId; }
    virtual void EnterSecondStage();
    virtual void OnTransformEffect() = 0;

    int32_t targetCardId = -1;
    int32_t secondVoice = 0;
    int32_t stage = 0;
    int32_t voiceA = 3;
    int32_t voiceB = 3;
    int32_t demoVariant = 0;
    int32_t baseDemoVariant = 0;
    int32_t secondDemoVariant = -1;
    int32_t secondStageFlag = 0;
    int32_t roundLimit = 0;

protected:
    // The next form: in stage 1 the second-stage demo variant and target + 1 (102 when invalid).
    int32_t NextFormCardId();
    // The use-counted stage steps of the two-stage classes whose factories set usesLeft to 2.
    int32_t CountedIsTiming(int32_t code);
    int32_t CountedTargetCardId();
    void CountedEnterSecondStage();
    int32_t CountedExecute();
    // Owner power and guard changes in the battle layer.
    void AddOwner(int32_t channel, int32_t amount);
    void ScaleOwner(int32_t channel, float factor);
};

class AbilityTransformPower : public CardAbilityTransform {
public:
    using CardAbilityTransform::CardAbilityTransform;
    void OnTransformEffect() override;
};

class AbilityTransformPowerGuard : public CardAbilityTransform {
public:
    // An avatar card (not the twelve special cards) goes one form further for the second-level name
    // and two for the third-level name of the game data.
    AbilityTransformPowerGuard(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit,
                               int32_t hp, int32_t power, int32_t guard, int32_t voice, int32_t variant5 = 0,
                               int32_t flag41 = 0, int32_t variant1 = 0);
    void OnTransformEffect() override;

    int32_t hp = 0;
    int32_t power = 0;
    int32_t guard = 0;
    int32_t flag41 = 0;
};

class AbilityTransformTwoStage : public CardAbilityTransform {
public:
    AbilityTransformTwoStage(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit,
                             int32_t voiceFirst, int32_t voiceSecond, int32_t powerFirst, int32_t powerSecond,
                             float factorFirst, float factorSecond);
    int32_t GetTargetCardId() override { return NextFormCardId(); }
    void OnTransformEffect() override;

    int32_t powerA = 0;
    int32_t powerB = 0;
    float factorA = 1.0f;
    float factorB = 1.0f;
};

class AbilityTransformHpStage : public CardAbilityTransform {
public:
    AbilityTransformHpStage(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit,
                            int32_t voiceFirst, int32_t voiceSecond, int32_t hpFirst, int32_t hpSecond, float factor);
    int32_t GetTargetCardId() override { return NextFormCardId(); }
    void OnTransformEffect() override;

    int32_t hpA = 0;
    int32_t hpB = 0;
    float factor = 1.0f;
};

class AbilityTransformHpStageB : public CardAbilityTransform {
public:
    AbilityTransformHpStageB(BattleUnit* owner, const CardData::AbilityRecord* record);
    int32_t GetTargetCardId() override { return NextFormCardId(); }
    void OnTransformEffect() override;
};

class AbilityTransformStaminaCost : public CardAbilityTransform {
public:
    AbilityTransformStaminaCost(BattleUnit* owner, const CardData::AbilityRecord* record);
    void OnTransformEffect() override;
};

class AbilityTransformPowerFactor : public CardAbilityTransform {
public:
    AbilityTransformPowerFactor(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit,
                                int32_t hp, float factor, int32_t voice);
    void OnTransformEffect() override;

    int32_t hp = 0;
    float factor = 1.0f;
};

class AbilityTransformByRound : public CardAbilityTransform {
public:
    AbilityTransformByRound(BattleUnit* owner, const CardData::AbilityRecord* record);
    // Code 15: the plate variant of the round and the round's voice.
    int32_t IsTiming(int32_t code) override;
    void OnTransformEffect() override;
};

class CardAbilityGiantForm : public CardAbility {
public:
    static constexpr int32_t kKind = 10;
    static constexpr int32_t kDefaultCard = 46000;

    CardAbilityGiantForm(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t roundLimit);

    int32_t CheckCondition() override;
    // 6: no unit group, no giant in the team and more than one unit in body state 0 or 2; 29: the owner
    // attacks as a giant.
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override;
    virtual void GiantFormHook() {}
    virtual int32_t GiantFormQuery() { return 0; }

    int32_t roundLimit = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t giantCardId = -1;
    int32_t valueC = 0;
    std::string modelCode;
};

class AbilityGiantKnockout : public CardAbilityGiantForm {
public:
    using CardAbilityGiantForm::CardAbilityGiantForm;
    int32_t OnExecute() override;
};

} // namespace Vantor::Velk
