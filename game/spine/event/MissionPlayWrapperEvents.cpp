#include "game/spine/event/MissionPlayWrapperEvents.h"

#include "game/data/CreationData.h"
#include "game/data/GameDataManager.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"

#include <utility>

namespace Vantor::System::Event {

namespace Flow = Vantor::Velk::MenuFlow;
using Ready = SceneWrapperEvent::ReadyForm;
using EnterMode = SceneWrapperEvent::EnterMode;

namespace {

constexpr int32_t kCardRegist = 2;
constexpr int32_t kMissionPlay = 51;
constexpr int32_t kMissionList = 52;
constexpr int32_t kSearch = 53;

void SetCreationBattleKind(int32_t kind) {
    if (Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance()) {
        data->SetCreationBattleKind(kind);
    }
}

void ResetPerPlayState() {
    if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
        system->ResetSession();
    }
}

// Battle preparation for a mission played from these screens, returning to `back` after the battle.
void PrepareMissionBattle(int32_t creationKind, int32_t back) {
    SetCreationBattleKind(creationKind);
    Flow::DeckMode = 3;
    Flow::ReturnAfterBattle = back;
}

} // namespace

// --- top --------------------------------------------------------------------------------------------------------

EventMenuMissionPlay::EventMenuMissionPlay(std::string name)
    : MissionPlayHandOverWrapper(std::move(name), EnterMode::Keep, Ready::Scene) {
    incoming.returnPage = 2;
}

void EventMenuMissionPlay::OnActivate() {
    nextSent = 0;
    if (scene) {
        scene->page = incoming.returnPage;
    }
}

std::optional<int32_t> EventMenuMissionPlay::Decide() {
    Flow::MissionResultMark = 0;
    switch (scene->choice) {
    case 1:
        outgoing.kind = 0;
        return kMissionList;
    case 2:
        outgoing.kind = 1;
        return kMissionList;
    case 3:
        outgoing.kind = 4;
        return kSearch;
    case 4:
        outgoing.kind = 5;
        return 56;
    case 5:
        outgoing.kind = 2;
        return kMissionList;
    case 6:
        return 46;
    default:
        return 1;
    }
}

// --- mission list -----------------------------------------------------------------------------------------------

EventMenuMissionPlayMissionList::EventMenuMissionPlayMissionList(std::string name)
    : MissionPlayHandOverWrapper(std::move(name), EnterMode::Keep, Ready::Scene) {}

void EventMenuMissionPlayMissionList::OnActivate() {
    if (scene) {
        scene->listKind = incoming.kind;
        scene->listState = incoming.listState;
        scene->listOption = incoming.listOption;
        scene->creatorName = incoming.creatorName;
        scene->Start();
    }
    nextSent = 0;
}

std::optional<int32_t> EventMenuMissionPlayMissionList::Decide() {
    outgoing.creatorName.clear();
    switch (scene->choice) {
    case 1:
        if (Vantor::Velk::CreationData* creation = Vantor::Velk::CreationData::GetInstance()) {
            creation->ResetPendingMission();
        }
        Flow::ReturnAfterBattle = incoming.kind == 4 ? kSearch : kMissionList;
        SetCreationBattleKind(2);
        Flow::DeckMode = 3;
        Flow::DeckSlotBeforeEdit = 0;
        return kCardRegist;
    case 2:
        outgoing.kind = 3;
        incoming.creatorName = scene->chosenCreator;
        incoming.kind = 3;
        return kMissionList;
    case 3:
        if (incoming.kind == 4) {
            outgoing.kind = 4;
            return kSearch;
        }
        outgoing.returnPage = incoming.kind == 0 ? 1 : (incoming.kind == 2 ? 5 : 2);
        return kMissionPlay;
    default:
        return kMissionPlay;
    }
}

// --- ranking ----------------------------------------------------------------------------------------------------

EventMenuMissionPlayRanking::EventMenuMissionPlayRanking(std::string name)
    : MissionPlayHandOverWrapper(std::move(name), EnterMode::Keep, Ready::Scene) {}

void EventMenuMissionPlayRanking::OnActivate() {
    if (scene) {
        scene->listKind = incoming.kind;
        scene->Start();
    }
    nextSent = 0;
}

