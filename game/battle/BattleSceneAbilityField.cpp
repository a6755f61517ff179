#include "game/battle/BattleSceneAbilityField.h"

#include "game/battle/AbilityIndicator.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleInputServices.h"
#include "game/battle/BattleManager.h"
#include "game/battle/scene/BattleSceneJudgement.h"
#include "game/battle/scene/BattleSceneRoundCall.h"
#include "game/battle/scene/BattleSceneStrategy.h"
#include "game/battle/scene/BattleSceneTessorSorbSlot.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/CameraWork.h"
#include "game/battle/CardAreaMarker.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/UnitFormation.h"
#include "game/battle/ability/AbilityBanner.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability_cinematics/BattleSceneCaaCapsule.h"
#include "game/battle/ability_cinematics/BattleSceneCaaChange.h"
#include "game/data/GameDataManager.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

namespace Vantor::Velk {

namespace {

// Activation kinds the scene plays effects for, and the hero-lab mission type it reports clears in.
constexpr int32_t kTargetKind = 3;
constexpr int32_t kLinkKind = 4;
constexpr int32_t kLateLinkKind = 14;
constexpr int32_t kVictoryMissionType = 14;
// The camera works of the whole field and of a side.
constexpr int32_t kWholeFieldCamera = 3;

// Every shown card-area marker of both teams' units.
template <typename Action>
void ForEachShownMarker(BattleState& state, Action action) {
    if (!state.field) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const std::shared_ptr<BattleTeam>& team = state.field->GetTeam(side);
        for (int32_t slot = 0; team && slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            if (unit != nullptr && unit->cardAreaMarker && unit->cardAreaMarker->shown != 0) {
                action(*unit->cardAreaMarker);
            }
        }
    }
}

std::unique_ptr<BattleScene> AbilityFieldSuccessorOf(int32_t code) {
    switch (code) {
    case Timing::kBattleBegin:
        return std::make_unique<BattleSceneRoundCall>();
    case Timing::kAfterAppMain:
        return std::make_unique<BattleSceneTessorSorbSlot>();
    case Timing::kPreStrategy:
        return std::make_unique<BattleSceneStrategy>();
    case Timing::kStrategyEnd:
        return std::make_unique<BattleSceneCaaCapsule>();
    case Timing::kAfterCapsule:
        return std::make_unique<BattleSceneCaaChange>();
    default:
        return nullptr;
    }
}

// The next code of a chain, or -1 when the code ends its chain.
int32_t AbilityFieldChainedCode(int32_t code) {
    switch (code) {
    case Timing::kStartSecond:
        return Timing::kStartThird;
    case Timing::kStartThird:
        return Timing::kStartBonuses;
    case Timing::kBattleBegin:
        return Timing::kStartSecond;
    case Timing::kAfterAppMain:
        return Timing::kAfterAppMainLate;
    case Timing::kAfterCapsule:
        return Timing::kAfterCapsuleLate;
    default:
        return -1;
    }
}

bool AbilityFieldAppliesSuccessor(int32_t code) {
    return code == Timing::kStartBonuses || code == Timing::kAfterAppMainLate || code == Timing::kPreStrategy ||
           code == Timing::kStrategyEnd || code == Timing::kAfterCapsuleLate;
}

bool AbilityFieldUsesBonusList(int32_t code) {
    return code == Timing::kBattleBegin || code == Timing::kStartBonuses;
}

} // namespace

BattleSceneAbilityField::BattleSceneAbilityField(int32_t timingCode)
    : BattleScene("BattleSceneAbilityField"), m_code(timingCode) {}

