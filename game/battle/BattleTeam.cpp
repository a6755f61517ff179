#include "game/battle/BattleTeam.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/combo/ComboUnitMark.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/UnitEffectController.h"
#include "game/battle/PointCounter.h"
#include "game/battle/UnitPowerFigure.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardInfo.h"
#include "game/data/GameDataManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/model/CharacterModelSlot.h"

#include <algorithm>
#include <climits>

namespace Vantor::Velk {

namespace {

// Stat channels of a team.
constexpr int32_t kTeamPowerChannel = 0;
constexpr int32_t kTeamBonusChannel = 1;
constexpr int32_t kTeamPowerCapChannel = 2;
constexpr int32_t kTeamGroupBlockChannel = 3;
constexpr int32_t kTeamValue7Channel = 7;
constexpr int32_t kTeamValue11Channel = 11;
constexpr int32_t kTeamStoryMode = 3;
constexpr int32_t kTeamOnlineMode = 4;
constexpr int32_t kTeamBoardMode = 6;
constexpr int32_t kTeamBattleSubMode = 3;
constexpr float kTeamSideOneHpFactor = 2.7f;
constexpr int32_t kTeamStaminaPerZone = 25;
// A recorded point at or below this in both coordinates is no point.
constexpr float kTeamNoPoint = 1.1920929e-7f;
constexpr float kTeamScreenHeight = 720.0f;
constexpr uint32_t kTeamTintTopByte = 0xFF000000u;
// Gauge A's point kind that earns the team's gauge extra, and the extra's cap.
constexpr int32_t kTeamExtraPointKind = 2;
constexpr int32_t kTeamMaxGaugeExtra = 3;
constexpr int32_t kTeamFullGaugeGain = 3;
// The play mode with its own record, and the record entry kind that lets pending events count.
constexpr int32_t kTeamRecordMode = 5;
constexpr int32_t kTeamEventEntryKind = 8;

struct TeamModes {
    int32_t playMode = 0;
    int32_t subMode = 0;
};

TeamModes CurrentTeamModes() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr ? TeamModes{data->GetPlayMode(), data->GetSubMode()} : TeamModes{};
}

bool IsTeamBattleMode(const TeamModes& modes) {
    return modes.playMode == kTeamStoryMode ||
           (modes.playMode == kTeamOnlineMode && modes.subMode == kTeamBattleSubMode);
}

bool IsLiving(const BattleUnit* unit) {
    return unit != nullptr && unit->IsActive();
}

uint32_t NextTeamContextRandom() {
    return NextContextRandom();
}

int32_t CurrentTeamRound() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetState().round : 0;
}

bool IsRemoteOpponentMode() {
    const BattleSession* session = BattleSession::GetInstance();
    return session != nullptr && session->IsRemoteOpponentMode();
}

} // namespace

static_assert(BattleGameData::kProfileZoneSlots == BattleTeam::kUnitSlots, "one listed zone per unit slot");

int32_t CpuProfileZone(const CardData::CpuProfileRecord* profile, int32_t round, int32_t slot) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t row = database != nullptr ? database->GetCpuProfileRow(profile) : -1;
    return row >= 0 ? BattleGameData::Get().ProfileZoneOf(row, round, slot) : -1;
}

BattleTeam::BattleTeam(int32_t teamSide) : side(teamSide) {
    unitList.reserve(kUnitSlots);
    hpPlate = std::make_unique<HpPlate>(side);
    powerGauge = std::make_unique<EnergyPlateHolder>(std::make_unique<EnergyPlate>(side, &energyPoints));
}

BattleTeam::~BattleTeam() {
    releasing = true;
    for (std::unique_ptr<TeamExtraObject>& object : extraObjects) {
        object.reset();
    }
    // The units go before the plates their abilities may still read.
    unitList.clear();
    for (std::unique_ptr<BattleUnit>& unit : units) {
        unit.reset();
    }
    slotMarkers.reset();
    displayB.reset();
    gaugeB.reset();
    displayA.reset();
    gaugeA.reset();
    powerGauge.reset();
    hpPlate.reset();
    pendingList.clear();
}

