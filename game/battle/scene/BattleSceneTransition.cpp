#include "game/battle/scene/BattleSceneTransition.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability_cinematics/BattleSceneCaaDarkWyrm.h"
#include "game/battle/ability_cinematics/BattleSceneCaaDouble.h"
#include "game/battle/ability_cinematics/BattleSceneCaaDraw.h"
#include "game/battle/ability_cinematics/BattleSceneCaaGodMeteor.h"
#include "game/battle/ability_cinematics/BattleSceneCaaMindBreak.h"
#include "game/battle/ability_cinematics/BattleSceneCaaSparking.h"
#include "game/battle/ability_cinematics/BattleSceneCaaTriple.h"
#include "game/battle/ability_cinematics/BattleSceneCaaUltimateLumicore.h"
#include "game/battle/ability_cinematics/BattleSceneCaaVarrow.h"
#include "game/battle/ability_cinematics/BattleSceneCaaZephrin.h"
#include "game/battle/ability_cinematics/BattleSceneTaaOlvane.h"
#include "game/battle/ability_cinematics/BattleSceneTaaSuperEnergy.h"
#include "game/battle/ability_cinematics/BattleSceneTaaSuperSlash.h"
#include "game/battle/ability_cinematics/BattleSceneTaaSuperStarBreak.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/battle/scene/BattleSceneAttack.h"
#include "game/battle/scene/BattleSceneAttackEvaluation.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneJudgement.h"
#include "game/battle/scene/BattleScenePreStrategy.h"
#include "game/battle/scene/BattleSceneReviveChance.h"
#include "game/battle/scene/BattleSceneSuperUnitArts.h"
#include "game/battle/scene/BattleSceneUnitBoot.h"
#include "game/data/GameDataManager.h"
#include "game/resource/form/FormServices.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr uint32_t kPlacedFlag = 0x20000000;
// The story mode, in which a side never switches after its order emptied.
constexpr int32_t kStoryPlayMode = 3;

void ClearFormDrawList() {
    if (FormDrawList* list = FormDrawList::GetInstance()) {
        list->Clear();
    }
}

// The pushed cinematic of a step type with its timing code and reset-demo-player value.
struct CinematicStep {
    int32_t type;
    int32_t code;
    int32_t reset; // -1 leaves the flag unchanged
    std::unique_ptr<BattleScene> (*make)();
};

template <class Scene> std::unique_ptr<BattleScene> Make() {
    return std::make_unique<Scene>();
}

const CinematicStep kCinematicSteps[] = {
    {2, Timing::kDarkWyrm, 1, &Make<BattleSceneCaaDarkWyrm>},
    {3, Timing::kMindBreak, 1, &Make<BattleSceneCaaMindBreak>},
    {5, Timing::kDraw, 0, &Make<BattleSceneCaaDraw>},
    {6, Timing::kVarrow, 0, &Make<BattleSceneCaaVarrow>},
    {7, Timing::kDouble, 1, &Make<BattleSceneCaaDouble>},
    {8, Timing::kTriple, 1, &Make<BattleSceneCaaTriple>},
    {9, Timing::kSparking, 1, &Make<BattleSceneCaaSparking>},
    {10, Timing::kSuperEnergy, 0, &Make<BattleSceneTaaSuperEnergy>},
    {11, Timing::kSuperSlash, 0, &Make<BattleSceneTaaSuperSlash>},
    {12, Timing::kSuperStarBreak, 0, &Make<BattleSceneTaaSuperStarBreak>},
    {13, Timing::kOlvane, 0, &Make<BattleSceneTaaOlvane>},
    {14, Timing::kUltimateLumicore, 0, &Make<BattleSceneCaaUltimateLumicore>},
    {15, Timing::kGodMeteor, 1, &Make<BattleSceneCaaGodMeteor>},
};

int32_t TeamHp(BattleManager& manager, int32_t side) {
    const BattleTeam* team = SceneTeam(manager, side);
    return team != nullptr && team->GetHpPlate() != nullptr ? team->GetHpPlate()->hp : 0;
}

} // namespace

