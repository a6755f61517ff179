#include "game/battle/scene/BattleSceneStart.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/FieldEffect.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneQuellanBallAppear.h"
#include "game/battle/scene/BattleSceneStarorbAppear.h"
#include "game/battle/scene/BattleSceneTessorSorbTutorial.h"
#include "game/battle/scene/BattleSceneTransformAvatar.h"
#include "game/resource/layout/CountdownTimer.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/spine/StrategyInputState.h"

#include <memory>

namespace Vantor::Velk {

namespace {

// Collectible kinds of the battle.
constexpr int32_t kSevenBalls = 1;
constexpr int32_t kSecondWyrmBalls = 2;
constexpr int32_t kKingsBall = 3;
constexpr int32_t kBallCount = 7;
// Unit poses and card-area mode of the waiting field.
constexpr int32_t kWaitingActionState = 3;
constexpr int32_t kWaitingCardAreaMode = 3;
// Battle-table levels from which the revive chance is drawn outside peer battles.
constexpr int32_t kReviveLevel = 3;

enum Step : int32_t { kPlates = 0, kAnnouncement = 1, kActingTeam = 2, kHandOver = 3 };

} // namespace

bool BattleSceneStart::RollReviveChance() {
    const BattleSession* session = BattleSession::GetInstance();
    if (session != nullptr && session->IsTournamentBattle()) {
        return false;
    }
    if (IsPeerBattle()) {
        return NextBattleRandom() % 10u == 0u;
    }
    if (session != nullptr && session->GetBattleId() != -1 && session->GetBattleLevel() >= kReviveLevel) {
        return NextBattleRandom() % 10u < 2u;
    }
    return false;
}

int32_t BattleSceneStart::ChooseFirstActingTeam(int32_t hp0, int32_t hp1, int32_t sideFlag) {
    if (hp0 > hp1) {
        return 1;
    }
    if (hp0 < hp1) {
        return 0;
    }
    uint32_t bit = NextBattleRandom() & 1u;
    if (sideFlag != 0) {
        bit ^= 1u;
    }
    return bit == 1u ? 1 : 0;
}

void BattleSceneStart::Start() {
    BattleScene::Start();
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    RequestOpeningScene(*manager);
    const int32_t revive = RollReviveChance() ? 1 : 0;
    manager->GetState().chanceMarks = {revive, revive};
    SetUpUnits(*manager);
    const BattleSession* session = BattleSession::GetInstance();
    manager->LayOutUnits(!(session != nullptr && session->IsTutorialBattle()));
    StrategyInputState::Get().inputLocked = 1;
}

void BattleSceneStart::RequestOpeningScene(BattleManager& manager) {
    const BattleSession* session = BattleSession::GetInstance();
    const int32_t kind = session != nullptr ? session->GetStarorbKind() : 0;
    const uint32_t balls = session != nullptr ? session->GetStarorbBalls() & 0x7fu : 0u;
    FieldObjectSet* objects = manager.GetFieldObjects();
    std::unique_ptr<BattleScene> successor;
    if (kind == kSevenBalls && balls != 0) {
        for (int32_t number = 1; number <= kBallCount; ++number) {
            if ((balls & (1u << (number - 1))) != 0 && objects != nullptr) {
                objects->AddBall(number);
            }
        }
        successor = std::make_unique<BattleSceneStarorbAppear>();
    } else if (kind == kSecondWyrmBalls) {
        successor = std::make_unique<BattleSceneTessorSorbTutorial>();
    } else if (kind == kKingsBall) {
        if (objects != nullptr) {
            objects->CreateQuellanBallObjects();
            objects->PrepareQuellanBallCandidates();
        }
        successor = std::make_unique<BattleSceneQuellanBallAppear>();
    } else if (session != nullptr && session->IsAvatarTransformBattle()) {
        successor = std::make_unique<BattleSceneTransformAvatar>();
    } else {
        successor = std::make_unique<BattleSceneAbilityField>(Timing::kBattleBegin);
    }
    manager.RequestScene(std::move(successor));
}

void BattleSceneStart::SetUpUnits(BattleManager& manager) {
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = SceneTeam(manager, side);
        if (team == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            if (unit == nullptr) {
                continue;
            }
            unit->SetActionState(kWaitingActionState);
            if (unit->chara.specialKind < 16 && unit->cardArea) {
                unit->cardArea->SetMode(kWaitingCardAreaMode);
            }
            unit->flags |= kStartedFlag;
        }
    }
}

void BattleSceneStart::BringUpPlates(BattleManager& manager) {
    if (CountdownTimer* timer = manager.GetTimer()) {
        timer->Hide();
    }
    const bool teamBattle = IsTeamBattleMode();
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = SceneTeam(manager, side);
        if (team == nullptr) {
            continue;
        }
        if (HpPlate* hp = team->GetHpPlate()) {
            hp->Setup();
            if (teamBattle) {
                TeamBattleSystem::GetInstance().SetStoredHitPoints(side, hp->maxHp);
            }
        }
        if (EnergyPlate* energy = team->GetEnergyPlate()) {
            energy->Setup();
            energy->SetVisible(1);
        }
    }
    manager.GetState().openingAnnouncement.Show();
}

void BattleSceneStart::DecideActingTeam(BattleManager& manager) {
    const BattleTeam* team0 = SceneTeam(manager, 0);
    const BattleTeam* team1 = SceneTeam(manager, 1);
    const int32_t hp0 = team0 != nullptr && team0->GetHpPlate() != nullptr ? team0->GetHpPlate()->hp : 0;
    const int32_t hp1 = team1 != nullptr && team1->GetHpPlate() != nullptr ? team1->GetHpPlate()->hp : 0;
    const int32_t acting = ChooseFirstActingTeam(hp0, hp1, GetSessionSideFlag());
    if (BattleField* field = manager.GetField()) {
        field->orders[0].acting = acting == 0 ? 1 : 0;
        field->orders[1].acting = acting == 1 ? 1 : 0;
    }
    for (int32_t side : {acting, 1 - acting}) {
        if (BattleTeam* team = SceneTeam(manager, side)) {
            team->ResetRound();
        }
    }
}

void BattleSceneStart::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    OpeningAnnouncement& announcement = manager->GetState().openingAnnouncement;
    switch (step) {
    case kPlates:
        if (++m_frames >= 0) {
            BringUpPlates(*manager);
            m_frames = 0;
            step = kAnnouncement;
        }
        break;
    case kAnnouncement:
        for (int32_t side = 0; side < 2; ++side) {
            const BattleTeam* team = SceneTeam(*manager, side);
            if (team != nullptr && team->GetHpPlate() != nullptr &&
                LayoutAnim::IsFinished(team->GetHpPlate()->anims[HpPlate::kPlate]) == 0) {
                return;
            }
        }
        if (announcement.state == OpeningAnnouncement::kShown) {
            announcement.PlayOut();
            announcement.state = OpeningAnnouncement::kPlayingOut;
        }
        step = kActingTeam;
        break;
    case kActingTeam:
        if (!announcement.IsFinished()) {
            return;
        }
        DecideActingTeam(*manager);
        step = kHandOver;
        break;
    case kHandOver:
        ApplyPendingWhenReady(*manager);
        break;
    default:
        break;
    }
}

} // namespace Vantor::Velk
