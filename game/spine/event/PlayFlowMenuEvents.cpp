#include "game/spine/event/PlayFlowMenuEvents.h"

#include "game/data/GameDataManager.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"

#include <utility>

namespace Vantor::System::Event {

PlayFlowMenuEvent::PlayFlowMenuEvent(std::string name, ReadyForm ready) : LeafEvent(std::move(name)), ready(ready) {}

PlayFlowMenuEvent::~PlayFlowMenuEvent() = default;

void PlayFlowMenuEvent::Enter() {}

void PlayFlowMenuEvent::Activate() {}

void PlayFlowMenuEvent::RequestLeave() {}

void PlayFlowMenuEvent::Terminate() {
    progress = 0;
}

void PlayFlowMenuEvent::Update() {
    // No scene: nothing to run and nothing to report.
}

int32_t PlayFlowMenuEvent::IsReady() {
    switch (ready) {
    case ReadyForm::Always:
        return 1;
    case ReadyForm::SceneReady:
    case ReadyForm::SaveStart:
    default:
        return HasScene() ? 1 : 0;
    }
}

} // namespace Vantor::System::Event

namespace Vantor::System::Event {

namespace {

namespace Flow = Vantor::Velk::MenuFlow;

constexpr int32_t kDoneLeaving = 81;
constexpr uint32_t kSceneFinished = 0x2;
constexpr uint32_t kResultReady = 0x8;
constexpr int32_t kCardRegistCountdown = 20;

int32_t HeroLotteryOrBonus() {
    const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    return system != nullptr && system->heroLotteryId != -1 ? 30 : 9;
}

} // namespace

// --- card registration ------------------------------------------------------------------------------------------

EventMenuCardRegist::EventMenuCardRegist(std::string name) : LeafEvent(std::move(name)) {}

EventMenuCardRegist::~EventMenuCardRegist() = default;

void EventMenuCardRegist::Enter() {}

void EventMenuCardRegist::Activate() {
    scene = std::make_unique<Vantor::Velk::Menu::MenuSceneCardRegist>();
}

void EventMenuCardRegist::RequestLeave() {}

void EventMenuCardRegist::Terminate() {
    scene.reset();
    progress = 0;
}

int32_t EventMenuCardRegist::IsReady() {
    return 1;
}

std::optional<int32_t> EventMenuCardRegist::Decide(int32_t result) {
    switch (result) {
    case 0:
        return 4;
    case 1:
        return 5;
    case 2:
        return 18;
    case 3:
        return HeroLotteryOrBonus();
    case 4:
        return 3;
    case 5:
        return 26;
    case 6:
        return 22;
    case 7:
        return 29;
    case 8:
        Flow::CardRegistReturn = 1;
        return 69;
    case 9:
        if (Flow::DeckMode == 3) {
            Flow::DeckTopToCardRegist = 1;
            Flow::DeckEditReturn = 0;
            return 67;
        }
        Flow::DeckEditReturn = 1;
        return 68;
    case 10:
        return Flow::ReturnAfterBattle;
    case 11:
        return 41;
    case 12:
        return 33;
    default:
        return std::nullopt;
    }
}

void EventMenuCardRegist::Update() {
    if (!scene) {
        return;
    }
    scene->Update();
    scene->Draw();
    if ((scene->flags & kResultReady) != 0 && progress == 0) {
        const int32_t result = scene->result;
        if (const std::optional<int32_t> index = Decide(result)) {
            Broadcast(*index);
        }
        if (result != 0 && result != 8 && result != 9 && result != 10) {
            if (Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance()) {
                data->SetCreationBattleKind(0);
            }
        }
        progress = 1;
    } else if ((scene->flags & kSceneFinished) != 0 && progress == 1) {
        Broadcast(kDoneLeaving);
        progress = 2;
    }
}

// --- mission select ---------------------------------------------------------------------------------------------

EventMenuMissionSelect::EventMenuMissionSelect(std::string name) : LeafEvent(std::move(name)) {}

EventMenuMissionSelect::~EventMenuMissionSelect() = default;

void EventMenuMissionSelect::Enter() {
    scene = std::make_unique<Vantor::Velk::Menu::MenuSceneMissionSelect>();
}

void EventMenuMissionSelect::Activate() {
    Flow::DeckSlot = 1;
    Flow::DeckMode = 0;
    progress = 0;
}

void EventMenuMissionSelect::RequestLeave() {}

void EventMenuMissionSelect::Terminate() {
    scene.reset();
}

int32_t EventMenuMissionSelect::IsReady() {
    return scene ? scene->IsReady() : 0;
}

void EventMenuMissionSelect::Update() {
    if (!scene) {
        return;
    }
    scene->Update();
    scene->GetPresentation().Step();
    if (scene->GetPresentation().IsFinished() && progress == 0) {
        int32_t index = 73;
        switch (scene->GetResult()) {
        case 1:
            Flow::ReturnAfterBattle = 8;
            progress = kCardRegistCountdown;
            index = 2;
            break;
        case 3:
            Flow::ReturnSource = 3;
            progress = 1;
            index = Flow::HeroDataPage == 1 ? 64 : Flow::HeroDataPage == 2 ? 65 : Flow::HeroDataPage == 3 ? 66 : 63;
            break;
        default:
            progress = 1;
            break;
        }
        Broadcast(index);
        return;
    }
    if (progress > 0) {
        --progress;
        if (progress == 0) {
            Broadcast(kDoneLeaving);
            scene.reset();
        }
    }
}

} // namespace Vantor::System::Event
