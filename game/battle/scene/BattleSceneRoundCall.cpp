#include "game/battle/scene/BattleSceneRoundCall.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneTutorial.h"
#include "game/data/GameDataManager.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kJingleCue = 7;
constexpr int32_t kStadiumPlayMode = 4;
// The state flags a round starts without.
constexpr uint32_t kRoundClearedFlags = 0x10 | 0x02 | 0x100;

} // namespace

void RoundCallPacketPair::SendRound(int32_t round) {
    ResetOutgoing();
    Outgoing().Write<int32_t>(kRoundOffset, round);
    Send();
}

BattleSceneRoundCall::BattleSceneRoundCall()
    : BattleScene("BattleSceneRoundCall"), m_sync(std::make_unique<RoundCallPacketPair>()) {}

BattleSceneRoundCall::~BattleSceneRoundCall() {
    for (LayoutAnimHandle& handle : m_roundLayouts) {
        LayoutAnim::Release(&handle);
    }
}

void BattleSceneRoundCall::Start() {
    BattleScene::Start();
    BattleManager* manager = GetBattleManager();
    m_round = manager != nullptr ? manager->GetRound() : 1;

    LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    const int32_t scene = FindLayoutScene(kBattleSpriteSheet, kRoundLayoutFile, kRoundSceneName);
    for (int32_t player = 0; player < 2; ++player) {
        LayoutAnimHandle& handle = m_roundLayouts[static_cast<size_t>(player)];
        LayoutAnim::Release(&handle);
        if (layouts != nullptr && scene >= 0) {
            handle = layouts->Create(player, kBattleSpriteSheet, kRoundLayoutFile, scene);
        }
        LayoutAnim::SetPatternFrame(handle, static_cast<float>(m_round - 1));
    }
    if (manager == nullptr) {
        return;
    }

    BattleState& state = manager->GetState();
    state.flags &= ~kRoundClearedFlags;
    for (int32_t side = 0; side < 2; ++side) {
        if (BattleTeam* team = SceneTeam(*manager, side)) {
            if (HpPlate* hp = team->GetHpPlate()) {
                hp->SetVisible(1, 0);
            }
            if (EnergyPlate* energy = team->GetEnergyPlate()) {
                energy->SetVisible(1);
            }
        }
    }
    const int32_t first = GetSessionSideFlag() != 0 ? 1 : 0;
    for (int32_t side : {first, 1 - first}) {
        if (BattleTeam* team = SceneTeam(*manager, side)) {
            team->ResetRound();
        }
    }
    for (int32_t side = 0; side < 2; ++side) {
        if (BattleTeam* team = SceneTeam(*manager, side)) {
            team->RenumberEffects();
            team->BlendUnitEffectsToDefault(false);
        }
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kAnySlot, kSeCueSheet, kJingleCue, 0);
    }
    PlayRoundVoice(m_round);
    for (int32_t side = 0; side < 2; ++side) {
        if (BattleTeam* team = SceneTeam(*manager, side)) {
            team->ResetAuras();
        }
    }
    state.flags |= BattleState::kStateFlag80;
    if (BattleStage* stage = manager->GetStage()) {
        stage->SetPanelsVisible(1);
    }
    manager->RequestScene(std::make_unique<BattleSceneTutorial>());
    m_sync->SendRound(m_round);
}

void BattleSceneRoundCall::PlayRoundVoice(int32_t round) {
    const BattleSession* session = BattleSession::GetInstance();
    const GameDataManager* data = GameDataManager::GetInstance();
    const bool tournament = session != nullptr && session->IsTournamentBattle();
    const bool stadium = data != nullptr && data->GetPlayMode() == kStadiumPlayMode;
    if (tournament || stadium) {
        // The tournament and stadium announcers call the round from their own voice tables.
        return;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kVoiceSlot, kAnnouncerCueSheet, round - 1, 0);
    }
}

void BattleSceneRoundCall::Update() {
    const bool delivered = m_sync->PollDelivered();
    const bool arrived = m_sync->PollArrived();
    for (LayoutAnimHandle handle : m_roundLayouts) {
        if (LayoutAnim::IsFinished(handle) == 0) {
            return;
        }
    }
    if (!delivered || !arrived) {
        return;
    }
    if (m_sync->CameFromPeer() && m_sync->GetReceivedRound() != m_round) {
        // A message of another round (a late one of the round before): wait for this round's.
        m_sync->ResetIncoming();
        return;
    }
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    BattleScene* pending = manager->GetState().GetPendingScene();
    if (pending == nullptr || pending->IsReady() == 0) {
        return;
    }
    TeamBattleSystem& teamBattle = TeamBattleSystem::GetInstance();
    if (IsTeamBattleMode() && teamBattle.IsCreated()) {
        if (!teamBattle.AllArrived() || teamBattle.IsWaitingForPeer()) {
            return;
        }
        if (IsOnlineTeamBattle()) {
            teamBattle.ClearStep();
        }
    }
    manager->ApplySceneChange();
}

} // namespace Vantor::Velk
