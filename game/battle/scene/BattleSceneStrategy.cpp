#include "game/battle/scene/BattleSceneStrategy.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMusic.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleSceneAbilityField.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/FieldEffect.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/StrategyPacketPair.h"
#include "game/data/GameDataManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/SoundManager.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/CommonButtonPrompt.h"
#include "game/resource/layout/CountdownTimer.h"
#include "game/resource/layout/GameInput.h"
#include "game/spine/StrategyInputState.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kArrangingActionState = 2;
constexpr int32_t kFixedActionState = 4;
constexpr uint32_t kArrangedFlag = 0x20000000;
constexpr uint32_t kStrategyStateFlags = 0x1 | 0x40;
constexpr int32_t kStrategyCueSheet = 21;
constexpr const char* kStrategyCueSheetPath = "resource/sound/ability/CueSheet_BBABL_03";
constexpr uint64_t kDecideButtons = 0x1000000000000001ull;
constexpr int32_t kAnnouncedStadiumMode = 4;
constexpr float kPromptLift = -33.0f;
// Battle statistics entries of the decision times.
constexpr size_t kDecisionTimeEntry = 12;
constexpr size_t kSentTimeEntry = 13;

bool IsTutorial() {
    const BattleSession* session = BattleSession::GetInstance();
    return session != nullptr && session->IsTutorialBattle();
}

bool IsTutorialWithPhase() {
    return IsTutorial() && Menu::GetCurrentTutorialPhase() != nullptr;
}

bool IsAnnouncedMode() {
    const BattleSession* session = BattleSession::GetInstance();
    const GameDataManager* data = GameDataManager::GetInstance();
    return (session != nullptr && session->IsTournamentBattle()) ||
           (data != nullptr && data->GetPlayMode() == kAnnouncedStadiumMode);
}

} // namespace

int32_t BattleSceneStrategy::ChooseBonusTeam(bool exchanged, int32_t ownTime, int32_t peerTime, int32_t sideFlag) {
    if (exchanged) {
        if (ownTime != peerTime) {
            return ownTime > peerTime ? 0 : 1;
        }
        const bool bit = (NextBattleRandom() & 1u) != 0;
        return bit == (sideFlag != 0) ? 1 : 0;
    }
    return ownTime >= kQuickFrames ? 0 : 1;
}

bool BattleSceneStrategy::HasAttacker(const BattleTeam& team) {
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit = team.GetUnit(slot);
        if (unit != nullptr && unit->IsActive() && unit->chara.specialKind <= 2 && unit->zone != 0 &&
            unit->stamina.stamina > 0) {
            return true;
        }
    }
    return false;
}

float BattleSceneStrategy::TimeRatio(uint32_t remaining, uint32_t total) {
    // A timer started with no counts has no total: no ratio rather than a division by zero.
    return total == 0 ? 0.0f : static_cast<float>(remaining) / static_cast<float>(total);
}

int32_t BattleSceneStrategy::DangerLine(int32_t magmaLevel) {
    return magmaLevel == 1 ? 180 : magmaLevel == 2 ? 360 : -1;
}

bool BattleSceneStrategy::IsInMagma(int32_t layoutY, int32_t magmaLevel) {
    const int32_t line = DangerLine(magmaLevel);
    return line >= 0 && layoutY <= line;
}

bool BattleSceneStrategy::IsStruckByMagma(int32_t characterKind, int32_t layoutY, int32_t magmaLevel) {
    return characterKind >= 0 && characterKind <= 2 && IsInMagma(layoutY, magmaLevel);
}

void BattleSceneStrategy::RunMagmaWarning(int32_t magmaLevel, const std::array<int32_t, 9>& layoutY) {
    if (DangerLine(magmaLevel) < 0) {
        return;
    }
    for (size_t slot = 0; slot < layoutY.size(); ++slot) {
        if (layoutY[slot] == kNoUnit) {
            continue;
        }
        if (!IsInMagma(layoutY[slot], magmaLevel)) {
            m_inDanger[slot] = 0;
            continue;
        }
        if (m_warned == 0 && m_inDanger[slot] == 0) {
            if (SoundManager* sound = SoundManager::GetInstance()) {
                sound->Play(kAnySlot, kSeCueSheet, 155, 0);
            }
            ++m_warningCues;
            m_warned = 1;
        }
        m_inDanger[slot] = 1;
    }
    if (m_warned == 1 && ++m_warnCounter >= kWarningWindow) {
        m_warnCounter = 0;
        m_warned = 0;
    }
}