std::optional<int32_t> EventMenuMissionPlayRanking::Decide() {
    switch (scene->choice) {
    case 1:
        PrepareMissionBattle(2, 56);
        Flow::DeckSlotBeforeEdit = 0;
        return kCardRegist;
    case 2:
        outgoing.kind = 3;
        outgoing.creatorName = scene->nameSelector != 0 ? scene->chosenCreator : scene->rankingCreator;
        incoming.kind = 3;
        return kMissionList;
    default:
        outgoing.returnPage = 4;
        return kMissionPlay;
    }
}

// --- search -----------------------------------------------------------------------------------------------------

EventMenuMissionPlaySearch::EventMenuMissionPlaySearch(std::string name)
    : MissionPlayHandOverWrapper(std::move(name), EnterMode::Keep, Ready::Loaded,
                                 Menu::MenuSceneMissionPlaySearch::kSearchFinished) {}

void EventMenuMissionPlaySearch::OnActivate() {
    if (scene) {
        scene->Start();
        scene->creatorMode = incoming.kind == 3 ? 1 : 0;
    }
    nextSent = 0;
}

std::optional<int32_t> EventMenuMissionPlaySearch::Decide() {
    outgoing = scene->handOver;
    switch (scene->choice) {
    case 0:
        return kMissionList;
    case 1:
        return 54;
    default:
        outgoing.returnPage = 3;
        return kMissionPlay;
    }
}

EventMenuMissionPlaySearchUserList::EventMenuMissionPlaySearchUserList(std::string name)
    : MissionPlayHandOverWrapper(std::move(name), EnterMode::Keep, Ready::Loaded) {}

void EventMenuMissionPlaySearchUserList::OnActivate() {
    if (scene) {
        scene->searchFilters = incoming.searchFilters;
        scene->searchOption = incoming.searchOption;
        scene->Start();
    }
    nextSent = 0;
}

std::optional<int32_t> EventMenuMissionPlaySearchUserList::Decide() {
    outgoing.kind = 3;
    outgoing.creatorName.clear();
    switch (scene->choice) {
    case 0:
        outgoing.creatorName = scene->chosenUser;
        return kMissionList;
    case 1:
        return kMissionPlay;
    default:
        return kSearch;
    }
}

// --- result and my data -----------------------------------------------------------------------------------------

EventMenuMissionPlayResult::EventMenuMissionPlayResult(std::string name)
    : MissionPlayWrapper(std::move(name), EnterMode::Keep, Ready::Loaded) {}

void EventMenuMissionPlayResult::OnActivate() {
    if (scene) {
        scene->Start();
    }
    nextSent = 0;
}

std::optional<int32_t> EventMenuMissionPlayResult::Decide() {
    if (scene->choice == 1) {
        clearMark = 0;
        PrepareMissionBattle(2, 55);
        return kCardRegist;
    }
    clearMark = 1;
    return scene->choice == 4 ? 57 : kMissionPlay;
}

void EventMenuMissionPlayResult::AfterBroadcast() {
    if (clearMark != 0) {
        Flow::MissionResultMark = 0;
    }
    ResetPerPlayState();
}

EventMenuMyData::EventMenuMyData(std::string name)
    : MissionPlayWrapper(std::move(name), EnterMode::Replace, Ready::Loaded) {}

void EventMenuMyData::OnActivate() {
    if (scene) {
        scene->Start();
    }
}

std::optional<int32_t> EventMenuMyData::Decide() {
    Flow::MissionResultMark = 0;
    const int32_t result = scene->result;
    if (result == 3 || result == 4) {
        PrepareMissionBattle(result, 57);
        return kCardRegist;
    }
    SetCreationBattleKind(0);
    return 46;
}

void EventMenuMyData::AfterBroadcast() {
    ResetPerPlayState();
}

EventMenuMyDataResult::EventMenuMyDataResult(std::string name)
    : MissionPlayWrapper(std::move(name), EnterMode::Replace, Ready::Loaded) {}

void EventMenuMyDataResult::OnActivate() {
    if (scene) {
        scene->Start();
    }
}

std::optional<int32_t> EventMenuMyDataResult::Decide() {
    if (scene->choice == 1) {
        Flow::DeckMode = 3;
        Flow::ReturnAfterBattle = 58;
        return kCardRegist;
    }
    return 57;
}

void EventMenuMyDataResult::AfterBroadcast() {
    ResetPerPlayState();
}

} // namespace Vantor::System::Event
