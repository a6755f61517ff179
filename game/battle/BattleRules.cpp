#include "game/battle/BattleRules.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardInfo.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/GameDataManager.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/resource/model/CharacterModelSlot.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr int32_t kCreatedMissionPlayMode = 2;
constexpr int32_t kRelayPlayMode = 4;
constexpr int32_t kHeroLaboPlayMode = 5;
constexpr int32_t kRemovedState = 16;
constexpr uint32_t kNoReviveFlag = 0x4;

int32_t RulesPlayMode(int32_t* subMode = nullptr) {
    const GameDataManager* gameData = GameDataManager::GetInstance();
    if (subMode != nullptr) {
        *subMode = gameData != nullptr ? gameData->GetSubMode() : 0;
    }
    return gameData != nullptr ? gameData->GetPlayMode() : 0;
}

int32_t RulesPeerValue() {
    const BattleContext* context = GetBattleContext();
    return context != nullptr ? context->peerBattle : 0;
}

int32_t RulesMissionId() {
    const BattleSession* session = BattleSession::GetInstance();
    return session != nullptr ? session->GetOpponentId() : -1;
}

const char* ReadText(const uint8_t* record, size_t offset) {
    const char* text = nullptr;
    std::memcpy(&text, record + offset, sizeof(text));
    return text != nullptr ? text : "";
}

int32_t ReadInt(const uint8_t* record, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

int32_t SideHitPoints(BattleManager& manager, int32_t side, int32_t* maxHp = nullptr) {
    const HpPlate& plate = manager.GetState().hpPlates[static_cast<size_t>(side)];
    if (maxHp != nullptr) {
        *maxHp = plate.maxHp;
    }
    return plate.hp;
}

// The current mission's text when the mission exists and has one.
bool ReadCurrentMissionText(MissionTextFields* text) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t missionId = RulesMissionId();
    return database != nullptr && database->FindMission(missionId) != nullptr && ReadMissionText(missionId, text);
}

// Empties the finishing record; true when the finish counts (not a peer battle, team 1 defeated), then
// with the mode set.
bool RestartFinishingRecord(BattleManager& manager, int32_t mode) {
    BattleState::FinishingRecord& record = manager.GetState().finishing;
    record.finishingGroup.clear();
    record.modifiedFinishers.clear();
    record.finalTarget = nullptr;
    if (RulesPeerValue() != 0 || SideHitPoints(manager, 1) > 0) {
        return false;
    }
    record.mode = mode;
    return true;
}

bool AnyPasses(const std::vector<BattleUnit*>& units, const MissionTextFields& text, const MissionCheckContext& context) {
    return std::any_of(units.begin(), units.end(), [&](const BattleUnit* unit) {
        return unit != nullptr && IsMissionCharacter(text, ViewMissionCharacter(*unit), 0, false, context);
    });
}

} // namespace

void NumberToDigits(int32_t value, int32_t out[5]) {
    if (value >= 100000) {
        std::fill(out, out + 5, 9);
        return;
    }
    value = std::max(value, 0);
    int32_t divisor = 10000;
    bool shown = false;
    for (int32_t cell = 0; cell < 5; ++cell) {
        const int32_t digit = value / divisor % 10;
        shown = shown || digit != 0 || cell == 4;
        out[cell] = shown ? digit : -1;
        divisor /= 10;
    }
}

bool ReadMissionText(int32_t missionId, MissionTextFields* out) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* record = database != nullptr && missionId >= 0 ? database->FindMissionText(missionId) : nullptr;
    if (record == nullptr) {
        return false;
    }
    out->conditionType = ReadInt(record, 0x04);
    out->names = {ReadText(record, 0x08), ReadText(record, 0x10)};
    out->forms = {ReadInt(record, 0x18), ReadInt(record, 0x1c)};
    out->finisherName = ReadText(record, 0x20);
    out->slotCondition = ReadInt(record, 0x28);
    return true;
}