void BattleTeam::AddInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == kTeamPowerChannel || channel == kTeamBonusChannel) {
        int32_t* target = nullptr;
        if (layer == StatLayer::Battle) {
            target = channel == kTeamPowerChannel ? &powerAddBattle : &bonusAddBattle;
        } else if (layer == StatLayer::Round) {
            target = channel == kTeamPowerChannel ? &powerAddRound : &bonusAddRound;
        }
        if (target != nullptr) {
            *target = SaturateToInt32(int64_t{*target} + value);
        }
    } else if (channel == 8 || channel == 9) {
        if (EnergyPlate* plate = GetEnergyPlate()) {
            plate->AddInt(channel, value, layer);
        }
    }
}

void BattleTeam::SetInt(int32_t channel, int32_t value, StatLayer layer) {
    if (layer != StatLayer::Round) {
        return;
    }
    if (channel == kTeamPowerCapChannel) {
        powerCapRound = value;
    } else if (channel == kTeamValue7Channel) {
        value7Round = value;
    }
}

void BattleTeam::SetFlag(int32_t channel, bool on, StatLayer layer) {
    const int32_t value = on ? 1 : 0;
    const bool battle = layer == StatLayer::Battle;
    const bool round = layer == StatLayer::Round;
    switch (channel) {
    case kTeamGroupBlockChannel:
        if (battle) {
            groupBlockBattle = value;
        } else if (round) {
            groupBlockRound = value;
        }
        break;
    case 4:
        if (round) {
            value4Round = value;
        }
        break;
    case 5:
        if (round) {
            value5Round = value;
        }
        break;
    case 6:
        if (round) {
            value6Round = value;
        }
        break;
    case kTeamValue11Channel:
        if (battle) {
            value11Battle = value;
        }
        break;
    case 10:
    case 12:
        if (EnergyPlate* plate = GetEnergyPlate()) {
            plate->SetFlag(channel, on, layer);
        }
        break;
    default:
        break;
    }
}

void BattleTeam::CreateHud(int32_t hudSide) {
    side = hudSide;
    hpPlate = std::make_unique<HpPlate>(hudSide);
    powerGauge = std::make_unique<EnergyPlateHolder>(std::make_unique<EnergyPlate>(hudSide, &energyPoints));
    gaugeA = std::make_unique<PointCounter>(hudSide);
    displayA = std::make_unique<PointDisplay>(hudSide);
    gaugeB = std::make_unique<PointCounter>(hudSide);
    displayB = std::make_unique<PointDisplay>(hudSide);
    if (hudSide == 0 && IsRemoteOpponentMode()) {
        gaugeA->levelLess = 1;
        gaugeA->enabled = 1;
        displayA->displayKind = 1;
        displayA->Refresh();
    }
    const BattleContext* context = GetBattleContext();
    const bool sideCounts = hudSide != 1 || (context != nullptr && context->peerBattle == 1);
    if (CurrentTeamModes().subMode == kTeamBattleSubMode && sideCounts) {
        gaugeB->levelLess = 0;
        gaugeB->enabled = 1;
        displayB->displayKind = 0;
        displayB->Refresh();
    }
}

void BattleTeam::CreateSlotMarkers() {
    slotMarkers = std::make_unique<TeamSlotMarkers>();
    slotMarkers->team = this;
}

void BattleTeam::CreateExtraObjects() {
    for (std::unique_ptr<TeamExtraObject>& object : extraObjects) {
        object = std::make_unique<TeamExtraObject>();
    }
}

int32_t BattleTeam::CreateUnit(int32_t unitSide, int32_t slot, int32_t cardIndex, int32_t panelValue,
                               int32_t renderSlot) {
    if (slot < 0 || slot >= kUnitSlots) {
        LogPrint("battle", "BattleTeam: unit slot %d refused", slot);
        return 0;
    }
    std::unique_ptr<BattleUnit>& held = units[static_cast<size_t>(slot)];
    if (held) {
        BattleUnit& unit = *held;
        unit.lastPos = {0.0f, 0.0f, 0.0f, 1.0f};
        unit.homePos = {0.0f, 0.0f, 0.0f, 1.0f};
        unit.tint = 0;
        unit.slotIndex = slot;
        unit.followBlend = 0.0f;
        unit.followSpeed = 1.0f;
        unit.flags |= BattleUnit::kFlagPanelContact;
        unit.Init(cardIndex, panelValue, renderSlot);
    } else {
        held = std::make_unique<BattleUnit>(unitSide, slot, cardIndex, panelValue, renderSlot, this);
    }
    BattleUnit* unit = held.get();
    const auto listed = std::find(unitList.begin(), unitList.end(), unit);
    if (unit->HasCharacter()) {
        // A re-created slot keeps its one place in the list.
        if (listed == unitList.end()) {
            unitList.push_back(unit);
        }
        if (unitSide == 1) {
            sideOneFlag = 1;
        }
        return 1;
    }
    if (listed != unitList.end()) {
        unitList.erase(listed);
    }
    held.reset();
    return 0;
}

