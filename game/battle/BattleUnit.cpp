#include "game/battle/BattleUnit.h"

#include "engine/core/Log.h"
#include "game/battle/AccessoryCards.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/BattleUnitTask.h"
#include "game/battle/CardAreaMarker.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/UnitEffectController.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/UnitPowerFigure.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "game/battle/combo/ComboUnitFactory.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardInfo.h"
#include "game/data/GameDataManager.h"

#include <cmath>
#include <memory>

namespace Vantor::Velk {

namespace {

constexpr float kUnitScreenWidth = 1280.0f;
constexpr float kUnitScreenHeight = 720.0f;
constexpr float kUnitLayoutWidth = 1110.0f;
constexpr float kUnitLayoutHeight = 636.0f;
// Screen pixels to layout pixels (1110 / 1280 and 636 / 720).
constexpr float kUnitAnchorToLayoutX = 0.8671875f;
constexpr float kUnitAnchorToLayoutY = 0.8833333f;
// Layout y to the 720 scale of the zone thresholds.
constexpr float kUnitLayoutTo720 = 1.1320754f;
constexpr float kUnitNearPoint = 0.07f;
// Depth limits of the zones of a character that places itself.
constexpr float kUnitDepthZone3 = 2.6875f;
constexpr float kUnitDepthZone2 = 4.375f;
constexpr float kUnitDepthZone1 = 6.0625f;
constexpr int32_t kUnitSpecialUnitFlag = 0x4;
constexpr int32_t kUnitGiantKinds[2] = {3, 4};
constexpr int32_t kUnitMissionPlayMode = 2;
constexpr int32_t kUnitFullAbilitySlots = 10;

bool UnitEffectsSkipped(const BattleUnit& unit, int32_t force, int32_t* answer) {
    if (force != 0) {
        return false;
    }
    if (unit.actionState >= 11 && unit.actionState <= 13) {
        *answer = unit.actionState - 11;
        return true;
    }
    if (unit.effectsSuppressed != 0) {
        *answer = -1;
        return true;
    }
    return false;
}

int32_t UnitPlayMode() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr ? data->GetPlayMode() : 0;
}

bool UnitSideCarriesAbilityRecords(int32_t side) {
    if (side < 0 || side > 1) {
        return false;
    }
    if (side == 1 && UnitPlayMode() == kUnitMissionPlayMode) {
        return true;
    }
    if (const AccessoryCards* accessories = AccessoryCards::GetInstance()) {
        if (accessories->IsSideActive(side) != 0) {
            return true;
        }
    }
    BattleManager* manager = GetBattleManager();
    return manager != nullptr && manager->GetState().settings.fullAbilitySet[side] != 0;
}

} // namespace

BattleLayout* GetBattleLayout() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState().layout : nullptr;
}

BattleUnit::BattleUnit() {
    stamina.unit = this;
}

BattleUnit::BattleUnit(int32_t teamSide, int32_t slot, int32_t card, int32_t panelValue, int32_t renderSlot,
                       BattleTeam* owner)
    : team(owner), teamIndex(teamSide), slotIndex(slot) {
    stamina.unit = this;
    if (teamSide == 1) {
        flags |= kFlagMirrored;
    }
    Init(card, panelValue, renderSlot);
}

BattleUnit::~BattleUnit() = default;

void BattleUnit::ResetChara(int32_t renderSlot) {
    std::destroy_at(&chara);
    std::construct_at(&chara, renderSlot);
}

