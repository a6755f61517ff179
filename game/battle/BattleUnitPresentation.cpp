// The presentation side of a battle unit: motions, HUD plates and gauges, the entry walk of a team-1
// unit, summon-support mode and retirement.

#include "game/battle/BattleUnit.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/UnitEffectController.h"
#include "game/battle/UnitFormation.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/UnitPowerFigure.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability/CardAbilityFactory.h"
#include "game/data/GameDataManager.h"
#include "game/resource/model/CharacterModelSlot.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr float kPlateSlideStep = 12.0f;
constexpr float kPlateSlideLowest = -180.0f;
constexpr float kPlateLayoutScale = 1.1320754f;
constexpr float kPointEpsilon = 1.1920929e-7f;
constexpr int32_t kCreatedMissionPlayMode = 2;

int32_t PeerFlag() {
    const BattleContext* context = GetBattleContext();
    return context != nullptr ? context->peerBattle : 0;
}

bool IsLivingUnit(const BattleUnit* unit) {
    return unit != nullptr && unit->present != 0 && unit->chara.specialKind < 16;
}

// The formation target of place i of n counted units on team 1 (x, z).
std::array<float, 2> FormationTarget(int32_t i, int32_t n) {
    const bool odd = n % 2 == 1;
    const size_t count = odd ? UnitFormation::kOddPlaces.size() : UnitFormation::kEvenPlaces.size();
    const size_t at = std::min(static_cast<size_t>(std::max(i, 0)), count - 1);
    const UnitFormation::Place& place = odd ? UnitFormation::kOddPlaces[at] : UnitFormation::kEvenPlaces[at];
    const std::array<float, 4> position = UnitFormation::PositionOf(1, place.lateral, place.depth);
    return {position[0], position[2]};
}

// A team-1 unit (without peer flag 1) hands its link to the first present, living teammate not in
// character state 3 or 4 and not of battle type 3 (keeping it when none exists); others release it.
void HandOverLink(BattleUnit& unit) {
    if (!unit.link) {
        return;
    }
    if (unit.teamIndex == 1 && PeerFlag() != 1) {
        if (unit.team == nullptr) {
            return;
        }
        for (const std::unique_ptr<BattleUnit>& other : unit.team->units) {
            if (other && other.get() != &unit && IsLivingUnit(other.get()) && other->chara.specialKind != 3 &&
                other->chara.specialKind != 4 && other->chara.battleType != 3) {
                other->link = std::move(unit.link);
                return;
            }
        }
        return;
    }
    unit.link.reset();
}

bool ActiveActionState(int32_t state) {
    return state == 2 || (state >= 6 && state <= 10);
}

bool g_presentationPhases = true;

int32_t PresentationPlayMode() {
    const GameDataManager* gameData = GameDataManager::GetInstance();
    return gameData != nullptr ? gameData->GetPlayMode() : 0;
}

} // namespace

void BattleUnit::SetPresentationPhasesEnabled(bool on) {
    g_presentationPhases = on;
}

bool BattleUnit::ArePresentationPhasesEnabled() {
    return g_presentationPhases;
}

UnitPresentationFrame UnitPresentationFrame::Current() {
    UnitPresentationFrame frame;
    frame.peer = PeerFlag();
    frame.playMode = PresentationPlayMode();
    frame.layout = GetBattleLayout();
    return frame;
}

void BattleUnit::UpdateFromPanel() {
    UpdateFromPanel(UnitPresentationFrame::Current());
}

void BattleUnit::UpdateFromPanel(const UnitPresentationFrame& frame) {
    const int32_t peer = frame.peer;
    if (peer != 0 && peer != 1) {
        return;
    }
    if (teamIndex == 1) {
        if (peer == 0 && frame.playMode != kCreatedMissionPlayMode) {
            UpdateCardAreaPosition(frame.layout);
            return;
        }
        if (actionState == 2 || actionState == 10) {
            UpdateZone(true);
        }
    } else {
        if ((actionState == 2 || actionState == 10) && (flags & (kFlagStance | kFlagSettled)) == 0) {
            UpdateZone(false);
        }
        UpdateEffectLevel();
    }
    UpdateCardAreaPosition(frame.layout);
}

void BattleUnit::UpdateMovePhase() {
    UpdateMovePhase(UnitPresentationFrame::Current());
}

void BattleUnit::UpdateMovePhase(const UnitPresentationFrame& frame) {
    const int32_t peer = frame.peer;
    if (peer != 0 && peer != 1) {
        return;
    }
    if (teamIndex == 1 && actionState == 2 && peer == 0 && framesInState < 2) {
        if (framesInState == 0) {
            SetupEntryMove();
        }
        ++framesInState;
    }
    for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
        if (CardAbility* ability = chara.GetAbility(slot)) {
            ability->UpdateLink();
        }
    }
}

void BattleUnit::UpdateDisplayPhase() {
    UpdateDisplayPhase(UnitPresentationFrame::Current());
}