BattleUnit* BattleTeam::AddUnit(int32_t slot, int32_t cardIndex) {
    if (slot < 0 || slot >= kUnitSlots || cardIndex <= 0) {
        return nullptr;
    }
    std::unique_ptr<BattleUnit>& held = units[static_cast<size_t>(slot)];
    if (held) {
        unitList.erase(std::remove(unitList.begin(), unitList.end(), held.get()), unitList.end());
    }
    held = std::make_unique<BattleUnit>();
    held->cardIndex = cardIndex;
    held->chara.side = side;
    held->team = this;
    held->teamIndex = side;
    held->slotIndex = slot;
    if (side == 1) {
        held->flags |= BattleUnit::kFlagMirrored;
    }
    unitList.push_back(held.get());
    return held.get();
}

void BattleTeam::RemoveUnit(BattleUnit* unit) {
    if (unit == nullptr) {
        return;
    }
    for (std::unique_ptr<BattleUnit>& held : units) {
        if (held.get() != unit) {
            continue;
        }
        unitList.erase(std::remove(unitList.begin(), unitList.end(), unit), unitList.end());
        if (BattleManager* manager = GetBattleManager()) {
            if (BattleTeamSet* teams = manager->GetState().teamSet.get()) {
                teams->RemoveUnitJob(unit);
            }
        }
        held.reset();
        return;
    }
}

BattleUnit* BattleTeam::GetUnit(int32_t slot) const {
    return slot >= 0 && slot < kUnitSlots ? units[static_cast<size_t>(slot)].get() : nullptr;
}

BattleUnit* BattleTeam::GetLiveUnit(int32_t slot) const {
    BattleUnit* unit = GetUnit(slot);
    return IsLiving(unit) ? unit : nullptr;
}

int32_t BattleTeam::FindFreeSlot() const {
    if (unitList.size() >= static_cast<size_t>(kUnitSlots)) {
        return -1;
    }
    for (int32_t slot = 0; slot < kUnitSlots; ++slot) {
        const bool used = std::any_of(unitList.begin(), unitList.end(),
                                      [slot](const BattleUnit* unit) { return unit->slotIndex == slot; });
        if (!used) {
            return slot;
        }
    }
    return -1;
}

bool BattleTeam::HasAbleZoneUnit() const {
    return std::any_of(units.begin(), units.end(), [](const std::unique_ptr<BattleUnit>& unit) {
        return unit && unit->chara.specialKind >= 0 && unit->chara.specialKind <= 2 && unit->zone != 0 &&
               unit->stamina.stamina > 0;
    });
}

namespace {

// The battle field's order state of the team of the slot-0 unit (the team's side without one).
const TeamOrder* TeamFieldOrder(const BattleTeam& team) {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    const BattleUnit* first = team.GetUnit(0);
    return field != nullptr ? field->GetTeamOrder(first != nullptr ? first->teamIndex : team.side) : nullptr;
}

} // namespace

int32_t BattleTeam::GetZoneCount() const {
    const TeamOrder* order = TeamFieldOrder(*this);
    return order != nullptr ? static_cast<int32_t>(order->zoneSlots.size()) : 0;
}

int32_t BattleTeam::GetReserveCount() const {
    const TeamOrder* order = TeamFieldOrder(*this);
    return order != nullptr ? static_cast<int32_t>(order->reserveSlots.size()) : 0;
}