void BattleSceneStrategy::RunMagma(BattleManager& manager) {
    const FieldEffect* field = manager.GetFieldEffect();
    const int32_t level = field != nullptr ? field->magmaLevel : 0;
    if (level == 0 || (field->flags & FieldEffect::kSkyField) != 0) {
        m_waitLength = 0;
        return;
    }
    BattleTeam* team = SceneTeam(manager, 0);
    for (int32_t slot = 0; team != nullptr && slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = team->GetLiveUnit(slot);
        if (unit == nullptr || !IsStruckByMagma(unit->chara.specialKind, unit->GetLayoutY(slot), level)) {
            continue;
        }
        unit->stamina.Damage(10000, 0, 1);
        ++m_magmaHits;
    }
    if (m_magmaHits > 0) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->Play(kAnySlot, kSeCueSheet, 180, 0);
        }
        m_waitLength = kMagmaHitWait;
    }
}

BattleSceneStrategy::BattleSceneStrategy()
    : BattleScene("BattleSceneStrategy"), m_exchange(std::make_unique<StrategyPacketPair>()) {}

BattleSceneStrategy::~BattleSceneStrategy() {
    Finish();
}

void BattleSceneStrategy::Finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    manager->GetState().flags &= ~kStrategyStateFlags;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->ReleaseCueSheet(kStrategyCueSheet);
    }
    if (!IsTutorialWithPhase()) {
        if (CountdownTimer* timer = manager->GetTimer()) {
            timer->SetStylePosition(0);
        }
        if (CommonButtonPrompt* prompt = manager->GetPrompt(0)) {
            prompt->Move(0.0f, -kPromptLift);
        }
    }
}

void BattleSceneStrategy::Start() {
    BattleScene::Start();
    StrategyInputState::Get().inputLocked = 0;
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = SceneTeam(*manager, side);
        if (team == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            if (BattleUnit* unit = team->GetUnit(slot)) {
                unit->SetActionState(kArrangingActionState);
            }
        }
        if (HpPlate* hp = team->GetHpPlate()) {
            hp->SetVisible(1, 0);
        }
        if (EnergyPlate* energy = team->GetEnergyPlate()) {
            energy->SetVisible(1);
        }
        if (side == 1) {
            team->RenumberEffects();
            team->BlendUnitEffectsToDefault(false);
            team->AssignZones();
        }
    }
    if (CountdownTimer* timer = manager->GetTimer()) {
        timer->Start(kCounts, kFramesPerCount, true);
    }
    manager->GetState().flags |= kStrategyStateFlags;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        if (!IsAnnouncedMode() && !IsTutorial()) {
            sound->Play(kVoiceSlot, kAnnouncerCueSheet, 6, 0);
            sound->Play(kVoiceSlot, kAnnouncerCueSheet, 8, 2);
        }
        sound->LoadCueSheet(kStrategyCueSheet, kStrategyCueSheetPath);
    }
    manager->RequestScene(std::make_unique<BattleSceneAbilityField>(Timing::kStrategyEnd));
    if (!IsTutorialWithPhase()) {
        SetUpBattleGuideBar();
        if (CountdownTimer* timer = manager->GetTimer()) {
            timer->SetStylePosition(4);
        }
    }
}

bool BattleSceneStrategy::ReadDecide(BattleManager& /*manager*/) const {
    if ((m_flags & kDecideOpen) == 0 || GameInputLock != 0) {
        return false;
    }
    return GameInput::IsButtonTriggered(kDecideButtons);
}

