// The demo sequencer's two draw passes.

#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/demo/DemoSequencer.h"

namespace Vantor::Velk {

namespace {

void DrawForm(FormPlayer* form, Kestra::EmDrawContext& context) {
    if (form != nullptr) {
        form->Draw(context);
    }
}

template <size_t N>
FormPlayer* FormAt(const std::array<std::unique_ptr<FormPlayer>, N>& forms, int32_t slot) {
    return slot >= 0 && static_cast<size_t>(slot) < N ? forms[static_cast<size_t>(slot)].get() : nullptr;
}

const DemoActor* CurrentActor(const DemoCut& cut) {
    const auto index = static_cast<size_t>(cut.currentActor);
    return cut.currentActor >= 0 && index < cut.actors.size() ? &cut.actors[index] : nullptr;
}

} // namespace

void DemoSequencer::DrawCompanionForms(Kestra::EmDrawContext& context, int32_t viewport) {
    const int32_t bank = viewport != 0 ? 1 : 0;
    if ((flags & DemoFlag::RushRunning) != 0) {
        if (static_cast<size_t>(rushIndex) < rushScenes.size()) {
            const DemoRushScene& scene = rushScenes[static_cast<size_t>(rushIndex)];
            DrawForm(FormAt(scene.forms, bank * DemoRushScene::kSlotsPerBank + scene.formIndex + 1), context);
        }
        return;
    }
    if ((flags & DemoFlag::FinishCutPlaying) != 0) {
        if (!finishCuts.empty()) {
            if (const DemoActor* actor = CurrentActor(finishCuts.front())) {
                DrawForm(actor->Form(bank, actor->subIndex), context);
            }
        }
        return;
    }
    if ((flags & DemoFlag::PursuitLaunched) != 0 && pursuitObjects[1]) {
        return; // the pursuit scene draws its own objects
    }
    if (requests.empty()) {
        return;
    }
    const DemoRequest& front = requests.front();
    if ((flags & DemoFlag::InsertMode) != 0) {
        const auto index = static_cast<size_t>(front.insertIndex);
        if (index < front.inserts.size() && front.inserts[index].kind != DemoInsert::kDemoScript) {
            DrawForm(FormAt(front.inserts[index].forms, bank * 2 + 1), context);
        }
        return;
    }
    if (!front.cuts.empty()) {
        if (const DemoActor* actor = CurrentActor(front.cuts.front())) {
            DrawForm(actor->Form(bank, actor->subIndex), context);
        }
    }
}

void DemoSequencer::DrawMainForms(Kestra::EmDrawContext& context, int32_t viewport) {
    const int32_t bank = viewport != 0 ? 1 : 0;
    if ((flags & DemoFlag::RushRunning) != 0 && static_cast<size_t>(rushIndex) < rushScenes.size()) {
        const DemoRushScene& scene = rushScenes[static_cast<size_t>(rushIndex)];
        DrawForm(FormAt(scene.forms, bank * DemoRushScene::kSlotsPerBank + scene.formIndex), context);
    }
    if ((flags & DemoFlag::FinishCutPlaying) != 0 && !finishCuts.empty()) {
        if (const DemoActor* actor = CurrentActor(finishCuts.front())) {
            DrawForm(actor->Form(bank, actor->mainIndex), context);
        }
    }
    if (requests.empty()) {
        return;
    }
    const DemoRequest& front = requests.front();
    if ((flags & DemoFlag::InsertMode) != 0) {
        const auto index = static_cast<size_t>(front.insertIndex);
        if (index >= front.inserts.size()) {
            return;
        }
        const DemoInsert& insert = front.inserts[index];
        if (insert.kind != DemoInsert::kDemoScript) {
            DrawForm(FormAt(insert.forms, bank * 2), context);
        } else if (bank == 0) {
            if (DemoPlayer* player = DemoPlayer::GetInstance()) {
                player->Draw(&context);
            }
        }
        return;
    }
    if (!front.cuts.empty()) {
        for (const DemoActor& actor : front.cuts.front().actors) {
            DrawForm(actor.Form(bank, actor.mainIndex), context);
        }
    }
}

} // namespace Vantor::Velk
