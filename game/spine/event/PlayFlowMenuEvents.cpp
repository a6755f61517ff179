#include "game/spine/event/PlayFlowMenuEvents.h"

#include "engine/core/Application.h"
#include "engine/graphics/TaskSystem.h"
#include "game/data/GameDataManager.h"
#include "game/data/HeroAvatarData.h"
#include "game/data/PlayerSession.h"
#include "game/menu/missionphase/MissionPhaseState.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/resource/SoundManager.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/event/MenuFlow.h"
#include "game/spine/event/NextMenuDecisions.h"

#include <utility>

namespace Vantor::System::Event {

namespace {

// The play begins for the play statistics unless one is running.
void PlayFlowBeginPlay() {
    Vantor::Velk::CurrentPlayRecord* stats = Vantor::Velk::CurrentPlayRecord::GetInstance();
    if (stats != nullptr && stats->active == 0) {
        stats->Begin(Vantor::Velk::SeriesIndex());
    }
}

// The system board's status value on the way into a play: 3 unless it is 3 already.
void PlayFlowMarkBoardRunning() {
    if (Vantor::Velk::CabinetSystemBoard* board = Vantor::Velk::HardwareInput::GetInstance().GetSystemBoard()) {
        if (board->GetStateValue() != Vantor::Velk::CabinetSystemState::kRunning) {
            board->SetStateValue(Vantor::Velk::CabinetSystemState::kRunning);
        }
    }
}

void PlayFlowSetPlayMode(int32_t mode) {
    if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
        system->playMode = mode;
    }
}

} // namespace

void RunGameSaveTasks() {
    const Vantor::Application* application = Vantor::Application::GetInstance();
    if (application != nullptr && application->IsPaused() == 1) {
        return;
    }
    Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    if (system != nullptr && system->gameTaskSystem != nullptr) {
        system->gameTaskSystem->RunFiltered(1, 1, 1, 1);
    }
}

std::optional<int32_t> EventMenuBattleBonus::Decide() {
    const Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance();
    const int32_t mode = data != nullptr ? data->GetPlayMode() : 0;
    const int32_t kind = data != nullptr ? data->GetCreationBattleKind() : 0;
    if (mode == 4) {
        return 42;
    }
    if (mode == 2 && (kind == 2 || kind == 3)) {
        Vantor::Velk::HeroAvatarData::GetInstance().resultMark = 1;
        return kind == 2 ? 55 : 58;
    }
    return 18;
}

std::optional<int32_t> EventMenuHeroLicense::Decide() {
    const int32_t result = scene->Result();
    Vantor::Velk::CurrentPlayRecord* stats = Vantor::Velk::CurrentPlayRecord::GetInstance();
    if (result != 2 && stats != nullptr && stats->active != 0) {
        stats->active = 0; // the play ends here
    }
    switch (result) {
    case 2:
        PlayFlowBeginPlay();
        return 20;
    case 3: {
        const uint32_t eventType = static_cast<uint32_t>(Vantor::Velk::Hardware::GetEventType());
        PlayFlowMarkBoardRunning();
        if (eventType > 3u) {
            return 12;
        }
        PlayFlowBeginPlay();
        if (eventType == 0u || eventType == 3u) {
            PlayFlowSetPlayMode(2);
            return 13;
        }
        PlayFlowSetPlayMode(1);
        return Vantor::Velk::Hardware::IsCardPayout() ? 0 : 2;
    }
    case 4:
        PlayFlowBeginPlay();
        return 5;
    default:
        return 5;
    }
}

void EventMenuOrvicardLoad::RequestLeave() {
    if (!scene) {
        return;
    }
    if (Vantor::Velk::SoundManager* sound = Vantor::Velk::SoundManager::GetInstance()) {
        sound->StopVoice();
    }
}

std::optional<int32_t> EventMenuOrvicardLoad::Decide() {
    switch (scene->result) {
    case 1:
        return 6;
    case 2:
        return 7;
    default:
        return 8;
    }
}

std::optional<int32_t> EventMenuTitleOrvicardLoad::Decide() {
    switch (scene->result) {
    case 1:
    case 2:
        PlayFlowBeginPlay();
        return scene->result == 1 ? 6 : 7;
    case 3:
        return 3;
    default:
        return 10;
    }
}

std::optional<int32_t> EventMenuSingleSelect::Decide() {
    const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    const int32_t subMode = system != nullptr ? system->playSubMode : 0;
    if (subMode == 1) {
        return 16;
    }
    if (subMode == 2) {
        return 3;
    }
    const Vantor::Velk::MissionPhaseState* phase = Vantor::Velk::MissionPhaseState::GetInstance();
    if (phase != nullptr && Vantor::Velk::PlayerSession::GetInstance() != nullptr &&
        phase->mode == Vantor::Velk::MissionPhaseState::kModeEmergencyCall && !Vantor::Velk::HasPlayedToday()) {
        return 24;
    }
    return 8;
}

void PlayFlowSaveEvent::Update() {
    if (!scene) {
        return;
    }
    RunGameSaveTasks();
    if (!scene || (scene->flags & Vantor::Velk::Menu::MenuScene::kFlagFinished) == 0 || progress == 1) {
        return;
    }
    if (const std::optional<int32_t> index = Decide()) {
        Broadcast(*index);
    }
    progress = 1;
    Broadcast(kPlayFlowDoneLeaving);
}

std::optional<int32_t> EventMenuSaveAfterAvatar::Decide() {
    const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    const int32_t playMode = system != nullptr ? system->playMode : 0;
    if (playMode == 0) {
        return scene->townFlag != 0 ? 60 : 5;
    }
    return Vantor::Velk::Hardware::IsCardPayout() ? 0 : SelectFlowMenuRequest();
}

} // namespace Vantor::System::Event

namespace Vantor::System::Event {

namespace {

namespace Flow = Vantor::Velk::MenuFlow;

constexpr int32_t kPlayFlowDoneLeaving = 81;
constexpr uint32_t kPlayFlowSceneFinished = 0x2;
constexpr uint32_t kPlayFlowResultReady = 0x8;
constexpr int32_t kPlayFlowCardRegistCountdown = 20;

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
        return BonusOrLotteryIndex();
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
    if ((scene->flags & kPlayFlowResultReady) != 0 && progress == 0) {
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
    } else if ((scene->flags & kPlayFlowSceneFinished) != 0 && progress == 1) {
        Broadcast(kPlayFlowDoneLeaving);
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
            progress = kPlayFlowCardRegistCountdown;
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
            Broadcast(kPlayFlowDoneLeaving);
            scene.reset();
        }
    }
}

} // namespace Vantor::System::Event
