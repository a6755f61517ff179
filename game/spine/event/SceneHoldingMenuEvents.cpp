#include "game/spine/event/SceneHoldingMenuEvents.h"

#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"
#include "game/spine/event/NextMenuDecisions.h"

namespace Vantor::System::Event {

namespace {
constexpr int32_t kDoneLeaving = 81;
constexpr int32_t kCardRegist = 2;
constexpr int32_t kStadiumVersus = 28;
} // namespace

// The versus and matching decisions read their scene's result; without a scene there is none, so only the
// "done leaving" code is sent.
void EventMenuVersus::OnSceneFinished() {
    Broadcast(kDoneLeaving);
}

void EventMenuBattleStadiumMatching::OnSceneFinished() {
    Broadcast(kDoneLeaving);
}

void EventMenuBattleStadiumVersus::OnSceneFinished() {
    Vantor::Velk::MenuFlow::ReturnAfterBattle = kStadiumVersus;
    Broadcast(kCardRegist);
    Broadcast(kDoneLeaving);
}

void EventMenuBattleStadiumResult::OnSceneFinished() {
    Broadcast(BonusOrLotteryIndex());
    Broadcast(kDoneLeaving);
}

void EventMenuHeroLottery::OnSceneFinished() {
    Broadcast(BonusOrLotteryIndex());
    Broadcast(kDoneLeaving);
}

} // namespace Vantor::System::Event