void BattleTeam::BlendUnitEffectsToDefault(bool immediate) {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!IsLiving(unit.get()) || !unit->effectCtrl) {
            continue;
        }
        if (immediate) {
            unit->effectCtrl->Reset();
        } else {
            unit->effectCtrl->StartBlend(unit->effectCtrl->defaultLevel);
        }
    }
}

void BattleTeam::RenumberEffects() {
    int32_t number = 0;
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (IsLiving(unit.get()) && unit->effectCtrl) {
            unit->effectCtrl->displayNumber = number++;
        }
    }
}

void BattleTeam::PlayDebuffOnAll() {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (IsLiving(unit.get())) {
            unit->PlayDebuffEffect(0);
        }
    }
}

void BattleTeam::SetCardAreaModes(int32_t mode) {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (unit && unit->cardArea) {
            unit->cardArea->SetMode(mode);
        }
    }
}

void BattleTeam::SetUnitPanelsVisible(bool on) {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (unit && unit->cardArea) {
            unit->cardArea->SetElement(0, on);
        }
    }
}

void BattleTeam::SetAllActionStates(int32_t state) {
    for (std::unique_ptr<BattleUnit>& unit : units) {
        if (unit) {
            unit->SetActionState(state);
        }
    }
}

void BattleTeam::InitHitPoints(int32_t hpSide) {
    int64_t total = 0;
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!IsLiving(unit.get())) {
            continue;
        }
        const CardInfo* info = unit->chara.GetCardInfo();
        if (info != nullptr && info->record != nullptr) {
            total += info->record->battleParameter1;
        }
        if (unit->chara.isAvatar != 0) {
            total += unit->chara.avatarValues[0];
        }
    }
    int32_t maximum = SaturateToInt32(total);
    const TeamModes modes = CurrentTeamModes();
    if (IsTeamBattleMode(modes) && (hpSide == 0 || hpSide == 1)) {
        TeamBattleSystem& system = TeamBattleSystem::GetInstance();
        if (modes.playMode == kTeamStoryMode) {
            const int32_t stored = system.GetStoredHitPoints(hpSide);
            system.SetStoredHitPoints(hpSide, hpSide == 0 ? SaturateToInt32(int64_t{stored} + maximum)
                                                          : TruncateToInt32(static_cast<float>(maximum) *
                                                                            kTeamSideOneHpFactor));
        }
        const int32_t stored = system.GetStoredHitPoints(hpSide);
        if (stored > 0) {
            maximum = stored;
        }
    }
    int32_t current = maximum;
    if (modes.playMode == kTeamBoardMode && hpSide == 1) {
        const BattleSession* session = BattleSession::GetInstance();
        const int32_t recorded = session != nullptr ? session->GetModeRecordHitPoints() : 0;
        if (recorded > 0) {
            current = recorded;
        }
    }
    if (hpPlate) {
        hpPlate->SetHitPoints(maximum, current);
    }
}

int32_t BattleTeam::ZoneFromStamina(int32_t slot, uint32_t d) const {
    const BattleUnit* unit = GetUnit(slot);
    if (unit == nullptr) {
        LogPrint("battle", "BattleTeam: no unit in slot %d for a stamina zone", slot);
        return 0;
    }
    const int32_t q = unit->stamina.stamina / kTeamStaminaPerZone;
    const auto randomRule = [q]() -> int32_t {
        return q < 3 ? 0 : static_cast<int32_t>(NextTeamContextRandom() % 3u) + 1;
    };
    switch (tensionMode) {
    case 0:
        if (unit->stamina.restoreStamina == UnitStamina::kFull) {
            return 3;
        }
        if (q == 1 || q == 2) {
            return q - 1;
        }
        return q <= 0 ? 0 : 2;
    case 1:
        return std::min(q, 3);
    case 2:
        return static_cast<int64_t>(d % 3u) == unit->chara.battleType ? std::min(q, 3) : randomRule();
    case 3:
        return static_cast<int64_t>(slot) == static_cast<int64_t>(d % 7u) ? std::min(q, 3) : randomRule();
    default:
        return 0;
    }
}

