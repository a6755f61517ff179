#include "game/battle/scene/BattleScenePreOrder.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/scene/BattleSceneAttackOrder.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneEndRound.h"
#include "game/resource/layout/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kPreOrderActionState = 3;
constexpr int32_t kOrderCardAreaMode = 1;

} // namespace

BattleScenePreOrder::~BattleScenePreOrder() {
    Finish();
}

void BattleScenePreOrder::Finish() {
    if (BattleManager* manager = GetBattleManager()) {
        manager->GetState().sceneFlags[0] &= ~1;
    }
    LayoutAnim::Release(&m_notice);
}

void BattleScenePreOrder::Start() {
    BattleScene::Start();
    BattleManager* manager = GetBattleManager();
    BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    if (field == nullptr) {
        return;
    }
    field->DecideActingTeam();
    if (!IsTeamBattleMode()) {
        const bool has0 = !field->orders[0].attackOrder.empty();
        const bool has1 = !field->orders[1].attackOrder.empty();
        if (has0 || has1) {
            TeamOrder& acting = field->orders[static_cast<size_t>(field->GetActingTeam())];
            if (acting.attackOrder.empty()) {
                acting.orderIndex = -1;
                field->orders[0].current.Reset();
                field->orders[1].current.Reset();
                field->DecideActingTeam();
            }
        } else {
            m_noOrder = 1;
        }
    }
    if (m_noOrder != 0) {
        manager->RequestScene(std::make_unique<BattleSceneEndRound>());
        wait = kNoOrderPause;
        step = 3;
    } else {
        manager->RequestScene(std::make_unique<BattleSceneAttackOrder>());
    }
}

void BattleScenePreOrder::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    switch (step) {
    case 0:
        for (int32_t side = 0; side < 2; ++side) {
            if (BattleTeam* team = SceneTeam(*manager, side)) {
                team->SetAllActionStates(kPreOrderActionState);
                team->SetCardAreaModes(kOrderCardAreaMode);
            }
        }
        step = 1;
        break;
    case 1:
        for (int32_t side = 0; side < 2; ++side) {
            if (BattleTeam* team = SceneTeam(*manager, side)) {
                team->BlendUnitEffectsToDefault(false);
            }
        }
        step = 2;
        m_nextStep = 2;
        break;
    case 2:
        // First the plates come home, then they line up in attack order (the order layout of the
        // unit plates); the step moves on once they stand.
        step = m_nextStep;
        m_nextStep = m_nextStep == 6 ? 0 : 6;
        break;
    case 3:
        if (wait == 0) {
            LayoutAnim::Release(&m_notice);
            if (LayoutAnimManager* layouts = LayoutAnimManager::GetInstance()) {
                m_notice = layouts->Create(0, kBattleSpriteSheet, kNoticeLayoutFile, kNoticeScene);
            }
            wait = kNoticeWait;
            step = 4;
        }
        break;
    case 4:
        if (wait == 0) {
            wait = kNoticeWait;
            step = 5;
        }
        break;
    case 5:
        if (wait == 0) {
            step = 7;
        }
        break;
    case 6:
        step = 7;
        break;
    case 7:
        ApplyPendingWhenReady(*manager);
        break;
    default:
        break;
    }
}

} // namespace Vantor::Velk