void BattleSceneTransitionChoice::Update() {
    if (BattleManager* manager = GetBattleManager()) {
        ApplyPendingWhenReady(*manager);
    }
}

void BattleSceneTransitionPreMatching::Start() {
    BattleScene::Start();
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || manager->GetField() == nullptr) {
        return;
    }
    const int32_t acting = manager->GetField()->GetActingTeam();
    const UnitActivationRecord* record = manager->GetTeamComboState();
    const BattleTeam* team = SceneTeam(*manager, acting);
    if (team != nullptr && team->specialLock == 0 && record != nullptr && record->pending != 0 &&
        record->sideUnit[static_cast<size_t>(acting)] != nullptr) {
        manager->RequestScene(std::make_unique<BattleSceneSuperUnitArts>());
        return;
    }
    manager->RequestScene(std::make_unique<BattleSceneAttack>());
}

void BattleSceneTransitionUnitSetPos::Start() {
    BattleScene::Start();
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    const UnitActivationRecord* record = manager->GetTeamComboState();
    if (record != nullptr && record->pending != 0) {
        manager->RequestScene(std::make_unique<BattleSceneUnitBoot>());
    } else {
        manager->RequestScene(std::make_unique<BattleScenePreStrategy>());
        if (BattleStage* stage = manager->GetStage()) {
            stage->SetPanelsVisible(1);
        }
    }
    if (BattleTeam* team = SceneTeam(*manager, 0)) {
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            if (BattleUnit* unit = team->GetUnit(slot)) {
                unit->flags |= kPlacedFlag;
            }
        }
    }
}

BattleSceneTransitionPostDemo::~BattleSceneTransitionPostDemo() {
    Finish();
}

void BattleSceneTransitionPostDemo::Finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    // The floor the cinematics may have switched returns to the standard one.
    BattleFieldExtents::Current() = BattleFieldExtents::Standard();
}

void BattleSceneTransitionPostDemo::Start() {
    BattleScene::Start();
    m_steps.clear();
    for (int32_t type = m_onlyFinal != 0 ? kLastCinematicStep : 0; type <= kLastStep; ++type) {
        m_steps.push_back(type);
    }
    m_previousType = 0;
}

bool BattleSceneTransitionPostDemo::PushCinematic(BattleManager& manager, int32_t type, int32_t code, int32_t reset) {
    std::vector<CardAbility*> list;
    if (AbilityTiming::CollectFiringAbilities(&list, code) == 0) {
        return false;
    }
    const CinematicStep* entry = nullptr;
    for (const CinematicStep& step : kCinematicSteps) {
        if (step.type == type) {
            entry = &step;
        }
    }
    if (entry == nullptr) {
        return false;
    }
    if (type == 15) {
        ClearFormDrawList();
    }
    manager.PushScene(entry->make());
    if (reset >= 0) {
        m_resetDemo = reset;
    }
    if (type != 9) {
        m_previousType = m_lastType;
        m_lastType = type;
    }
    if ((type == 6 || type == 13 || type == 14) && (m_previousType == 12 || m_previousType == 13)) {
        ClearFormDrawList();
    }
    return true;
}

void BattleSceneTransitionPostDemo::UpdateKnockOuts(BattleManager& manager, bool* sideSwitched) {
    BattleState& state = manager.GetState();
    BattleField* field = manager.GetField();
    state.knockedOutUnits.clear();
    if (field == nullptr) {
        return;
    }
    const int32_t defending = field->GetDefendingTeam();
    if (field->orders[0].orderIndex == -1 && field->orders[1].orderIndex == -1) {
        return;
    }
    const BattleTeam* team = SceneTeam(manager, defending);
    for (const OrderEntry& entry : field->orders[static_cast<size_t>(defending)].attackOrder) {
        for (int32_t slot : entry.slots) {
            BattleUnit* unit = team != nullptr ? team->GetUnit(slot) : nullptr;
            if (unit != nullptr && unit->stamina.stamina < 1) {
                BattleManager::AddUniqueUnit(&state.knockedOutUnits, unit);
            }
        }
    }
    field->BuildOrder(defending, false);
    const GameDataManager* data = GameDataManager::GetInstance();
    const int32_t mode = data != nullptr ? data->GetPlayMode() : 0;
    if (field->orders[static_cast<size_t>(defending)].attackOrder.empty() && mode != kStoryPlayMode &&
        !IsOnlineTeamBattle()) {
        std::swap(field->orders[0].acting, field->orders[1].acting);
        field->AdvanceOrder(0);
        *sideSwitched = true;
    }
}

