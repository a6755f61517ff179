#pragma once
// Abilities with a staged demo of their own, played from scene forms: a pair played one after the
// other (A, then B once A's timeline finished) or a duo played together. The ability owns its forms
// until SubmitForms hands them to the form draw list; from then on it no longer touches them, so a
// form is never deleted twice and never used after its hand-over. Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <memory>

namespace Vantor::Velk {

class FormPlayer;

class CardAbilityStaged : public CardAbility {
public:
    CardAbilityStaged(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind);
    ~CardAbilityStaged() override;

    int32_t PlaysOwnDemo() override { return 1; }
    void OnDemoActor() override { parameter = 1; }
    virtual void SubmitForms() = 0;

    int32_t parameter = 0;
};

class CardAbilityFormPair : public CardAbilityStaged {
public:
    CardAbilityFormPair(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                        std::unique_ptr<FormPlayer> first, std::unique_ptr<FormPlayer> second);
    ~CardAbilityFormPair() override;

    void UpdateDemo() override;
    int32_t IsReady(Kestra::EmDrawContext* context) override;
    int32_t IsDemoFinished() override;
    void EndDemo() override;
    void DrawPassA(Kestra::EmDrawContext* context) override;
    void DrawPassB(Kestra::EmDrawContext* context) override;
    void OnDemoActor() override { keepForms = 1; }
    // Stage 0: form A and form B; stage 1: form B only (A stays with the ability).
    void SubmitForms() override;

    std::unique_ptr<FormPlayer> formA;
    std::unique_ptr<FormPlayer> formB;
    int32_t stage = 0;
    int32_t keepForms = 0;

private:
    FormPlayer* StageForm() const;
};

class CardAbilityFormDuo : public CardAbilityStaged {
public:
    CardAbilityFormDuo(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                       std::unique_ptr<FormPlayer> first, std::unique_ptr<FormPlayer> second);
    ~CardAbilityFormDuo() override;

    void UpdateDemo() override;
    int32_t IsReady(Kestra::EmDrawContext* context) override;
    int32_t IsDemoFinished() override;
    void EndDemo() override;
    void DrawPassA(Kestra::EmDrawContext* context) override;
    void DrawPassB(Kestra::EmDrawContext* context) override;
    void SubmitForms() override;

    std::unique_ptr<FormPlayer> formA;
    std::unique_ptr<FormPlayer> formB;
};

} // namespace Vantor::Velk