MissionCharacterView ViewMissionCharacter(const BattleUnit& unit) {
    MissionCharacterView view;
    view.heroAvatar = unit.chara.isAvatar != 0;
    view.slotNumber = unit.chara.unitNumber % 9;
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return view;
    }
    const int32_t card = unit.cardIndex;
    view.name = database->GetCharacterName(card);
    if (const CardData::CardRecord* record = database->GetCardRecord(card)) {
        view.forms = {record->formNumber, record->formAttribute};
    }
    view.plateStyle = CardInfo(card, unit.teamIndex).GetPlateStyle() != 0;
    for (size_t i = 0; i < 2; ++i) {
        view.characterIds[i] = database->GetCharacterId(view.name.c_str(), view.forms[i]);
    }
    return view;
}

MissionCheckContext ReadMissionCheckContext() {
    MissionCheckContext context;
    context.playMode = RulesPlayMode();
    context.heroAvatarMarker = BattleGameData::Get().heroAvatarMarker;
    if (const CreationMissionWorkspace* workspace = CreationMissionWorkspace::GetInstance()) {
        context.createdCharacterIds = workspace->GetBattleSetup().avatarValues;
    }
    return context;
}

bool IsMissionCharacter(const MissionTextFields& text, const MissionCharacterView& character, int32_t which,
                        bool secondForm, const MissionCheckContext& context) {
    if (which < 0) {
        return IsMissionCharacter(text, character, 0, secondForm, context) ||
               IsMissionCharacter(text, character, 1, secondForm, context);
    }
    const size_t index = which == 0 ? 0 : 1;
    const std::string& name = text.names[index];
    const int32_t form = text.forms[index];
    const size_t formIndex = secondForm ? 1 : 0;
    const bool isMarker = !context.heroAvatarMarker.empty() && name == context.heroAvatarMarker;
    if (context.playMode == kCreatedMissionPlayMode) {
        if (isMarker) {
            return character.heroAvatar;
        }
        return character.characterIds[formIndex] == context.createdCharacterIds[index];
    }
    if (isMarker && character.heroAvatar) {
        return true;
    }
    if (form == -1 && name == character.name && character.plateStyle) {
        return false;
    }
    const int32_t h = character.forms[formIndex];
    std::string alias;
    const bool aliased = CardDatabase::IsSameCharacter(character.name.c_str(), h, name.c_str(), form, &alias);
    if (name.empty()) {
        return false;
    }
    const bool named = aliased ? (name == alias || name == character.name) : name == character.name;
    return named && (form == -1 || form == h);
}

bool BattleManager::TryTiming24Ability() {
    BattleField* field = GetField();
    if (field == nullptr) {
        return false;
    }
    const int32_t acting = field->GetActingTeam();
    TeamOrder& order = field->orders[static_cast<size_t>(acting)];
    OrderEntry copy = order.current;
    if (copy.timing24 != 1) {
        return false;
    }
    int32_t marked = 0;
    for (size_t i = static_cast<size_t>(std::max(order.orderIndex, 0)); i < order.attackOrder.size(); ++i) {
        marked += order.attackOrder[i].timing24 == 1 ? 1 : 0;
    }
    if (marked > 0 && NextBattleRandom() % static_cast<uint32_t>(marked) != 0) {
        return false;
    }
    std::vector<CardAbility*> firing;
    if (AbilityTiming::CollectFiringAbilities(&firing, Timing::kExtraOrder) <= 0) {
        return false;
    }
    copy.timing24 = 2;
    field->SetAttackerEntry(&copy);
    return true;
}