void BattleUnit::UpdateDisplayPhase(const UnitPresentationFrame& frame) {
    const int32_t peer = frame.peer;
    if ((peer != 0 && peer != 1) || actionState == 0) {
        return;
    }
    ComputePlatePosition(&plateX, &plateY, frame.layout);
    if (!effectCtrl) {
        effectCtrl = std::make_unique<UnitEffectController>();
    }
    effectCtrl->Update();
    SwapTasks();
}

void BattleUnit::UpdateEffectLevel() {
    const int32_t state = chara.specialKind;
    if (!ActiveActionState(actionState) || state < 0 || state > 15) {
        return;
    }
    if (state == 4) {
        effectHighlight = zone != 0 ? 1 : 0;
        return;
    }
    if (state == 3) {
        bool on = false;
        if (actionState != 8 && stamina.stamina > 0 && team != nullptr) {
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (unit && unit.get() != this && IsLivingUnit(unit.get()) && unit->chara.specialKind <= 2 &&
                    unit->zone != 0) {
                    on = true;
                    break;
                }
            }
        }
        effectHighlight = on ? 1 : 0;
        return;
    }
    effectHighlight = actionState != 8 && zone != 0 ? 1 : 0;
}

int32_t BattleUnit::GetMoveMotion(int32_t direction) const {
    if ((flags & kFlagStance) != 0) {
        return -1;
    }
    if (direction >= 1 && direction <= 4) {
        return direction;
    }
    if (stamina.stamina <= 0) {
        return 7;
    }
    const bool idle = zone != 0 || (actionState != 2 && actionState != 10) || chara.specialKind == 3 ||
                      chara.specialKind == 4;
    return idle ? 0 : 5;
}

void BattleUnit::PlayMoveMotion(int32_t direction) {
    if (chara.poseState == 0 || chara.busy != 0) {
        return;
    }
    chara.PlayMotion(GetMoveMotion(direction), 1, 1, 0);
}

int32_t BattleUnit::ComputePlatePosition(float* outX, float* outY) {
    return ComputePlatePosition(outX, outY, GetBattleLayout());
}

int32_t BattleUnit::ComputePlatePosition(float* outX, float* outY, const BattleLayout* layout) {
    const float layoutY = static_cast<float>(GetLayoutY(slotIndex, layout));
    *outX = static_cast<float>(GetLayoutX(slotIndex, layout));
    *outY = layoutY;
    if ((flags & kFlagStance) != 0) {
        return 0;
    }
    const float third = layout != nullptr ? layout->zoneThresholds[2] : BattleLayout::kNoThreshold;
    const bool beyond = layoutY * kPlateLayoutScale > third;
    plateSlide = beyond ? std::max(plateSlide - kPlateSlideStep, kPlateSlideLowest)
                        : std::min(plateSlide + kPlateSlideStep, 0.0f);
    *outY += plateSlide;
    return 1;
}

void BattleUnit::UpdateCardAreaPosition() {
    UpdateCardAreaPosition(GetBattleLayout());
}

void BattleUnit::UpdateCardAreaPosition(const BattleLayout* layout) {
    if (!cardArea) {
        return;
    }
    cardArea->anchorX = GetScreenX(slotIndex, layout) * 1280.0f;
    cardArea->anchorY = GetScreenY(slotIndex, layout) * 720.0f;
    cardArea->areaValue = GetPanelAngle(slotIndex, layout) - 180;
}

void BattleUnit::ShowGauges() {
    if (actionState != 2 && (actionState < 6 || actionState > 10)) {
        return;
    }
    if (powerDisplay) {
        powerDisplay->Show();
    }
    for (UnitHudHelper* helper : {hudHelperA.get(), hudHelperB.get()}) {
        if (helper != nullptr) {
            helper->shown = 1;
        }
    }
    if (areaAnchor) {
        areaAnchor->shown = 1;
    }
    const bool ownCards = teamIndex == 0 || PeerFlag() == 1;
    if (ownCards && (flags & kFlagStance) == 0 && cardArea) {
        cardArea->SetElement(1, true);
    }
}

void BattleUnit::HideGauges() {
    if (powerDisplay) {
        powerDisplay->Hide();
    }
    for (UnitHudHelper* helper : {hudHelperA.get(), hudHelperB.get()}) {
        if (helper != nullptr) {
            helper->shown = 0;
        }
    }
    if (areaAnchor) {
        areaAnchor->shown = 0;
    }
    if ((teamIndex == 0 || PeerFlag() == 1) && cardArea) {
        for (int32_t element : {2, 1, 5}) {
            cardArea->SetElement(element, false);
        }
    }
}

void BattleUnit::ResetGaugeDisplay() {
    chara.flags |= BattleChara::kInactive;
    stamina.SetStamina(0);
    stamina.restoreStamina = 0;
    if (effectCtrl) {
        effectCtrl->StartBlend(effectCtrl->defaultLevel);
    }
    HideGauges();
}

void BattleUnit::ClearRenderFlag() {
    if (CharacterModelSlot* slot = GetCharacterModelSlot(chara.resourceSlot)) {
        slot->specialRender = 0;
    }
}

