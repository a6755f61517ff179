#include "game/battle/scene/BattleScenePreOrder.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/UnitPlate.h"
#include "game/battle/scene/BattleSceneAttackOrder.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneEndRound.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <array>

namespace Vantor::Velk {

namespace {

constexpr int32_t kPreOrderActionState = 3;
constexpr int32_t kOrderCardAreaMode = 1;

// The ordered mark of a unit.
constexpr uint32_t kOrderedFlag = 0x2;

bool IsPlateUnit(const BattleUnit* unit) {
    return unit != nullptr && unit->IsActive() && unit->unitPlate != nullptr;
}

bool TakesRowsKind(int32_t kind) {
    return kind == 3 || kind == 4 || kind == 5 || kind == 8 || kind == 12 || kind == 13;
}

} // namespace

void BattleScenePreOrder::LayOutOrder(BattleManager& manager, int32_t side) {
    BattleTeam* team = SceneTeam(manager, side);
    BattleField* field = manager.GetField();
    if (team == nullptr || field == nullptr) {
        return;
    }
    bool ordered = false;
    bool inRows = false;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit = team->GetLiveUnit(slot);
        if (unit != nullptr) {
            ordered = ordered || (unit->flags & kOrderedFlag) != 0;
            inRows = inRows || unit->zone != 0;
        }
    }
    std::array<bool, BattleTeam::kUnitSlots> placed{};
    int32_t p = 0;
    for (const OrderEntry& entry : field->orders[static_cast<size_t>(side)].attackOrder) {
        for (int32_t slot : entry.slots) {
            BattleUnit* unit = slot >= 0 && slot < BattleTeam::kUnitSlots ? team->GetLiveUnit(slot) : nullptr;
            if (!IsPlateUnit(unit)) {
                continue;
            }
            const bool takes = ordered ? (unit->flags & kOrderedFlag) != 0
                                       : unit->zone != 0 || (TakesRowsKind(unit->chara.specialKind) && inRows);
            if (!takes) {
                continue;
            }
            UnitPlate& plate = *unit->unitPlate;
            plate.SetOrderRow(p++);
            if (side == 1) {
                plate.flags &= ~1u;
            }
            placed[static_cast<size_t>(slot)] = true;
        }
        // The entry's first unit shows the bracket of the whole group; the others show none.
        for (size_t i = 0; i < entry.slots.size(); ++i) {
            const int32_t slot = entry.slots[i];
            BattleUnit* unit = slot >= 0 && slot < BattleTeam::kUnitSlots ? team->GetLiveUnit(slot) : nullptr;
            if (!IsPlateUnit(unit)) {
                continue;
            }
            if (i == 0) {
                unit->unitPlate->ShowGroupBracket(static_cast<int32_t>(entry.slots.size()));
            } else {
                unit->unitPlate->HideBracket();
            }
        }
    }
    for (bool attackRows : {true, false}) {
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetLiveUnit(slot);
            if (!IsPlateUnit(unit) || placed[static_cast<size_t>(slot)] || (unit->zone != 0) != attackRows) {
                continue;
            }
            UnitPlate& plate = *unit->unitPlate;
            plate.SetOrderRow(p++);
            plate.ShowGroupBracket(1);
            if (!attackRows && side == 1) {
                plate.flags |= 1u;
            }
            placed[static_cast<size_t>(slot)] = true;
        }
    }
}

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
    case 2: {
        // First the plates come home, then they line up in attack order; the step moves on once
        // they stand.
        if (const BattleTeam* team = SceneTeam(*manager, 0)) {
            for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
                const BattleUnit* unit = team->GetLiveUnit(slot);
                if (IsPlateUnit(unit) && unit->unitPlate->moving != 0) {
                    return;
                }
            }
        }
        step = m_nextStep;
        if (m_nextStep == 6) {
            m_nextStep = 0;
        } else {
            m_nextStep = 6;
            LayOutOrder(*manager, 0);
            LayOutOrder(*manager, 1);
        }
        break;
    }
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
