#include "game/spine/event/NextMenuDecisions.h"

#include "game/data/GameDataManager.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerSession.h"
#include "game/data/SessionSelection.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/event/MenuFlow.h"

namespace Vantor::System::Event {

namespace {

namespace Flow = Vantor::Velk::MenuFlow;

// Menu indexes the decisions return.
constexpr int32_t kNextCardRegist = 2;
constexpr int32_t kNextGoodbye = 5;
constexpr int32_t kNextMissionSelect = 8;
constexpr int32_t kNextBattleBonus = 9;
constexpr int32_t kNextSingleSelect = 15;
constexpr int32_t kNextAeonRoulette = 22;
constexpr int32_t kNextStadiumMatching = 27;
constexpr int32_t kNextHeroLottery = 30;
constexpr int32_t kNextMainMenu = 31;
constexpr int32_t kNextSaveAfterStadium = 42;
constexpr int32_t kNextTeamBattleResult = 45;
constexpr int32_t kNextMissionEditMenu = 49;
constexpr int32_t kNextMissionPlay = 51;
constexpr int32_t kNextMyData = 57;
constexpr int32_t kNextStory = 61;
constexpr int32_t kNextHeroLaboMissionResult = 76;

int32_t NextMenuPlayMode() {
    const Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance();
    return data != nullptr ? data->GetPlayMode() : 0;
}

int32_t NextMenuSubMode() {
    const Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance();
    return data != nullptr ? data->GetSubMode() : 0;
}

int32_t NextMenuCreationKind() {
    const Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance();
    return data != nullptr ? data->GetCreationBattleKind() : 0;
}

void NextMenuSetPlayMode(int32_t mode) {
    if (Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance()) {
        data->SetPlayMode(mode);
    }
}

} // namespace

int32_t BonusOrLotteryIndex() {
    const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    return system != nullptr && system->heroLotteryId != -1 ? kNextHeroLottery : kNextBattleBonus;
}

int32_t SelectMenuAfterBattle() {
    switch (NextMenuPlayMode()) {
    case 4: {
        const int32_t subMode = NextMenuSubMode();
        return subMode == 5 || subMode == 7 ? kNextSaveAfterStadium : kNextBattleBonus;
    }
    case 6: {
        const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
        const bool blocked = system != nullptr && system->storyAdvanceBlocked != 0;
        Vantor::Velk::StoryBoardState& board = Vantor::Velk::StoryBoardState::GetInstance();
        if (!blocked && board.step < board.stepCount) {
            ++board.step;
            if (Vantor::Velk::PlayDataFront* play = Vantor::Velk::PlayDataFront::GetInstance()) {
                play->ExpireActiveBattleItems();
            }
            Flow::StoryEntry = 4;
        } else {
            Flow::StoryEntry = 6;
        }
        return kNextStory;
    }
    case 0:
    case 3:
        NextMenuSetPlayMode(0);
        Flow::StoryEntry = 6;
        return kNextStory;
    case 5:
        return kNextHeroLaboMissionResult;
    case 2: {
        const int32_t kind = NextMenuCreationKind();
        if (kind == 1) {
            return kNextMissionEditMenu;
        }
        if (kind == 4) {
            return kNextMyData;
        }
        return BonusOrLotteryIndex();
    }
    default:
        return BonusOrLotteryIndex();
    }
}

int32_t SelectMenuAfterBattleReset() {
    switch (NextMenuPlayMode()) {
    case 0:
    case 3:
    case 6: {
        Vantor::Velk::StoryManager* story = Vantor::Velk::StoryManager::GetInstance();
        if (story == nullptr || story->runnerState == Vantor::Velk::StoryManager::kStateEndOfChapter) {
            NextMenuSetPlayMode(0);
            Flow::StoryEntry = Vantor::Velk::StoryResumeFlag == 1 ? 6 : 2;
        } else {
            Flow::StoryEntry = 9;
            story->ClearCurrentBattle();
            story->reentry = 1;
        }
        return kNextStory;
    }
    case 4:
        return NextMenuSubMode() == 3 ? kNextTeamBattleResult : kNextMainMenu;
    case 1:
        return kNextMissionSelect;
    case 5:
        return kNextHeroLaboMissionResult;
    case 2:
        switch (NextMenuCreationKind()) {
        case 1:
            return kNextMissionEditMenu;
        case 2:
            return kNextMissionPlay;
        case 3:
        case 4:
            return kNextMyData;
        default:
            return kNextMainMenu;
        }
    default:
        return kNextMainMenu;
    }
}

int32_t SelectFlowMenuRequest() {
    const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    const int32_t playMode = system != nullptr ? system->playMode : 0;
    const Vantor::Velk::PlayerSession* session = Vantor::Velk::PlayerSession::GetInstance();
    switch (playMode) {
    case 1:
        // An event of type 0 to 3 is open; -1 (none) reads as a large unsigned value.
        return static_cast<uint32_t>(Vantor::Velk::Hardware::GetEventType()) <= 3u ? kNextCardRegist
                                                                                   : kNextSingleSelect;
    case 2:
        if (Vantor::Velk::Hardware::GetEventModeOpen() == 2 && system->modeSelectNetDone != 0) {
            return BonusOrLotteryIndex();
        }
        if (system->goodbyeMark != 0 && session != nullptr && session->SessionMark() != 0) {
            return kNextGoodbye;
        }
        return kNextCardRegist;
    case 3:
        if (Vantor::Velk::Hardware::IsFreePlay()) {
            return Vantor::Velk::Hardware::IsFreePlaySpecial() && session != nullptr ? kNextBattleBonus
                                                                                     : kNextGoodbye;
        }
        return session != nullptr ? BonusOrLotteryIndex() : kNextAeonRoulette;
    case 4:
        if (Vantor::Velk::Hardware::IsFreePlay() || system->perPlayCount == 0) {
            return kNextGoodbye;
        }
        return BonusOrLotteryIndex();
    case 5:
        return kNextStadiumMatching;
    default:
        return kNextGoodbye;
    }
}

void BeginNewPlay() {
    Vantor::Velk::GameSystem* game = Vantor::Velk::GameSystem::GetInstance();
    const int32_t licenceA = game != nullptr ? game->licenceValueA : 0;
    const int32_t licenceB = game != nullptr ? game->licenceValueB : 0;
    Vantor::Velk::PlayRecord::Reset();
    if (game != nullptr) {
        game->ResetSession();
        game->licenceValueA = licenceA;
        game->licenceValueB = licenceB;
    }
}

} // namespace Vantor::System::Event