void BattleSceneStrategy::RunArranging(BattleManager& manager) {
    BattleField* field = manager.GetField();
    if (field != nullptr) {
        field->CollectZoneSlots(0);
        field->CollectZoneSlots(1);
    }
    for (int32_t side = 0; side < 2; ++side) {
        if (BattleTeam* team = SceneTeam(manager, side)) {
            team->UpdateAuras();
        }
    }
    const FieldEffect* fieldEffect = manager.GetFieldEffect();
    if (fieldEffect != nullptr && (fieldEffect->flags & FieldEffect::kSkyField) == 0) {
        std::array<int32_t, 9> layoutY;
        layoutY.fill(kNoUnit);
        if (const BattleTeam* team = SceneTeam(manager, 0)) {
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                if (const BattleUnit* unit = team->GetUnit(slot)) {
                    layoutY[static_cast<size_t>(slot)] = unit->GetLayoutY(slot);
                }
            }
        }
        RunMagmaWarning(fieldEffect->magmaLevel, layoutY);
    }
    CountdownTimer* timer = manager.GetTimer();
    const bool decided = ReadDecide(manager);
    const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
    const bool timerHeld = Menu::IsTutorialPhaseRunning() && phase != nullptr && phase->timerRun == 0;
    const bool timedOut = timer != nullptr && (timer->flags & CountdownTimer::kTimedOut) != 0;
    const bool framesLeft = timer != nullptr && timer->remaining > 0;
    if ((timerHeld || !timedOut) && framesLeft && !decided) {
        const float ratio = timer != nullptr ? TimeRatio(timer->remaining, timer->total) : 0.0f;
        if (IsAnnouncedMode() && m_timeRatio > 0.5f && ratio <= 0.5f) {
            // The announcer calls for haste once, as the time passes its half.
            ++m_hurryCalls;
        }
        return;
    }
    StrategyInputState::Get().inputLocked = 1;
    CommonButtonPrompt* prompt = manager.GetPrompt(0);
    if (decided) {
        m_decisionTime = timer != nullptr ? static_cast<int32_t>(timer->remaining) : 0;
        manager.GetState().statistics[kDecisionTimeEntry] += m_decisionTime;
        if (prompt != nullptr) {
            prompt->PlayPush();
        }
        if (timer != nullptr) {
            timer->Hide();
        }
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->Play(kVoiceSlot, kAnnouncerCueSheet, 7, 0);
        }
    } else {
        m_decisionTime = 0;
        if (prompt != nullptr) {
            prompt->Close();
        }
        if (timer != nullptr) {
            timer->Start(0, kFramesPerCount, true);
        }
    }
    step = kStepClosed;
}

void BattleSceneStrategy::SettleBonus(BattleManager& manager) {
    BattleTeam* teams[2] = {SceneTeam(manager, 0), SceneTeam(manager, 1)};
    for (BattleTeam* team : teams) {
        if (team != nullptr) {
            team->tieBonus = 0;
        }
    }
    const bool exchanged = m_exchange->IsSent() && m_exchange->CameFromPeer();
    const int32_t peerTime = exchanged ? m_exchange->Received().decisionTime : 0;
    const int32_t winner = ChooseBonusTeam(exchanged, m_decisionTime, peerTime, GetSessionSideFlag());
    BattleTeam* team = teams[winner];
    if (team != nullptr && HasAttacker(*team)) {
        team->tieBonus = kQuickBonus;
    }
}

void BattleSceneStrategy::RunStep(BattleManager& manager) {
    BattleField* field = manager.GetField();
    switch (step) {
    case kStepIntro: {
        const CountdownTimer* timer = manager.GetTimer();
        bool over = true;
        if (timer != nullptr) {
            if (IsTutorial()) {
                over = static_cast<float>(timer->remaining) / static_cast<float>(kFramesPerCount) < kTutorialIntroRatio;
            } else {
                over = timer->ShownNumber(timer->remaining) <= kIntroCount;
            }
        }
        if (!over) {
            return;
        }
        if (CommonButtonPrompt* prompt = manager.GetPrompt(0)) {
            prompt->Setup(0);
            prompt->PlayIn();
            if (!IsTutorialWithPhase()) {
                prompt->Move(0.0f, kPromptLift);
            }
        }
        m_flags |= kDecideOpen;
        step = kStepArranging;
        return;
    }
    case kStepArranging:
        RunArranging(manager);
        return;
    case kStepClosed:
        if (field != nullptr) {
            field->CollectZoneSlots(0);
            field->CollectZoneSlots(1);
        }
        if (BattleTeam* team = SceneTeam(manager, 0)) {
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                if (BattleUnit* unit = team->GetUnit(slot)) {
                    unit->SetActionState(kFixedActionState);
                    unit->flags |= kArrangedFlag;
                }
            }
        }
        step = IsPeerBattle() ? kStepSend : kStepSettle;
        return;
    case kStepSend:
    case kStepReceive:
    case kStepPlacePeer:
    case kStepPeerMoving:
        RunExchange(manager);
        return;
    case kStepSettle: {
        TeamBattleSystem& teamBattle = TeamBattleSystem::GetInstance();
        if (IsTeamBattleMode() && (!teamBattle.AllArrived() || teamBattle.IsWaitingForPeer())) {
            return;
        }
        SettleBonus(manager);
        if (BattleTeam* team = SceneTeam(manager, 1)) {
            team->SetAllActionStates(kFixedActionState);
        }
        if (field != nullptr) {
            field->BuildOrder(0, false);
            field->CollectZoneSlots(1);
            field->BuildOrder(1, false);
        }
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->Play(kAnySlot, kSeCueSheet, 83, 0);
        }
        m_waitLength = kSettleWait;
        m_stepAfterWait = kStepFirstRobot;
        m_frames = 0;
        step = kStepWait;
        return;
    }
    case kStepWait:
        if (++m_frames >= m_waitLength) {
            m_frames = 0;
            step = m_stepAfterWait;
        }
        return;
    case kStepFirstRobot:
    case kStepSecondRobot:
        // The support robots of both sides act here when their apps are ready; without them the
        // phase goes straight on.
        step = step == kStepFirstRobot ? kStepSecondRobot : kStepField;
        RunStep(manager);
        return;
    case kStepField:
        RunMagma(manager);
        step = kStepFieldWait;
        return;
    case kStepFieldWait:
        if (IsOnlineTeamBattle()) {
            TeamBattleSystem& teamBattle = TeamBattleSystem::GetInstance();
            if (!teamBattle.AllArrived() || teamBattle.IsWaitingForPeer()) {
                return;
            }
        }
        if (++m_frames < m_waitLength) {
            return;
        }
        m_frames = 0;
        manager.GetEffectPlate()->Hide();
        if (FieldEffect* field = manager.GetFieldEffect()) {
            field->magmaLevel = 0;
        }
        step = kStepRecord;
        return;
    case kStepRecord: {
        const int32_t round = manager.GetRound();
        for (int32_t side = 0; side < 2; ++side) {
            const BattleTeam* team = SceneTeam(manager, side);
            const size_t entry = static_cast<size_t>(round - 1 + side * 5);
            if (team != nullptr && round >= 1 && round <= 5) {
                manager.GetState().statistics[entry] = team->GetEnergyPlate() != nullptr
                                                           ? team->GetEnergyPlate()->GetPoints(true)
                                                           : 0;
            }
        }
        if (CountdownTimer* timer = manager.GetTimer()) {
            timer->Hide();
        }
        step = kStepHandOver;
        return;
    }
    case kStepHandOver: {
        const CountdownTimer* timer = manager.GetTimer();
        if (timer != nullptr && (timer->flags & CountdownTimer::kShown) != 0) {
            return;
        }
        ApplyPendingWhenReady(manager);
        return;
    }
    default:
        return;
    }
}

