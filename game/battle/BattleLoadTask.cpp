#include "game/battle/BattleLoadTask.h"

#include "engine/core/Log.h"
#include "game/battle/AccessoryCards.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/scene/BattleSceneEnemyAppear.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeamSet.h"
#include "game/data/GameDataManager.h"
#include "game/resource/NamedResourceRegistry.h"

#include <memory>
#include <new>

namespace Vantor::Velk {

namespace {
// The opponent's slots the load prepares (slot 8 is left to the battle).
constexpr int32_t kPreparedOpponentSlots = 8;
} // namespace

namespace {
int64_t g_presentationFrames = 0;
constexpr int32_t kBossCueSheetSlot = 18;
constexpr const char* kBossCueSheetGiant = "resource/sound/boss/CueSheet_BBBOSS_01";
constexpr const char* kBossCueSheetWishWyrm = "resource/sound/boss/CueSheet_BBBOSS_02";
// The battle's system sounds and demo sounds, loaded once the battle has begun.
constexpr int32_t kSystemCueSheetSlot = 1;
constexpr const char* kSystemCueSheet = "resource/sound/CueSheet_BBSYS";
constexpr int32_t kDemoCueSheetSlot = 3;
constexpr const char* kDemoCueSheet = "resource/sound/CueSheet_BBSYS_DEMO";
} // namespace

BattleLoadTask* BattleLoadTask::Create() {
    return new (std::nothrow) BattleLoadTask();
}

BattleLoadTask::~BattleLoadTask() {
    if (!m_begun) {
        return;
    }
    if (BattleSession* session = BattleSession::GetInstance()) {
        session->EndBattle();
        session->SetClockEnabled(true);
    }
    AccessoryCards::Destroy();
}

int32_t BattleLoadTask::StepLoading() {
    BattleSession* session = BattleSession::GetInstance();
    switch (m_stage) {
    case BattleLoadStage::Setup:
        if (session == nullptr) {
            return 0;
        }
        // The root clock stays off while the battle loads, so the first battle frame is one step.
        session->SetClockEnabled(false);
        session->BeginBattle();
        m_begun = true;
        GetBattleContextServices().LoadCueSheet(kSystemCueSheetSlot, kSystemCueSheet);
        GetBattleContextServices().LoadCueSheet(kDemoCueSheetSlot, kDemoCueSheet);
        PrepareAccessoryCards();
        m_stage = BattleLoadStage::LoadUnits;
        return 0;
    case BattleLoadStage::LoadUnits: {
        BattleContext* battle = session != nullptr ? session->GetBattle() : nullptr;
        if (battle == nullptr) {
            return 0;
        }
        battle->RefreshPeerFlag();
        if (StepUnits(battle)) {
            m_stage = BattleLoadStage::WaitResources;
        }
        return 0;
    }
    case BattleLoadStage::WaitResources: {
        BattleResourceTable* table = BattleResourceTable::GetInstance();
        if (table != nullptr && !table->AreAllSlotsLoaded()) {
            if (!table->HasFailedSlot()) {
                return 0;
            }
            // A file that failed never arrives: the battle goes on without it.
            if (!m_failureLogged) {
                LogPrint("Battle", "a battle resource file failed to load; the battle starts without it");
                m_failureLogged = true;
            }
        }
        BattleContext* battle = session != nullptr ? session->GetBattle() : nullptr;
        if (battle == nullptr) {
            return 0;
        }
        battle->RefreshPeerFlag();
        if (!m_prepared) {
            PrepareBattle(*session, battle);
            m_prepared = true;
            if (table != nullptr && !table->AreAllSlotsLoaded() && !table->HasFailedSlot()) {
                return 0; // the stage's battle files load before it is polled
            }
        }
        BattleStage* stage = battle->manager ? battle->manager->GetState().stage.get() : nullptr;
        if (stage != nullptr && stage->IsReady() != 1) {
            return 0;
        }
        if (!RunModeLoaders(battle)) {
            return 0;
        }
        // The first scene reaches level 0 as a requested successor, applied once it is ready.
        battle->manager->RequestScene(std::make_unique<BattleSceneEnemyAppear>());
        m_firstScenePending = true;
        ApplyFirstScene(battle);
        session->SetClockEnabled(true);
        m_stage = BattleLoadStage::Running;
        return 1;
    }
    case BattleLoadStage::Running:
        return 1;
    }
    return 0;
}

bool BattleLoadTask::StepUnits(BattleContext* battle) {
    BattleTeamSet* teams = battle->manager ? battle->manager->GetState().teamSet.get() : nullptr;
    if (teams == nullptr) {
        return true;
    }
    if (!m_unitCreated) {
        if (m_unitSide == 0) {
            teams->CreatePlayerUnit(m_unitSlot);
        } else {
            teams->CreateOpponentUnit(m_unitSlot);
        }
        m_unitCreated = true;
    }
    if (teams->PrepareUnit(m_unitSide, m_unitSlot) == 0) {
        return false;
    }
    m_unitCreated = false;
    ++m_unitSlot;
    if (m_unitSide == 0 && m_unitSlot == BattleTeam::kUnitSlots) {
        m_unitSide = 1;
        m_unitSlot = 0;
    } else if (m_unitSide == 1 && m_unitSlot == kPreparedOpponentSlots) {
        teams->BuildTeamHud();
        return true;
    }
    return false;
}

void BattleLoadTask::PrepareAccessoryCards() {
    AccessoryCards& accessories = AccessoryCards::Create();
    for (int32_t side = 0; side < 2; ++side) {
        accessories.ClearSide(side);
        accessories.RefreshSideFlag(side);
        if (accessories.IsSideActive(side) != 0) {
            accessories.BuildSide(side);
        }
    }
}

void BattleLoadTask::PrepareBattle(const BattleSession& session, BattleContext* battle) {
    battle->SelectStageVariant();
    if (battle->stageVariant == 0 || battle->stageVariant == 1) {
        GetBattleContextServices().LoadCueSheet(kBossCueSheetSlot, battle->stageVariant == 0 ? kBossCueSheetGiant
                                                                                              : kBossCueSheetWishWyrm);
    }
    const AccessoryCards* accessories = AccessoryCards::GetInstance();
    if (accessories != nullptr && (accessories->IsSideActive(0) != 0 || accessories->IsSideActive(1) != 0)) {
        battle->LoadOnlineMenuSprites();
    }
    // The stage of the battle, stage 0 when it does not load.
    if (BattleStage* stage = battle->manager ? battle->manager->GetState().stage.get() : nullptr) {
        if (stage->Load(session.GetStageId()) != 0 && session.GetStageId() != 0) {
            battle->manager->GetState().stage = std::make_unique<BattleStage>();
            battle->manager->GetState().stage->Load(0);
        }
    }
    const GameDataManager* gameData = GameDataManager::GetInstance();
    const int32_t mode = gameData != nullptr ? gameData->GetPlayMode() : 0;
    m_modeLoaders.clear();
    if (session.IsTournamentBattle()) {
        m_modeLoaders = {&BattleContext::LoadVexilSprites, &BattleContext::LoadOnlineSprites};
    } else if (mode == 4) {
        m_modeLoaders = {&BattleContext::LoadStadiumSprites};
        if (gameData->IsOnlineSubMode3()) {
            m_modeLoaders.push_back(&BattleContext::LoadOnlineSprites);
        }
    } else if (mode == 3) {
        m_modeLoaders = {&BattleContext::LoadOnlineSprites};
    }
    m_nextLoader = 0;
}

bool BattleLoadTask::RunModeLoaders(BattleContext* battle) {
    // Each loader starts its packages; the next one waits until the registry has nothing pending.
    const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry != nullptr && registry->PendingCount() != 0) {
        return false;
    }
    if (m_nextLoader < m_modeLoaders.size()) {
        (battle->*m_modeLoaders[m_nextLoader++])();
        return false;
    }
    return true;
}

void BattleLoadTask::StepBattle() {
    if (m_stage != BattleLoadStage::Running) {
        return;
    }
    BattleSession* session = BattleSession::GetInstance();
    BattleContext* battle = session != nullptr ? session->GetBattle() : nullptr;
    if (battle != nullptr) {
        ApplyFirstScene(battle);
        battle->manager->Update();
    }
}

void BattleLoadTask::ApplyFirstScene(BattleContext* battle) {
    if (m_firstScenePending && battle->manager->IsSceneChangeReady()) {
        battle->manager->ApplySceneChange();
        m_firstScenePending = false;
    }
}

void BattlePresentationStep() {
    ++g_presentationFrames;
}

int64_t GetBattlePresentationFrames() {
    return g_presentationFrames;
}

} // namespace Vantor::Velk