void BattleTeam::AssignZones() {
    const BattleSession* session = BattleSession::GetInstance();
    const bool remote = IsRemoteOpponentMode();
    if (!remote && cpuProfile == nullptr) {
        return;
    }
    const uint32_t d = NextTeamContextRandom();
    const int32_t round = std::max(CurrentTeamRound(), 1);
    const BattleLayout* layout = GetBattleLayout();
    const BattleTeam* other = nullptr;
    if (BattleManager* manager = GetBattleManager()) {
        if (const auto& team = manager->GetTeam(1 - side)) {
            other = &*team;
        }
    }
    int32_t positive = 0;
    BattleUnit* strongest = nullptr;
    for (int32_t slot = 0; slot < kUnitSlots; ++slot) {
        BattleUnit* unit = units[static_cast<size_t>(slot)].get();
        if (unit == nullptr) {
            continue;
        }
        const int32_t s = unit->stamina.stamina;
        int32_t zone = -1;
        bool settled = false;
        if (remote) {
            float point[2] = {0.0f, 0.0f};
            // A round without a recorded point leaves the zone to the stamina.
            if (session != nullptr && session->GetRecordedPoint(round, slot, point) &&
                (point[0] > kTeamNoPoint || point[1] > kTeamNoPoint)) {
                zone = layout != nullptr ? layout->ZoneOfY(point[1] * kTeamScreenHeight) : 0;
                settled = zone == 0;
            }
        } else {
            zone = CpuProfileZone(cpuProfile, round, slot);
        }
        if (!settled) {
            if (zone == -1) {
                zone = ZoneFromStamina(slot, d);
            } else if (zone > 0) {
                zone = std::min({zone, s / kTeamStaminaPerZone, 3});
                if (zone == 0) {
                    zone = 1;
                }
            }
        }
        if (remote && other != nullptr && other->zoneRule != nullptr && unit->chara.specialKind >= 0 &&
            unit->chara.specialKind <= 2) {
            if (other->zoneRule->mode == 1 && zone == 0 && NextTeamContextRandom() % 2u == 0u) {
                zone = 1;
            } else if (other->zoneRule->mode == 0 && zone > 0 && NextTeamContextRandom() % 2u == 0u) {
                zone = 0;
            }
        }
        if (s < 1) {
            zone = 0;
        }
        unit->zone = zone;
        if (zone > 0) {
            ++positive;
        }
        if (strongest == nullptr || unit->stamina.restoreStamina >= strongest->stamina.restoreStamina) {
            strongest = unit;
        }
    }
    if (positive == 0 && strongest != nullptr) {
        strongest->zone = 1;
    }
}

void BattleTeam::Update() {
    if (hpPlate) {
        hpPlate->Update();
    }
    int64_t power = 0;
    bool unsettled = false;
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!IsLiving(unit.get())) {
            continue;
        }
        if ((unit->flags & BattleUnit::kFlagSettled) == 0) {
            unsettled = true;
        }
        if (unit->zone != 0 && (unit->flags & BattleUnit::kFlagFullStamina) == 0 && unit->powerDisplay) {
            power += unit->powerDisplay->target;
        }
    }
    if (power > 0) {
        power += int64_t{powerAddRound} + powerAddBattle;
    }
    if (powerCapRound >= 0) {
        power = std::min<int64_t>(power, powerCapRound);
    }
    EnergyPlate* plate = GetEnergyPlate();
    if (plate != nullptr) {
        plate->pointCap = powerCapRound;
        plate->bonusPoints = power > 0 ? SaturateToInt32(int64_t{bonusAddRound} + bonusAddBattle) : 0;
    }
    power += powerBase;
    zonePower = SaturateToInt32(power);
    if (plate != nullptr) {
        if (unsettled) {
            plate->SetPoints(zonePower, 0, 1);
        }
        plate->Update();
        zonePower = GetPower();
    }
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!unit) {
            continue;
        }
        unit->stamina.Update();
        const int32_t state = unit->actionState;
        const bool activeState = state == 2 || (state >= 6 && state <= 10);
        if (activeState && IsLiving(unit.get()) && (unit->flags & BattleUnit::kFlagZoneRose) != 0) {
            lastRaisedUnit = unit.get();
        }
    }
    if (displayB) {
        displayB->Update();
    }
}