bool BattleManager::TryHalfHealthAbility() {
    BattleField* field = GetField();
    if (field == nullptr) {
        return false;
    }
    OrderEntry copy = field->orders[static_cast<size_t>(field->GetActingTeam())].current;
    if (copy.timing23 == 0) {
        return false;
    }
    const int32_t side = field->GetDefendingTeam();
    uint8_t& used = m_state.halfHealthAbilityUsed[static_cast<size_t>(side)];
    if (used != 0) {
        return false;
    }
    int32_t maxHp = 0;
    const int32_t hp = SideHitPoints(*this, side, &maxHp);
    if (maxHp <= 0 || static_cast<float>(hp) * 100.0f / static_cast<float>(maxHp) > 50.0f) {
        return false;
    }
    if (!AbilityTiming::HasHalfHealthAbility(side)) {
        return false;
    }
    used = 1;
    copy.timing23 = 0;
    field->SetAttackerEntry(&copy);
    return true;
}

void BattleManager::SetUnitCharacterState(BattleUnit* unit, int32_t state) {
    if (unit == nullptr) {
        return;
    }
    const int32_t t = unit->teamIndex;
    BattleTeam* team = unit->team;
    if (team != nullptr && team->zoneRule != nullptr) {
        const std::vector<const BattleUnit*>& entries = team->zoneRule->entries;
        if (std::find(entries.begin(), entries.end(), unit) != entries.end()) {
            const_cast<TeamZoneRule*>(team->zoneRule)->releaseEffect = 1;
            team->zoneRule = nullptr;
            if (UnitActivationRecord* combo = GetTeamComboState(); combo != nullptr && (t == 0 || t == 1)) {
                combo->sideUnit[static_cast<size_t>(t)] = nullptr;
            }
        }
    }
    if (m_state.currentTarget == unit && team != nullptr) {
        for (const std::unique_ptr<BattleUnit>& other : team->units) {
            if (other && other.get() != unit && other->chara.specialKind < 3) {
                m_state.currentTarget = other.get();
                break;
            }
        }
    }
    unit->chara.specialKind = state;
    if (state == 1) {
        unit->chara.busy = 0;
    }
    if (unit->stamina.stamina <= 0) {
        unit->stamina.stamina = std::min(unit->stamina.stamina + 1, UnitStamina::kFull);
        unit->tint = unit->stamina.stamina > 0 ? 0u : BattleUnit::kExhaustedTint;
    }
    if (state > 15) {
        if (state == kRemovedState) {
            unit->removed = 1;
        }
        if (unit->present != 0) {
            unit->actionState = 0;
            unit->framesInState = 0;
            if (unit->cardArea) {
                unit->cardArea->SetMode(0);
            }
            if (CharacterModelSlot* slot = GetCharacterModelSlot(unit->chara.resourceSlot)) {
                slot->specialRender = 0;
            }
            unit->chara.flags |= BattleChara::kInactive;
        }
        if (unit->hudHelperA) {
            unit->hudHelperA->flags |= 0x2u;
            for (uint32_t& flags : unit->hudHelperA->effectFlags) {
                flags |= 0x8u;
            }
        }
    }
    if (state == 3) {
        unit->knockedDown = 1;
    }
}

bool BattleManager::IsAnyTeamDefeated() {
    return SideHitPoints(*this, 0) <= 0 || SideHitPoints(*this, 1) <= 0;
}