void BattleSceneAbilityField::Start() {
    BattleScene::Start();
    m_ability = nullptr;
    m_bonusList.clear();
    m_orbList.clear();
    m_hasOrbList = false;
    m_orbListMode = false;
    m_preparePending = 0;
    m_platePending = 0;
    if (AbilityFieldUsesBonusList(m_code)) {
        AbilityTiming::CollectFiringAbilities(&m_bonusList, m_code);
        m_ability = m_bonusList.empty() ? nullptr : m_bonusList.front();
    } else if (m_code == Timing::kAfterCapsuleLate) {
        m_ability = AbilityTiming::NextFiringAbility(m_code, nullptr, 0);
        AbilityTiming::CollectSpecialAbilities(&m_orbList, m_code);
        m_hasOrbList = !m_orbList.empty();
        if (m_hasOrbList && m_ability == nullptr) {
            m_orbListMode = true;
            m_ability = m_orbList.front();
        }
    } else {
        m_ability = AbilityTiming::NextFiringAbility(m_code, nullptr, 0);
    }
    m_sideDone = {0, 0};
    m_wait = 0;
    step = m_ability == nullptr && m_orbList.empty() ? kEndOfChain : kPrepare;
    BattleManager* manager = GetBattleManager();
    if (manager != nullptr) {
        manager->SetAbilityCinematicMode(0);
    }
    if (m_requestSuccessor == 1) {
        if (std::unique_ptr<BattleScene> successor = AbilityFieldSuccessorOf(m_code); successor && manager != nullptr) {
            manager->RequestScene(std::move(successor));
        }
        m_requestSuccessor = 0;
    }
}

int32_t BattleSceneAbilityField::SideOfAbility() const {
    if (m_ability == nullptr) {
        return 0;
    }
    const int32_t side = m_ability->teamIndex == 1 ? 1 : 0;
    return m_ability->onOpponentSide != 0 ? 1 - side : side;
}

bool BattleSceneAbilityField::IsNamed(const std::string& name) const {
    return m_ability != nullptr && !name.empty() && m_ability->GetName() == name;
}

void BattleSceneAbilityField::CutFireWait() {
    const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
    const bool inputOpen = !(Menu::IsTutorialPhaseRunning() && phase != nullptr && phase->inputOpen == 0);
    if (!inputOpen || m_wait >= kCutBelow) {
        return;
    }
    BattleInputServices& input = GetBattleInputServices();
    const bool pressed = input.GetPointer().triggered != 0 ||
                         (GameInputLock == 0 && GameInput::IsButtonTriggered(BattleManager::kDecideMask));
    if (pressed) {
        m_wait = 0;
        input.StopVoice();
    }
}

void BattleSceneAbilityField::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    if (step == kAfterFire) {
        CutFireWait();
    }
    if (m_wait > 0) {
        --m_wait;
    }
    if (m_wait > 0) {
        return;
    }
    switch (step) {
    case kPrepare:
        StepPrepare();
        break;
    case kWaitPrepared:
        if (m_preparePending == 0 || m_ability->IsReady(nullptr) != 0) {
            step = kBeginPresentation;
        }
        break;
    case kBeginPresentation:
        StepBeginPresentation(*manager);
        break;
    case kCinematic:
        StepCinematic(*manager);
        break;
    case kCamera:
        StepCamera(*manager);
        break;
    case kCall:
        StepCall(*manager);
        break;
    case kEarlyWithPause:
        PlayKindEffects();
        m_ability->PlayActivationEffects();
        m_wait = kEarlyPause;
        step = kFire;
        break;
    case kEarly:
        PlayKindEffects();
        m_ability->PlayActivationEffects();
        step = kFire;
        break;
    case kFire:
        m_wait = kFireWait;
        m_ability->ShowEffectPlate(0, 0, nullptr);
        PlayKindEffects();
        if (m_ability->skipActivationEffects != 1) {
            m_ability->PlayActivationEffects();
        }
        m_ability->Execute();
        m_platePending = 1;
        step = kAfterFire;
        break;
    case kAfterFire:
        StepAfterFire(*manager);
        break;
    case kApplySuccessor: {
        BattleScene* pending = manager->GetState().GetPendingScene();
        if (pending != nullptr && pending->IsReady() != 0) {
            manager->ApplySceneChange();
        }
        break;
    }
    default:
        if (step == kEndOfChain || step == 10 || step > kEarly) {
            StepEndOfChain(*manager);
        }
        // Steps 11 to 17 wait for the ability's own code.
        break;
    }
}

void BattleSceneAbilityField::StepPrepare() {
    m_preparePending = m_ability->WantsInput() == 1 ? 1 : 0;
    step = kWaitPrepared;
}