void BattleUnit::SetupEntryMove() {
    if (!moveBlock) {
        return;
    }
    moveBlock->ResetTo(chara.position);
    const int32_t state = chara.specialKind;
    if (state == 3 || state == 4 || state == 12 || state == 13) {
        return;
    }
    int32_t n = 0;
    int32_t i = 0;
    if (team != nullptr) {
        for (const std::unique_ptr<BattleUnit>& unit : team->units) {
            if (!IsLivingUnit(unit.get()) || unit->chara.specialKind == 3 || unit->chara.specialKind == 4) {
                continue;
            }
            if (unit.get() == this) {
                i = n;
            }
            ++n;
        }
    }
    const std::array<float, 2> formation = FormationTarget(i, n);
    const BattleSession* session = BattleSession::GetInstance();
    const BattleManager* manager = GetBattleManager();
    if (session != nullptr && session->IsRemoteOpponentMode() && teamIndex == 1) {
        float point[2] = {0.0f, 0.0f};
        const int32_t round = manager != nullptr ? manager->GetRound() : 1;
        // Without a recorded point for the round and slot the unit walks to its formation place.
        if (session->GetRecordedPoint(round, slotIndex, point) && (point[0] > kPointEpsilon || point[1] > kPointEpsilon)) {
            const BattleFieldExtents& extents = BattleFieldExtents::Current();
            const float g = std::clamp((point[1] - 0.08f) * 1.19f, 0.0f, 1.0f);
            const float w = extents.nearWidth - (extents.nearWidth - extents.farWidth) * g;
            SetMoveTarget(-(w * point[0] - w * 0.5f), 6.90625f - static_cast<float>(zone) * 1.6875f);
            return;
        }
    }
    SetMoveTarget(formation[0], formation[1]);
}

void BattleUnit::BeginSummonSupport(int32_t cardArt, int32_t power, int32_t guard, int32_t cost) {
    if ((flags & kFlagSummonSupport) != 0) {
        return;
    }
    if (!effectCtrl) {
        effectCtrl = std::make_unique<UnitEffectController>();
    }
    flags |= kFlagSummonSupport;
    chara.specialKind = 1;
    if (team != nullptr) {
        if (teamIndex == 1) {
            effectCtrl->displayNumber = slotIndex;
        }
        team->RenumberEffects();
    }
    CardAbilityFactory::FillSummonedApp(*this);
    chara.comboUnit.reset();
    if (teamIndex == 0 && cardArea) {
        cardArea->areaValue = cardArt;
        cardArea->anchorX = 640.0f;
        cardArea->anchorY = 360.0f;
    }
    supportDigits = {power, guard, cost};
    supportDigitsShown = teamIndex == 0 ? 1 : 0;
    chara.flags &= ~BattleChara::kInactive;
    if (teamIndex == 1) {
        float x = -12.0f;
        if (team != nullptr) {
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (unit && unit.get() != this && IsLivingUnit(unit.get())) {
                    x = std::max(x, unit->chara.position[0]);
                }
            }
        }
        const float position[4] = {x + 1.0f, 0.0f, 4.375f, 1.0f};
        chara.SetPosition(position, 0, 1, 0);
    } else {
        const BattleFieldExtents& extents = BattleFieldExtents::Current();
        const float sx = GetScreenX(slotIndex);
        const float sy = GetScreenY(slotIndex);
        const float g = std::clamp((sy - 0.08f) * 1.19f, 0.0f, 1.0f);
        const float w = extents.nearWidth - (extents.nearWidth - extents.farWidth) * g;
        const float position[4] = {w * sx - w * 0.5f, 0.0f,
                                   extents.nearDepth - std::fabs(extents.farDepth - extents.nearDepth) * g, 1.0f};
        chara.SetPosition(position, 0, 1, 0);
    }
    chara.cardPower = power;
    chara.cardGuard = guard;
    chara.cardSpecialMoveCost = cost;
    // Battle types 0..2 take their gauge colour values; type 3 keeps its colour.
    static constexpr int32_t kColourValues[] = {70, 60, 40};
    if (chara.battleType >= 0 && chara.battleType <= 2) {
        stamina.colourValue = kColourValues[chara.battleType];
    }
    if ((flags & kFlagStance) == 0) {
        chara.PlayMotion(0, 1, 1, 0);
    }
    UpdateZone(false);
    followBlend = 1.0f;
    if (actionState != 11) {
        SetActionState(11);
        flags |= kFlagMirrored;
        if (cardArea) {
            cardArea->SetElement(0, false);
            cardArea->SetMode(1);
        }
    }
}

void BattleUnit::EndSummonSupport() {
    ResetGaugeDisplay();
    flags &= ~kFlagSummonSupport;
    supportDigitsShown = 0;
    lastEvent = kEventSupportEnded;
    HandOverLink(*this);
}

void BattleUnit::Retire() {
    flags &= ~kFlagSummonSupport;
    supportDigitsShown = 0;
    ResetGaugeDisplay();
    if (actionState != 0) {
        SetActionState(0);
        if (cardArea) {
            cardArea->SetMode(0);
        }
        ClearRenderFlag();
        chara.flags |= BattleChara::kInactive;
    }
    lastEvent = kEventRetired;
    HandOverLink(*this);
}

} // namespace Vantor::Velk