void BattleSceneStrategy::RunExchange(BattleManager& manager) {
    BattleTeam* team1 = SceneTeam(manager, 1);
    switch (step) {
    case kStepSend:
        manager.GetState().statistics[kSentTimeEntry] += m_decisionTime;
        if (const BattleTeam* team0 = SceneTeam(manager, 0)) {
            m_exchange->Fill(*team0, m_decisionTime);
        }
        m_exchange->Send();
        step = kStepReceive;
        return;
    case kStepReceive: {
        const bool delivered = m_exchange->PollDelivered();
        const bool arrived = m_exchange->PollArrived();
        if (!delivered || !arrived) {
            return;
        }
        step = m_exchange->CameFromPeer() ? kStepPlacePeer : kStepSettle;
        return;
    }
    case kStepPlacePeer: {
        const StrategyPacketPair::Arrangement arrangement = m_exchange->Received();
        for (int32_t slot = 0; team1 != nullptr && slot < StrategyPacketPair::kCarriedSlots; ++slot) {
            BattleUnit* unit = team1->GetLiveUnit(slot);
            const size_t index = static_cast<size_t>(slot);
            if (unit == nullptr || !arrangement.placed[index]) {
                continue;
            }
            if (unit->chara.specialKind == StrategyPacketPair::kGiantKind) {
                unit->zone = StrategyPacketPair::RowOfDepth(arrangement.depth[index]);
            } else {
                unit->SetMoveTarget(arrangement.x[index], arrangement.depth[index]);
            }
        }
        step = kStepPeerMoving;
        return;
    }
    case kStepPeerMoving:
        if (manager.GetField() != nullptr) {
            manager.GetField()->CollectZoneSlots(1);
        }
        for (int32_t slot = 0; team1 != nullptr && slot < BattleTeam::kUnitSlots; ++slot) {
            const BattleUnit* unit = team1->GetLiveUnit(slot);
            if (unit != nullptr && unit->moveBlock && !unit->moveBlock->IsIdle()) {
                return;
            }
        }
        step = kStepSettle;
        return;
    default:
        return;
    }
}

void BattleSceneStrategy::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    RunStep(*manager);
    if (const CountdownTimer* timer = manager->GetTimer()) {
        m_timeRatio = TimeRatio(timer->remaining, timer->total);
    }
}

} // namespace Vantor::Velk