void BattleSceneAbilityField::StepBeginPresentation(BattleManager& manager) {
    BattleState& state = manager.GetState();
    SaveUnitPositions(state);
    if (m_ability->PlaysOwnDemo() != 1) {
        step = kCamera;
        return;
    }
    manager.SetAbilityCinematicMode(1);
    if (state.stage) {
        state.stage->SetPanelsVisible(0);
    }
    ForEachShownMarker(state, [](CardAreaMarker& marker) {
        if ((marker.flags & CardAreaMarker::kEffectsOn) != 0) {
            marker.flags &= ~CardAreaMarker::kEffectsOn;
            for (int32_t part = 0; part < CardAreaMarker::kParts; ++part) {
                marker.StopEffects(part, 0);
            }
        }
    });
    if (state.abilityBanner) {
        state.abilityBanner->Close();
    }
    step = kCinematic;
}

void BattleSceneAbilityField::EndCinematic(BattleManager& manager) {
    BattleState& state = manager.GetState();
    RestoreUnitPositions(state);
    if (state.stage) {
        state.stage->SetPanelsVisible(1);
    }
    ForEachShownMarker(state, [](CardAreaMarker& marker) { marker.flags |= CardAreaMarker::kEffectsOn; });
    m_ability->EndDemo();
    m_preparePending = 0;
    manager.SetAbilityCinematicMode(0);
}

void BattleSceneAbilityField::StepCinematic(BattleManager& manager) {
    m_ability->UpdateDemo();
    if (m_ability->IsDemoFinished() != 1) {
        return;
    }
    if (IsNamed(AbilityNameTables::Get().escapeName)) {
        step = kCall;
        return;
    }
    EndCinematic(manager);
    step = kCamera;
}

void BattleSceneAbilityField::StepCamera(BattleManager& manager) {
    m_wait = 1;
    if (BattleCamera* director = manager.GetTeamView(0)) {
        const int32_t ownerSide = m_ability->teamIndex == 1 ? 1 : 0;
        int32_t index = kWholeFieldCamera;
        if (m_ability->cameraView == 0) {
            index = ownerSide;
        } else if (m_ability->cameraView == 1) {
            index = 1 - ownerSide;
        }
        director->ArmBlends(kCameraFrames);
        director->SetWork(CreateIndexedCameraWork(index), 0);
    }
    step = kCall;
}

void BattleSceneAbilityField::StepCall(BattleManager& manager) {
    const int32_t side = SideOfAbility();
    const bool forced = m_ability->bannerVoice >= 0 && ((m_ability->bannerMode == 1 && m_code == Timing::kAfterAppMainLate) ||
                                                        (m_ability->bannerMode == 4 && m_code == Timing::kAfterCapsuleLate));
    if (m_sideDone[static_cast<size_t>(side)] == 0 || forced) {
        m_ability->PlayCallVoice(1);
        if (!AbilityFieldUsesBonusList(m_code)) {
            m_sideDone[static_cast<size_t>(side)] = 1;
        }
    }
    manager.GetState().abilityIndicators[static_cast<size_t>(m_ability->teamIndex == 1 ? 1 : 0)].SetAbility(m_ability);
    m_wait = kCallWait;
    if (IsNamed(AbilityNameTables::Get().iceCurseName)) {
        step = kIceCurse;
    } else if (m_ability->bannerMode == 1 && m_code == Timing::kAfterAppMainLate) {
        step = kEarlyWithPause;
    } else if (m_ability->skipActivationEffects == 1) {
        step = kEarly;
    } else {
        step = kFire;
    }
}

void BattleSceneAbilityField::PlayKindEffects() {
    if (m_ability->activationKind == kTargetKind) {
        m_ability->PlayTargetEffects();
        m_ability->ReleaseEffects();
    } else if (m_ability->activationKind == kLinkKind || m_ability->activationKind == kLateLinkKind) {
        m_ability->PlayLinkEffects();
    }
}