void BattleSceneTransitionPostDemo::ChooseFinal(BattleManager& manager) {
    BattleState& state = manager.GetState();
    const BattleField* field = manager.GetField();
    const int32_t defending = field != nullptr ? field->GetDefendingTeam() : 1;
    if (TeamHp(manager, defending) > 0) {
        if (m_beamPushed != 0) {
            state.knockedOutUnits.clear();
            if (const BattleTeam* team = SceneTeam(manager, defending)) {
                for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                    BattleUnit* unit = team->GetLiveUnit(slot);
                    if (unit != nullptr && unit->chara.specialKind <= 2 && unit->stamina.stamina < 1) {
                        state.knockedOutUnits.push_back(unit);
                    }
                }
            }
        }
        manager.ReplaceScene(std::make_unique<BattleSceneAttackEvaluation>());
        return;
    }
    if (state.chanceMarks[static_cast<size_t>(defending)] != 0) {
        m_knockedOut = 0;
        manager.ReplaceScene(std::make_unique<BattleSceneReviveChance>(0, m_beamPushed));
        return;
    }
    manager.ReplaceScene(std::make_unique<BattleSceneJudgement>());
}

bool BattleSceneTransitionPostDemo::Handle(BattleManager& manager, int32_t type) {
    m_handled.push_back(type);
    switch (type) {
    case kLastCinematicStep: {
        bool switched = false;
        UpdateKnockOuts(manager, &switched);
        std::vector<CardAbility*> list;
        if (AbilityTiming::CollectFiringAbilities(&list, Timing::kZephrin) == 0) {
            return false;
        }
        ClearFormDrawList();
        if (switched) {
            const int32_t defending = manager.GetField() != nullptr ? manager.GetField()->GetDefendingTeam() : 1;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const CardAbility* ability) {
                                          return ability->owner != nullptr && ability->owner->teamIndex == defending;
                                      }),
                       list.end());
        }
        if (list.empty()) {
            return false;
        }
        manager.PushScene(std::make_unique<BattleSceneCaaZephrin>());
        m_beamPushed = 1;
        m_resetDemo = 1;
        m_previousType = m_lastType;
        m_lastType = type;
        return true;
    }
    case kFinalChoice:
        ChooseFinal(manager);
        return true;
    default:
        for (const CinematicStep& step : kCinematicSteps) {
            if (step.type == type) {
                return PushCinematic(manager, type, step.code, step.reset);
            }
        }
        // Steps 0, 17, 18 and 20 do nothing; the support robot's attack (1) and the Z action (4)
        // play only with their owners' objects.
        return false;
    }
}

void BattleSceneTransitionPostDemo::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    if (IsOnlineTeamBattle() && TeamBattleSystem::GetInstance().IsWaitingForPeer()) {
        return;
    }
    while (!m_steps.empty()) {
        int32_t type = m_steps.front();
        m_steps.pop_front();
        step = type;
        const BattleField* field = manager->GetField();
        const int32_t defending = field != nullptr ? field->GetDefendingTeam() : 1;
        if (type <= kLastCinematicStep && TeamHp(*manager, defending) < 1) {
            while (!m_steps.empty() && m_steps.front() != kAfterCinematics) {
                m_steps.pop_front();
            }
            m_knockedOut = 1;
            type = kAfterCinematics;
            step = type;
            m_handled.push_back(type);
            continue;
        }
        if (Handle(*manager, type)) {
            return;
        }
    }
}

} // namespace Vantor::Velk
