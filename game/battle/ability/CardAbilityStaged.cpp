#include "game/battle/ability/CardAbilityStaged.h"

#include "game/resource/form/FormPlayer.h"
#include "game/resource/form/FormServices.h"

#include <utility>
#include <vector>

namespace Vantor::Velk {

namespace {

bool StagedReady(FormPlayer* form) {
    return form != nullptr && form->IsReady() == 1;
}

bool StagedFinished(FormPlayer* form) {
    return form == nullptr || form->IsFinished() != 0;
}

// Hands the forms to the draw list (which then owns them); the pointers are left empty.
void StagedHandOver(std::unique_ptr<FormPlayer>* first, std::unique_ptr<FormPlayer>* second) {
    FormDrawList* list = FormDrawList::GetInstance();
    if (list == nullptr) {
        return;
    }
    std::vector<std::unique_ptr<FormPlayer>> players;
    for (std::unique_ptr<FormPlayer>* form : {first, second}) {
        if (form != nullptr && *form) {
            players.push_back(std::move(*form));
        }
    }
    list->Adopt(std::move(players), false);
}

} // namespace

CardAbilityStaged::CardAbilityStaged(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
    : CardAbility(owner, record, kind) {}

CardAbilityStaged::~CardAbilityStaged() = default;

CardAbilityFormPair::CardAbilityFormPair(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                         std::unique_ptr<FormPlayer> first, std::unique_ptr<FormPlayer> second)
    : CardAbilityStaged(owner, record, kind), formA(std::move(first)), formB(std::move(second)) {}

CardAbilityFormPair::~CardAbilityFormPair() = default;

FormPlayer* CardAbilityFormPair::StageForm() const {
    return stage == 0 ? formA.get() : formB.get();
}

void CardAbilityFormPair::UpdateDemo() {
    if (stage == 0) {
        if (StagedReady(formA.get())) {
            formA->Advance(0);
        }
        if (formA && formA->IsFinished() != 0 && formB) {
            stage = 1;
        }
        return;
    }
    if (StagedReady(formB.get())) {
        formB->Advance(0);
    }
}

int32_t CardAbilityFormPair::IsReady(Kestra::EmDrawContext* /*context*/) {
    return StagedReady(formA.get()) && (!formB || StagedReady(formB.get())) ? 1 : 0;
}

int32_t CardAbilityFormPair::IsDemoFinished() {
    return StagedFinished(formA.get()) && StagedFinished(formB.get()) ? 1 : 0;
}

void CardAbilityFormPair::EndDemo() {
    formA.reset();
    formB.reset();
    stage = 0;
}

void CardAbilityFormPair::DrawPassA(Kestra::EmDrawContext* context) {
    if (FormPlayer* form = StageForm(); form != nullptr && context != nullptr) {
        form->DrawSetup(*context);
    }
}

void CardAbilityFormPair::DrawPassB(Kestra::EmDrawContext* context) {
    if (FormPlayer* form = StageForm(); form != nullptr && context != nullptr) {
        form->Draw(*context);
    }
}

void CardAbilityFormPair::SubmitForms() {
    StagedHandOver(stage == 0 ? &formA : nullptr, &formB);
}

CardAbilityFormDuo::CardAbilityFormDuo(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind,
                                       std::unique_ptr<FormPlayer> first, std::unique_ptr<FormPlayer> second)
    : CardAbilityStaged(owner, record, kind), formA(std::move(first)), formB(std::move(second)) {}

CardAbilityFormDuo::~CardAbilityFormDuo() = default;

void CardAbilityFormDuo::UpdateDemo() {
    if (IsReady(nullptr) == 1) {
        formA->Advance(0);
        formB->Advance(0);
    }
}

int32_t CardAbilityFormDuo::IsReady(Kestra::EmDrawContext* /*context*/) {
    return StagedReady(formA.get()) && StagedReady(formB.get()) ? 1 : 0;
}

int32_t CardAbilityFormDuo::IsDemoFinished() {
    return StagedFinished(formA.get()) && StagedFinished(formB.get()) ? 1 : 0;
}

void CardAbilityFormDuo::EndDemo() {
    formA.reset();
    formB.reset();
}

void CardAbilityFormDuo::DrawPassA(Kestra::EmDrawContext* context) {
    for (FormPlayer* form : {formA.get(), formB.get()}) {
        if (form != nullptr && context != nullptr) {
            form->DrawSetup(*context);
        }
    }
}

void CardAbilityFormDuo::DrawPassB(Kestra::EmDrawContext* context) {
    for (FormPlayer* form : {formA.get(), formB.get()}) {
        if (form != nullptr && context != nullptr) {
            form->Draw(*context);
        }
    }
}

void CardAbilityFormDuo::SubmitForms() {
    StagedHandOver(&formA, &formB);
}

} // namespace Vantor::Velk