void BattleTeam::ResetUnitMarks(bool restore) {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!IsLiving(unit.get())) {
            continue;
        }
        unit->selection = -1;
        if (restore) {
            unit->tint = unit->stamina.stamina > 0 ? 0u : BattleUnit::kExhaustedTint;
        } else {
            unit->tint &= kTeamTintTopByte;
        }
    }
}

void BattleTeam::SetExtraObjectsVisible(bool on) {
    for (const std::unique_ptr<TeamExtraObject>& extra : extraObjects) {
        if (!extra || extra->id == -1) {
            continue;
        }
        extra->shown = on ? 1 : 0;
        for (size_t effect = 0; effect < 2; ++effect) {
            if (on) {
                BattleEffect::Show(extra->handles[effect]);
            } else {
                BattleEffect::Hide(extra->handles[effect]);
            }
        }
        if (!on) {
            extra->layoutHidden = 1;
        }
    }
}

void BattleTeam::ResetAuras() {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (IsLiving(unit.get())) {
            if (CharacterModelSlot* model = GetCharacterModelSlot(unit->chara.resourceSlot)) {
                model->ResetAura();
            }
        }
    }
}

void BattleTeam::UpdateAuras() {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!IsLiving(unit.get())) {
            continue;
        }
        CharacterModelSlot* model = GetCharacterModelSlot(unit->chara.resourceSlot);
        if (model == nullptr) {
            continue;
        }
        const int32_t state = unit->chara.specialKind;
        if (state >= 0 && state <= 2 && unit->zone != 0 && unit->stamina.stamina > 0) {
            const int32_t tension = unit->stamina.tension;
            if (tension < 50) {
                model->ApplyAura(1, 1.0f);
            } else if (tension < 75) {
                model->ApplyAura(2, 1.25f);
            } else {
                model->ApplyAura(3, 1.4f);
            }
        } else {
            model->ApplyAura(0, 1.0f);
        }
    }
}

void BattleTeam::SetSpecialAuras() {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (IsLiving(unit.get())) {
            if (CharacterModelSlot* model = GetCharacterModelSlot(unit->chara.resourceSlot)) {
                model->ApplySpecialAura();
            }
        }
    }
}

void BattleTeam::AddGauge(int32_t a, int32_t b, int32_t index, int32_t c) {
    if (locked != 0) {
        return;
    }
    if (gaugeA && gaugeA->enabled != 0 && a != 0) {
        const int32_t gain = a + (index == kTeamExtraPointKind ? std::min(gaugeExtra, kTeamMaxGaugeExtra) : 0);
        gaugeA->AddPoints(gain, index);
        if (displayA) {
            displayA->ShowPoints(gain, 0, 0, c, 1);
        }
    }
    if (!gaugeB || gaugeB->enabled == 0 || b == 0) {
        return;
    }
    int32_t gain = b;
    // A full gain while the last one is still shown only adds what the display does not show yet.
    if (gain == kTeamFullGaugeGain && displayB && displayB->IsGainAnimationAlive()) {
        gain -= displayB->shownGain;
        if (gain <= 0) {
            return;
        }
    }
    if (gaugeB->level > 2) {
        return;
    }
    gaugeB->AddPoints(gain, index);
    if (displayB) {
        displayB->ShowPoints(gain, gaugeB->level, gaugeB->progress, c, 0);
    }
}

bool BattleTeam::HasPendingEvents() const {
    const TeamModes modes = CurrentTeamModes();
    if (modes.playMode == kTeamOnlineMode && modes.subMode == kTeamBattleSubMode) {
        return false;
    }
    if (modes.playMode == kTeamRecordMode) {
        const BattleSession* session = BattleSession::GetInstance();
        const BattleModeFiveRecord* record = session != nullptr ? session->GetModeFiveRecord() : nullptr;
        if (record != nullptr && record->active && (!record->hasEntry || record->entryKind != kTeamEventEntryKind)) {
            return false;
        }
    }
    return pendingCount > 0 || !pendingList.empty();
}

bool BattleTeam::HasReadyComboUnit() const {
    if (const Menu::TutorialPhaseBattleBase* tutorial = Menu::TutorialPhaseBattleBase::GetInstance()) {
        if (tutorial->blocksComboReadiness != 0) {
            return false;
        }
    }
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (IsLiving(unit.get()) && unit->chara.comboUnit && unit->chara.comboUnit->CanActivateNow()) {
            return true;
        }
    }
    return false;
}