bool BattleManager::IsReviveChanceAvailable() {
    BattleField* field = GetField();
    if (field == nullptr) {
        return false;
    }
    const int32_t side = field->GetDefendingTeam();
    const std::shared_ptr<BattleTeam>& team = GetTeam(side);
    if (!team) {
        return false;
    }
    const bool able = std::any_of(team->units.begin(), team->units.end(), [](const std::unique_ptr<BattleUnit>& unit) {
        return unit && unit->chara.specialKind < 3;
    });
    if (!able) {
        return false;
    }
    int32_t subMode = 0;
    const int32_t playMode = RulesPlayMode(&subMode);
    const HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
    if (GetBattleRootValues().BothPlayersHuman() || (team->flagWord & kNoReviveFlag) != 0 ||
        (playMode == kRelayPlayMode && subMode == 3) || playMode == kCreatedMissionPlayMode ||
        (playMode == kHeroLaboPlayMode && heroLabo != nullptr && heroLabo->running)) {
        return false;
    }
    const int32_t peer = RulesPeerValue();
    if (peer != 0) {
        if (peer != 1) {
            return false;
        }
        const int32_t teamOneActs = field->GetActingTeam() == 1 ? 1 : 0;
        return m_state.chanceMarks[static_cast<size_t>(side)] != 0 && teamOneActs != field->comparisonTie;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t missionId = RulesMissionId();
    const int32_t m = database != nullptr && database->FindMission(missionId) != nullptr
                          ? database->GetMissionBattleKind(missionId)
                          : 0;
    const int32_t round = m_state.round;
    if (side == 1) {
        return m == 0 && round <= 1;
    }
    if (m <= 2) {
        return round <= (m == 0 ? 2 : 1);
    }
    return m_state.chanceMarks[0] != 0;
}

void BattleManager::RecordFinishingAttack() {
    MissionTextFields text;
    if (!RestartFinishingRecord(*this, 1) || !ReadCurrentMissionText(&text)) {
        return;
    }
    BattleState::FinishingRecord& record = m_state.finishing;
    BattleField* field = GetField();
    const int32_t count = field != nullptr ? field->GetOrderCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        BattleUnit* unit = field->GetOrderedUnit(i);
        if (unit == nullptr) {
            continue;
        }
        record.finishingGroup.push_back(unit);
        if (unit->modifierByte != 0) {
            record.modifiedFinishers.push_back(unit);
        }
    }
    record.finalTarget = m_state.currentTarget;
}

void BattleManager::RecordFinishingUnits(const std::vector<BattleUnit*>& units) {
    MissionTextFields text;
    if (RestartFinishingRecord(*this, 0) && ReadCurrentMissionText(&text)) {
        m_state.abilityVictims = units;
    }
}

bool BattleManager::IsMissionConditionMet() {
    MissionTextFields text;
    if (RulesPeerValue() != 0 || !ReadCurrentMissionText(&text) || SideHitPoints(*this, 1) > 0) {
        return false;
    }
    const BattleState::FinishingRecord& record = m_state.finishing;
    const MissionCheckContext context = ReadMissionCheckContext();
    if (!text.finisherName.empty()) {
        if (record.mode != 1) {
            return false;
        }
        const bool finisher = std::any_of(record.modifiedFinishers.begin(), record.modifiedFinishers.end(),
                                          [&](const BattleUnit* unit) {
                                              if (unit == nullptr) {
                                                  return false;
                                              }
                                              const MissionCharacterView view = ViewMissionCharacter(*unit);
                                              return view.name == text.finisherName &&
                                                     IsMissionCharacter(text, view, 0, false, context);
                                          });
        if (!finisher) {
            return false;
        }
    }
    if (text.slotCondition != -1) {
        if (record.mode == 1) {
            // Without a final target the slot cannot match.
            if (record.finalTarget == nullptr ||
                ViewMissionCharacter(*record.finalTarget).slotNumber != text.slotCondition) {
                return false;
            }
        } else if (record.mode == 0) {
            const bool selected = std::any_of(m_state.selectedUnits.begin(), m_state.selectedUnits.end(),
                                              [&](const BattleUnit* unit) {
                                                  return unit != nullptr && unit->chara.unitNumber % 9 == text.slotCondition;
                                              });
            if (!selected) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (text.conditionType == 1) {
        return AnyPasses(record.mode == 1 ? record.finishingGroup : m_state.abilityVictims, text, context);
    }
    if (text.conditionType != 2) {
        return false;
    }
    const std::shared_ptr<BattleTeam>& team = GetTeam(0);
    for (int32_t which = 0; which < 2; ++which) {
        if (text.names[static_cast<size_t>(which)].empty()) {
            continue;
        }
        bool matched = false;
        if (team) {
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (unit && unit->present != 0 &&
                    IsMissionCharacter(text, ViewMissionCharacter(*unit), which, true, context)) {
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::Velk
