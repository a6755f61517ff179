#include "game/spine/event/SceneHoldingMenuEvents.h"

#include "game/data/PlayerSession.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/event/MenuFlow.h"
#include "game/spine/event/NextMenuDecisions.h"

namespace Vantor::System::Event {

namespace {
constexpr int32_t kHoldingDoneLeaving = 81;
constexpr int32_t kHoldingCardPayout = 0;
constexpr int32_t kHoldingCardRegist = 2;
constexpr int32_t kHoldingGoodbye = 5;
constexpr int32_t kHoldingOrvicardLoad = 14;
constexpr int32_t kHoldingSingleSelect = 15;
constexpr int32_t kHoldingStadiumVersus = 28;
} // namespace

void EventMenuVersus::OnSceneFinished() {
    const int32_t result = Scene() != nullptr ? Scene()->result : 0;
    int32_t next = 0;
    switch (result) {
    case 2:
        next = kHoldingCardRegist;
        break;
    case 3:
        if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
            system->playMode = 1;
        }
        next = kHoldingSingleSelect;
        break;
    case 4:
        if (Vantor::Velk::Hardware::GetEventModeOpen() != 2) {
            Broadcast(kHoldingGoodbye);
            Broadcast(kHoldingDoneLeaving);
            return;
        }
        next = BonusOrLotteryIndex();
        break;
    default:
        Broadcast(kHoldingDoneLeaving);
        return;
    }
    if (Vantor::Velk::PlayerSession::GetInstance() == nullptr) {
        Broadcast(kHoldingOrvicardLoad);
    } else if (Vantor::Velk::Hardware::IsCardPayout()) {
        Broadcast(kHoldingCardPayout);
    } else {
        Broadcast(next);
    }
    Broadcast(kHoldingDoneLeaving);
}

void EventMenuBattleStadiumMatching::OnSceneFinished() {
    const int32_t result = Scene() != nullptr ? Scene()->result : 0;
    switch (result) {
    case 2:
        Broadcast(kHoldingStadiumVersus);
        break;
    case 3:
        if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
            system->playMode = 1;
        }
        Broadcast(SelectFlowMenuRequest());
        break;
    case 4:
        if (Vantor::Velk::CurrentPlayRecord* stats = Vantor::Velk::CurrentPlayRecord::GetInstance(); stats != nullptr && stats->active != 0) {
            stats->active = 0;
        }
        Broadcast(kHoldingGoodbye);
        break;
    default:
        break; // nothing to switch to: the leaf stays current
    }
    Broadcast(kHoldingDoneLeaving);
}

void EventMenuBattleStadiumVersus::OnSceneFinished() {
    Vantor::Velk::MenuFlow::ReturnAfterBattle = kHoldingStadiumVersus;
    Broadcast(kHoldingCardRegist);
    Broadcast(kHoldingDoneLeaving);
}

void EventMenuBattleStadiumResult::OnSceneFinished() {
    Broadcast(BonusOrLotteryIndex());
    Broadcast(kHoldingDoneLeaving);
}

void EventMenuHeroLottery::OnSceneFinished() {
    Broadcast(BonusOrLotteryIndex());
    Broadcast(kHoldingDoneLeaving);
}

} // namespace Vantor::System::Event