void BattleSceneAbilityField::StepAfterFire(BattleManager& manager) {
    BattleState& state = manager.GetState();
    AbilityIndicator& indicator = state.abilityIndicators[static_cast<size_t>(m_ability->teamIndex == 1 ? 1 : 0)];
    if (m_platePending != 0) {
        state.effectPlate.Hide();
        indicator.Clear();
        indicator.Refresh(1);
        m_platePending = 0;
    }
    if (GetBattleInputServices().IsVoicePlaying()) {
        return;
    }
    const AbilityNameTables& names = AbilityNameTables::Get();
    if (IsNamed(names.escapeName)) {
        EndCinematic(manager);
    }
    HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
    if (heroLabo != nullptr && heroLabo->IsMissionType(kVictoryMissionType) && SideOfAbility() == 0) {
        heroLabo->CheckClearCondition(IsNamed(names.victoryGoddessName) ? 0 : -1, 1);
    }
    MoveToNextAbility();
    step = m_ability != nullptr ? kPrepare : kEndOfChain;
}

void BattleSceneAbilityField::MoveToNextAbility() {
    if (AbilityFieldUsesBonusList(m_code)) {
        if (!m_bonusList.empty()) {
            m_bonusList.erase(m_bonusList.begin());
        }
        m_ability = m_bonusList.empty() ? nullptr : m_bonusList.front();
        return;
    }
    if (m_code == Timing::kAfterCapsuleLate) {
        if (!m_orbListMode) {
            m_ability = AbilityTiming::NextFiringAbility(m_code, m_ability->owner, m_ability->slotIndex + 1);
            if (m_ability == nullptr && m_hasOrbList) {
                m_orbListMode = true;
                m_ability = m_orbList.empty() ? nullptr : m_orbList.front();
            }
            return;
        }
        if (!m_orbList.empty()) {
            m_orbList.erase(m_orbList.begin());
        }
        m_ability = m_orbList.empty() ? nullptr : m_orbList.front();
        return;
    }
    m_ability = AbilityTiming::NextFiringAbility(m_code, m_ability->owner, m_ability->slotIndex + 1);
}

void BattleSceneAbilityField::StepEndOfChain(BattleManager& manager) {
    if (manager.GetState().abilityBanner) {
        manager.GetState().abilityBanner->Close();
    }
    if (const int32_t next = AbilityFieldChainedCode(m_code); next >= 0) {
        m_code = next;
        Start();
        return;
    }
    if (AbilityFieldAppliesSuccessor(m_code)) {
        step = kApplySuccessor;
        return;
    }
    if (m_code == Timing::kEndRound) {
        StepRoundEnd(manager);
    }
}

void BattleSceneAbilityField::StepRoundEnd(BattleManager& manager) {
    const GameDataManager* gameData = GameDataManager::GetInstance();
    if (gameData == nullptr || !gameData->IsOnlineSubMode3()) {
        TeamBattleSystem& teamBattle = TeamBattleSystem::GetInstance();
        if (teamBattle.OnRoundEnd() == 1 && teamBattle.IsCreated() &&
            !(teamBattle.AreAllSubTeamsFinished() && teamBattle.CloseWaitWindow() == 0)) {
            return; // the story team battle's other sub-teams are still fighting this round
        }
    }
    ++manager.GetState().round;
    if (manager.IsPastLastRound()) {
        manager.ReplaceScene(std::make_unique<BattleSceneJudgement>());
    } else {
        manager.ReplaceScene(std::make_unique<BattleSceneRoundCall>());
    }
    step = kApplySuccessor;
}

void BattleSceneAbilityField::DrawPass1(Kestra::EmDrawContext* context) {
    BattleManager* manager = GetBattleManager();
    if (m_preparePending != 0 && m_ability != nullptr && m_ability->IsReady(context) != 0 && manager != nullptr &&
        manager->IsAbilityCinematicMode() != 0) {
        m_ability->DrawPassA(context);
    }
}

void BattleSceneAbilityField::DrawPass2(Kestra::EmDrawContext* context) {
    BattleManager* manager = GetBattleManager();
    if (m_preparePending != 0 && m_ability != nullptr && m_ability->IsReady(context) != 0 && manager != nullptr &&
        manager->IsAbilityCinematicMode() != 0) {
        m_ability->DrawPassB(context);
    }
}

} // namespace Vantor::Velk