int32_t BattleUnit::Init(int32_t card, int32_t panelValue, int32_t renderSlot) {
    ResetChara(renderSlot);
    hasCharacter = 0;
    cardIndex = card;
    // Card indexes come from save data, profiles and peers: only a valid record makes a character.
    const CardDatabase* database = CardDatabase::GetInstance();
    const CardData::CardRecord* record = database != nullptr ? database->GetCardRecord(card) : nullptr;
    if (record == nullptr || record->valid != 1) {
        LogPrint("battle", "BattleUnit: no valid card record at index %d for slot %d", card, slotIndex);
        ResetChara(-1);
        return 0;
    }
    if (chara.Setup(teamIndex, slotIndex, card, this, 0, 0) != 1) {
        ResetChara(-1);
        return 0;
    }
    hasCharacter = 1;
    chara.flags |= BattleChara::kInactive;
    CreateAbilities();
    CreateComboUnit();
    if (!cardArea) {
        cardArea = std::make_unique<CardAreaPresenter>();
    }
    if (!moveBlock) {
        moveBlock = std::make_unique<UnitMoveBlock>(this);
    }
    const BattleContext* context = GetBattleContext();
    if (context != nullptr && context->peerBattle != -1) {
        effectCtrl.reset();
        if (!powerDisplay) {
            powerDisplay = std::make_unique<UnitPowerFigure>(this);
        }
        // Team 0's helpers and anchor are the player's side's.
        const int32_t forPlayer = teamIndex == 0 ? 1 : 0;
        if (!hudHelperA) {
            hudHelperA = std::make_unique<UnitHudHelper>(this, forPlayer);
        }
        if (!hudHelperB) {
            hudHelperB = std::make_unique<UnitHudHelper>(this, forPlayer);
        }
        if (!areaAnchor) {
            areaAnchor = std::make_unique<UnitAreaAnchor>(this, forPlayer);
        }
        if (teamIndex == 0) {
            if (BattleLayout* layout = GetBattleLayout()) {
                if (slotIndex >= 0 && slotIndex < kSlots) {
                    layout->GetPanelEntry(slotIndex)->firstValue = panelValue;
                }
            }
            if (!panelCursor) {
                panelCursor = std::make_unique<UnitPanelCursor>();
            }
        }
    }
    if (chara.specialKind >= 3) {
        FillStamina();
        if (teamIndex == 0 && (chara.specialKind == kUnitGiantKinds[0] || chara.specialKind == kUnitGiantKinds[1])) {
            if (BattleManager* manager = GetBattleManager()) {
                manager->GetState().specialUnitFlags |= kUnitSpecialUnitFlag;
            }
        }
    }
    return 1;
}

void BattleUnit::CreateAbilities() {
    // The card detail's records (a unit without a card detail keeps the records it was given).
    if (const CardInfo* info = chara.GetCardInfo()) {
        for (size_t slot = 0; slot < abilityRecords.size(); ++slot) {
            abilityRecords[slot] = slot < info->abilities.size() ? info->abilities[slot] : nullptr;
        }
    }
    CardAbilityFactory::FillUnitSlots(*this, UnitSideCarriesAbilityRecords(teamIndex));
    static_assert(BattleChara::kAbilitySlots == kUnitFullAbilitySlots);
}

void BattleUnit::CreateComboUnit() {
    chara.comboUnit.reset();
    const CardInfo* info = chara.GetCardInfo();
    unitDemoName = info != nullptr && info->record != nullptr ? info->record->unitString : nullptr;
    if (info != nullptr) {
        chara.comboUnit = ComboUnitFactory::Create(info->unit != nullptr ? info->unit->name : nullptr, this);
    }
}

void BattleUnit::SetActionState(int32_t state) {
    if (state == actionState) {
        return;
    }
    actionState = state;
    framesInState = 0;
    auto areaMode = [this](int32_t mode) {
        if (cardArea) {
            cardArea->SetMode(mode);
        }
    };
    switch (state) {
    case 0:
        areaMode(0);
        chara.flags |= BattleChara::kInactive;
        break;
    case 2:
        areaMode(3);
        if (teamIndex == 0) {
            flags &= ~kFlagMirrored;
        }
        break;
    case 3:
        areaMode(1);
        if (panelCursor) {
            panelCursor->shown = 1;
        }
        break;
    case 4:
        areaMode(2);
        break;
    case 11:
        areaMode(1);
        flags |= kFlagMirrored;
        if (cardArea) {
            cardArea->SetElement(0, false);
        }
        break;
    case 12:
    case 13:
        areaMode(1);
        break;
    default:
        break;
    }
}