int32_t BattleTeam::GetPower() const {
    const EnergyPlate* plate = GetEnergyPlate();
    if (plate == nullptr) {
        return SaturateToInt32(int64_t{zonePower} + tieBonus);
    }
    int64_t power = int64_t{plate->GetPoints(false)} + tieBonus;
    if (plate->pointCap >= 0) {
        power = std::min<int64_t>(power, int64_t{energyPoints.carried} + plate->pointCap);
    }
    return SaturateToInt32(power);
}

void BattleTeam::ResetRound() {
    const BattleManager* manager = GetBattleManager();
    const int32_t round = manager != nullptr ? CurrentTeamRound() : 0;
    if (hpPlate) {
        // Rounds 1-4 into their snapshot, round 0 (no battle state) into the first.
        hpPlate->RecordRound(round);
    }
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (!IsLiving(unit.get())) {
            continue;
        }
        unit->flags &= ~BattleUnit::kFlagStance;
        unit->stamina.SetPreRound();
        unit->stamina.ResetRound();
        if (unit->powerDisplay) {
            unit->powerDisplay->Clear();
        }
        unit->selection = -1;
        unit->chara.ResetRoundLayer();
        unit->notTargetable = 0;
        unit->hiddenMark = 0;
    }
    powerAddRound = 0;
    bonusAddRound = 0;
    powerCapRound = -1;
    value7Round = -1;
    value6Round = 0;
    groupBlockRound = 0;
    value4Round = 0;
    value5Round = 0;
    pendingCount = 0;
    ResetModifiers();
}

void BattleTeam::ResetModifiers() {
    for (const std::unique_ptr<BattleUnit>& unit : units) {
        if (unit) {
            unit->chara.ResetRoundMultipliers();
            unit->modifierByte = 0;
        }
    }
    if (hpPlate) {
        hpPlate->ResetDamage();
        hpPlate->attackCap = -1;
    }
    const TeamModes modes = CurrentTeamModes();
    if (modes.playMode == kTeamOnlineMode && modes.subMode == kTeamBattleSubMode) {
        TeamBattleSystem::GetInstance().ClearRoundTree();
    }
}

namespace {

std::vector<BattleUnit*> EligibleUnits(const BattleUnit* acting, bool attackersOnly) {
    std::vector<BattleUnit*> candidates;
    BattleManager* manager = GetBattleManager();
    if (acting == nullptr || manager == nullptr) {
        return candidates;
    }
    const std::shared_ptr<BattleTeam>& team = manager->GetTeam(acting->teamIndex);
    if (!team) {
        return candidates;
    }
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = team->GetLiveUnit(slot);
        if (unit != nullptr && unit->chara.specialKind <= 2 && (!attackersOnly || unit->zone > 0)) {
            candidates.push_back(unit);
        }
    }
    return candidates;
}

} // namespace

void PickUnitsInRandomOrder(const BattleUnit* acting, std::vector<BattleUnit*>* out, int32_t attackersOnly) {
    if (out == nullptr) {
        return;
    }
    out->clear();
    std::vector<BattleUnit*> candidates = EligibleUnits(acting, attackersOnly != 0);
    while (!candidates.empty()) {
        const size_t pick = NextBattleRandom() % static_cast<uint32_t>(candidates.size());
        out->push_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void PickUnitsInPermutation(const BattleUnit* acting, std::vector<BattleUnit*>* out, int64_t permutation) {
    if (out == nullptr) {
        return;
    }
    out->clear();
    std::vector<BattleUnit*> candidates = EligibleUnits(acting, false);
    int64_t count = 1;
    for (int64_t n = 2; n <= static_cast<int64_t>(candidates.size()); ++n) {
        count *= n;
    }
    // A negative number is taken into 0..c!-1 as well.
    int64_t a = ((permutation % count) + count) % count;
    for (int64_t i = static_cast<int64_t>(candidates.size()); i >= 1; --i) {
        const size_t pick = static_cast<size_t>(a % i);
        out->push_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        a /= i;
    }
}

} // namespace Vantor::Velk