bool BattleUnit::AdvanceOrderCount(bool takeStep) {
    const int64_t maxAttacks = 1 + int64_t{chara.extraAttacks[0]} + chara.extraAttacks[1];
    if (takeStep) {
        ++orderStep;
        return int64_t{orderedCount} + orderStep > maxAttacks;
    }
    if (orderedCount >= maxAttacks) {
        return true;
    }
    ++orderedCount;
    orderStep = 0;
    return orderedCount >= maxAttacks;
}

void BattleUnit::SetMoveTarget(float x, float z) {
    if (!moveBlock) {
        return;
    }
    moveBlock->ResetTo(chara.position);
    moveBlock->target = {x, z};
    moveBlock->frames = UnitMoveBlock::kMoveFrames;
}

void BattleUnit::FillStamina() {
    stamina.Fill();
    flags |= kFlagFullStamina;
}

void BattleUnit::UpdateZone(bool fromCharacter) {
    if (actionState == 0 || chara.specialKind > 15) {
        return;
    }
    if ((flags & kFlagFullStamina) != 0 && chara.battleType != 3) {
        return;
    }
    int32_t newZone = 0;
    if (fromCharacter) {
        if (chara.specialKind == 4) {
            return;
        }
        const float d = chara.depthValue;
        newZone = d <= kUnitDepthZone3 ? 3 : d <= kUnitDepthZone2 ? 2 : d <= kUnitDepthZone1 ? 1 : 0;
    } else {
        const float y = static_cast<float>(GetLayoutY(slotIndex)) * kUnitLayoutTo720;
        const BattleLayout* layout = GetBattleLayout();
        newZone = layout != nullptr ? layout->ZoneOfY(y) : 0;
    }
    if (newZone == zone) {
        if (prevZone != -1 && --zoneHold <= 0) {
            prevZone = -1;
        }
        flags &= ~kFlagZoneRose;
        return;
    }
    const bool rose = zone < newZone;
    prevZone = zone;
    zone = newZone;
    zoneHold = kZoneHoldFrames;
    if (rose) {
        flags |= kFlagZoneRose;
    }
}

int32_t BattleUnit::CanUseSpecial(int32_t strict) const {
    const auto& status = chara.statusWords;
    if (((status[0] | status[1]) & BattleChara::kStatusNoSpecial) != 0 || (team != nullptr && team->specialLock != 0)) {
        return 0;
    }
    const int32_t s = chara.specialKind;
    if (s == 4 && zone == 0) {
        return 0;
    }
    if (s == 3 || s == 4 || s == 12 || s == 13) {
        if (team == nullptr) {
            return 0;
        }
        for (const std::unique_ptr<BattleUnit>& mate : team->units) {
            if (mate && mate->IsActive() && mate->chara.specialKind <= 2 && mate->zone != 0) {
                return 1;
            }
        }
        return 0;
    }
    if (s == 5 || s == 8) {
        const CardAbility* link = chara.FindAbilityOfKind32();
        return link != nullptr && link->linkTarget != nullptr ? 1 : 0;
    }
    if (((status[0] | status[1]) & BattleChara::kStatusForceSpecial) != 0) {
        return 1;
    }
    if (stamina.stamina <= 0) {
        return 0;
    }
    if (strict != 0 && (s > 2 || zone == 0)) {
        return 0;
    }
    return CanAffordSpecial() ? 1 : 0;
}

bool BattleUnit::CanAffordSpecial() const {
    const EnergyPlate* plate = team != nullptr ? team->GetEnergyPlate() : nullptr;
    const int32_t cost = chara.GetSpecialMoveCost();
    return plate != nullptr ? plate->targetStocks >= cost : cost <= 0;
}

const CardPanelEntry* BattleUnit::PanelEntry(int32_t slot) const {
    return PanelEntry(slot, GetBattleLayout());
}

const CardPanelEntry* BattleUnit::PanelEntry(int32_t slot, const BattleLayout* layout) const {
    return layout != nullptr ? layout->GetPanelEntry(slot) : nullptr;
}

float BattleUnit::GetScreenX(int32_t slot) const {
    return GetScreenX(slot, GetBattleLayout());
}

float BattleUnit::GetScreenX(int32_t slot, const BattleLayout* layout) const {
    if ((ownPosition & 1u) != 0) {
        return ownX;
    }
    if ((flags & kFlagSummonSupport) != 0) {
        return cardArea ? cardArea->anchorX / kUnitScreenWidth : 0.0f;
    }
    const CardPanelEntry* entry = PanelEntry(slot, layout);
    return entry != nullptr ? entry->x : 0.0f;
}

float BattleUnit::GetScreenY(int32_t slot) const {
    return GetScreenY(slot, GetBattleLayout());
}

float BattleUnit::GetScreenY(int32_t slot, const BattleLayout* layout) const {
    if ((ownPosition & 1u) != 0) {
        return ownY;
    }
    if ((flags & kFlagSummonSupport) != 0) {
        return cardArea ? cardArea->anchorY / kUnitScreenHeight : 0.0f;
    }
    const CardPanelEntry* entry = PanelEntry(slot, layout);
    return entry != nullptr ? entry->y : 0.0f;
}

int32_t BattleUnit::GetLayoutX(int32_t slot) const {
    return GetLayoutX(slot, GetBattleLayout());
}

int32_t BattleUnit::GetLayoutX(int32_t slot, const BattleLayout* layout) const {
    if ((ownPosition & 1u) != 0) {
        return TruncateToInt32(ownX * kUnitLayoutWidth);
    }
    if ((flags & kFlagSummonSupport) != 0) {
        return cardArea ? TruncateToInt32(cardArea->anchorX * kUnitAnchorToLayoutX) : 0;
    }
    const CardPanelEntry* entry = PanelEntry(slot, layout);
    return entry != nullptr ? TruncateToInt32(entry->layoutX) : 0;
}

int32_t BattleUnit::GetLayoutY(int32_t slot) const {
    return GetLayoutY(slot, GetBattleLayout());
}

int32_t BattleUnit::GetLayoutY(int32_t slot, const BattleLayout* layout) const {
    if ((ownPosition & 1u) != 0) {
        return TruncateToInt32(ownY * kUnitLayoutHeight);
    }
    if ((flags & kFlagSummonSupport) != 0) {
        return cardArea ? TruncateToInt32(cardArea->anchorY * kUnitAnchorToLayoutY) : 0;
    }
    const CardPanelEntry* entry = PanelEntry(slot, layout);
    return entry != nullptr ? TruncateToInt32(entry->layoutY) : 0;
}

int32_t BattleUnit::GetFacingAngle() const {
    if ((ownPosition & 1u) != 0) {
        return ownAngle;
    }
    if ((flags & kFlagSummonSupport) != 0) {
        return 180;
    }
    const CardPanelEntry* entry = PanelEntry(slotIndex);
    return entry != nullptr ? (entry->secondAngle + 180) % 360 : 0;
}

int32_t BattleUnit::GetPanelAngle(int32_t slot) const {
    return GetPanelAngle(slot, GetBattleLayout());
}

int32_t BattleUnit::GetPanelAngle(int32_t slot, const BattleLayout* layout) const {
    if ((ownPosition & 1u) != 0) {
        return ownAngle;
    }
    if ((flags & kFlagSummonSupport) != 0) {
        return 180;
    }
    const CardPanelEntry* entry = PanelEntry(slot, layout);
    return entry != nullptr ? (entry->firstAngle + 180) % 360 : 0;
}

bool BattleUnit::IsNearY(float y, float tolerance) const {
    const float own = GetScreenY(slotIndex);
    return own >= y - tolerance && own <= y + tolerance;
}

bool BattleUnit::IsNearPoint(const float point[2]) const {
    return std::fabs(GetScreenX(slotIndex) - point[0]) <= kUnitNearPoint &&
           std::fabs(GetScreenY(slotIndex) - point[1]) <= kUnitNearPoint;
}

void BattleUnit::GetWorldPosition(float out[4]) const {
    for (size_t i = 0; i < 4; ++i) {
        out[i] = chara.position[i];
    }
}

int32_t BattleUnit::PlayBuffEffect(int32_t force) {
    int32_t answer = 0;
    if (UnitEffectsSkipped(*this, force, &answer)) {
        return answer;
    }
    float at[4];
    GetWorldPosition(at);
    GetAbilityServices().PlayEffect(AbilityServices::kBuffEffect, at);
    return GetAbilityServices().PlaySound(-1, AbilityServices::kEffectSheet, AbilityServices::kBuffSound, 0);
}

int32_t BattleUnit::PlayDebuffEffect(int32_t force) {
    int32_t answer = 0;
    if (UnitEffectsSkipped(*this, force, &answer)) {
        return answer;
    }
    float at[4];
    GetWorldPosition(at);
    GetAbilityServices().PlayEffect(AbilityServices::kDebuffEffect, at);
    return GetAbilityServices().PlaySound(-1, AbilityServices::kEffectSheet, AbilityServices::kDebuffSound, 0);
}

int32_t BattleUnit::PlayAbilityPose(int32_t force) {
    int32_t answer = 0;
    if (UnitEffectsSkipped(*this, force, &answer)) {
        return answer;
    }
    GetAbilityServices().PlayAbilityPose(*this);
    return 0;
}

void BattleUnit::PrepareCardChange(int32_t cardId, int32_t option) {
    const CardDatabase* database = CardDatabase::GetInstance();
    pendingCardIndex = database != nullptr ? database->FindIndexById(cardId) : -1;
    pendingReady = 0;
    pendingChara.reset();
    auto pending = std::make_unique<BattleChara>(-1);
    if (pending->Setup(teamIndex, slotIndex, pendingCardIndex, this, 0, option) == 1) {
        pending->flags |= BattleChara::kInactive;
        pendingChara = std::move(pending);
    }
}

void BattleUnit::PrepareCardChangeRow(int32_t cardId, int32_t rowTeam, int32_t rowSlot) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t index = database != nullptr ? database->FindIndexById(cardId) : -1;
    pendingReady = 0;
    pendingChara.reset();
    auto pending = std::make_unique<BattleChara>(-1);
    if (pending->Setup(rowTeam < 0 ? teamIndex : rowTeam, rowSlot < 0 ? slotIndex : rowSlot, index, this, 1, 0) == 1) {
        pending->flags |= BattleChara::kInactive;
        pendingChara = std::move(pending);
    }
}

bool BattleUnit::IsCardChangeReady() {
    if (pendingReady != 0 || !pendingChara) {
        return true;
    }
    if (pendingChara->IsLoaded() == 1) {
        pendingReady = 1;
        return true;
    }
    return false;
}

void BattleUnit::ApplyCardChange() {
    if (!pendingChara) {
        LogPrint("battle", "BattleUnit: card change of slot %d without a pending character", slotIndex);
        return;
    }
    const int32_t previous = chara.cardIndex;
    chara.TakeOver(pendingCardIndex, pendingChara.get());
    cardIndex = pendingCardIndex;
    pendingChara.reset();
    pendingCardIndex = previous;
    if (effectCtrl) {
        effectCtrl->Reset();
    }
    pendingReady = 0;
    ownPosition |= 1u;
}

void BattleUnit::SetPendingTask(std::unique_ptr<BattleUnitTask> task) {
    taskLock.Acquire();
    RecursiveLock::ReleaseGuard guard(taskLock);
    std::unique_ptr<BattleUnitTask> replaced = std::move(pendingTask);
    pendingTask = std::move(task);
}

void BattleUnit::SwapTasks() {
    taskLock.Acquire();
    {
        RecursiveLock::ReleaseGuard guard(taskLock);
        if (taskEnd != 0) {
            pendingTask.reset();
            if (currentTask) {
                currentTask->End();
                currentTask.reset();
            }
            taskEnd = 0;
        }
        if (pendingTask && pendingTask != currentTask) {
            if (currentTask) {
                currentTask->End();
            }
            currentTask = std::move(pendingTask);
            currentTask->Start();
        }
        pendingTask.reset();
    }
    if (currentTask) {
        currentTask->Update();
    }
}

} // namespace Vantor::Velk
