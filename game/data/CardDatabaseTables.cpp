// The look-ups of the card database tables other than cards and units.

#include "game/data/CardDatabase.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstring>

namespace Vantor::Velk {

namespace {

using CardData::Table;

// The text that stands for "no special move".
constexpr const char* kNoSpecialMove = "（必殺技なし）";
constexpr int32_t kNumberTextKind = 101;
constexpr const char kEmptyTableText[1] = {'\0'};

template <class T> T Read(const uint8_t* record, size_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

const char* ReadString(const uint8_t* record, size_t offset) {
    return Read<const char*>(record, offset);
}

bool SameTableText(const char* left, const char* right) {
    return left != nullptr && right != nullptr && std::strcmp(left, right) == 0;
}

bool Empty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

constexpr const char* kMissionWriteLogChannel = "CardData";
constexpr int32_t kMissionProfileCardCount = 8;

void StoreTableInt(uint8_t* record, size_t offset, int32_t value) {
    std::memcpy(record + offset, &value, sizeof(value));
}

} // namespace

const uint8_t* CardDatabase::Record(Table table, int32_t row) const {
    int32_t count = 0;
    const uint8_t* records = TableAt(table, &count);
    if (row < 0 || row >= count) {
        return nullptr;
    }
    return records + static_cast<int64_t>(row) * CardData::TableRecordSize(static_cast<int32_t>(table));
}

const uint8_t* CardDatabase::FindByInt(Table table, size_t field, int32_t value, bool lowBits) const {
    int32_t count = 0;
    TableAt(table, &count);
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* record = Record(table, row);
        const int32_t stored = Read<int32_t>(record, field);
        if (lowBits ? stored == (value & 0xffff) : stored == value) {
            return record;
        }
    }
    return nullptr;
}

// --- Special moves -------------------------------------------------------------------------------------

const CardData::SpecialMoveKindRecord* CardDatabase::FindSpecialMoveKind(const char* key) const {
    int32_t count = 0;
    const auto* records =
        reinterpret_cast<const CardData::SpecialMoveKindRecord*>(TableAt(Table::SpecialMoveKinds, &count));
    for (int32_t row = 0; row < count; ++row) {
        if (SameTableText(records[row].key, key)) {
            return &records[row];
        }
    }
    return count > 0 ? records : nullptr;
}

const CardData::SpecialMoveRecord* CardDatabase::FindSpecialMove(const char* characterName,
                                                                 const char* moveName) const {
    int32_t count = 0;
    const auto* records = reinterpret_cast<const CardData::SpecialMoveRecord*>(TableAt(Table::SpecialMoves, &count));
    for (int32_t row = 0; row < count; ++row) {
        if (SameTableText(records[row].characterName, characterName) && SameTableText(records[row].name, moveName)) {
            return &records[row];
        }
    }
    return count > 0 ? records : nullptr;
}

const CardData::SpecialMoveRecord* CardDatabase::FindSpecialMoveByName(const char* moveName) const {
    int32_t count = 0;
    const auto* records = reinterpret_cast<const CardData::SpecialMoveRecord*>(TableAt(Table::SpecialMoves, &count));
    if (count == 0) {
        return nullptr;
    }
    if (SameTableText(moveName, kNoSpecialMove)) {
        return records;
    }
    for (int32_t row = 0; row < count; ++row) {
        if (SameTableText(records[row].name, moveName)) {
            return &records[row];
        }
    }
    return records;
}

bool CardDatabase::HasSpecialMove(const char* characterName, const char* moveName) const {
    int32_t count = 0;
    const auto* records = reinterpret_cast<const CardData::SpecialMoveRecord*>(TableAt(Table::SpecialMoves, &count));
    for (int32_t row = 0; row < count; ++row) {
        if (SameTableText(records[row].characterName, characterName) && SameTableText(records[row].name, moveName)) {
            return true;
        }
    }
    return false;
}

// --- Abilities and units ---------------------------------------------------------------------------------

int32_t CardDatabase::GetAbilityCount() const {
    int32_t count = 0;
    TableAt(Table::Abilities, &count);
    return count;
}

const CardData::AbilityRecord* CardDatabase::FindAbilityByName(const char* name) const {
    if (Empty(name)) {
        return nullptr;
    }
    const int32_t row = FindRow(Table::Abilities, name);
    return reinterpret_cast<const CardData::AbilityRecord*>(Record(Table::Abilities, row));
}

const CardData::AbilityRecord* CardDatabase::FindAbilityByDisplayName(const char* text) const {
    if (Empty(text)) {
        return nullptr;
    }
    int32_t count = 0;
    const auto* records = reinterpret_cast<const CardData::AbilityRecord*>(TableAt(Table::Abilities, &count));
    for (int32_t row = 0; row < count; ++row) {
        if (SameTableText(records[row].displayName, text)) {
            return &records[row];
        }
    }
    return nullptr;
}

int32_t CardDatabase::GetAbilityId(const char* name) const {
    const CardData::AbilityRecord* ability = FindAbilityByName(name);
    return ability != nullptr ? ability->abilityId : 0;
}

const CardData::AbilityRecord* CardDatabase::FindAbilityById(int32_t id) const {
    if (id == 0) {
        return nullptr;
    }
    int32_t count = 0;
    const auto* records = reinterpret_cast<const CardData::AbilityRecord*>(TableAt(Table::Abilities, &count));
    for (int32_t row = 0; row < count; ++row) {
        if (records[row].abilityId == id) {
            return &records[row];
        }
    }
    return nullptr;
}

bool CardDatabase::ReplaceAbility(int32_t row, const CardData::AbilityRecord& record) {
    auto* ability = const_cast<uint8_t*>(Record(Table::Abilities, row));
    if (ability == nullptr) {
        return false;
    }
    std::memcpy(ability, &record, sizeof(record));
    return true;
}

const CardData::UnitRecord* CardDatabase::FindUnitByName(const char* name) const {
    return Empty(name) ? nullptr : GetUnit(FindUnitRow(name));
}

// --- Growth ----------------------------------------------------------------------------------------------

int32_t CardDatabase::GetGrowthCount() const {
    int32_t count = 0;
    TableAt(Table::Growth, &count);
    return count;
}

int32_t CardDatabase::GetGrowthValue(int32_t row, int32_t index) const {
    const uint8_t* record = Record(Table::Growth, row);
    return record != nullptr && index >= 0 && index <= 10 ? Read<int32_t>(record, 0x10 + 4 * static_cast<size_t>(index))
                                                          : -1;
}

const uint8_t* CardDatabase::GetGrowthStep(int32_t row, int32_t step) const {
    const uint8_t* record = Record(Table::Growth, row);
    return record != nullptr && step >= 0 && step <= 20 ? record + 0x40 + 40 * step : nullptr;
}

const CardData::CharacterLevelRecord* CardDatabase::GetCharacterLevel(int32_t row, int32_t level) const {
    return reinterpret_cast<const CardData::CharacterLevelRecord*>(GetGrowthStep(row, level));
}

const CardData::AvatarCardRecord* CardDatabase::GetAvatarCard(int32_t row) const {
    return reinterpret_cast<const CardData::AvatarCardRecord*>(Record(Table::Table11, row));
}

// --- Missions --------------------------------------------------------------------------------------------

const uint8_t* CardDatabase::FindMission(int32_t id) const {
    return id < 0 ? nullptr : FindByInt(Table::Missions, 0x00, id, false);
}

int32_t CardDatabase::GetMissionField04(int32_t id) const {
    const uint8_t* mission = FindMission(id);
    return mission != nullptr ? Read<int32_t>(mission, 0x04) : -1;
}

int32_t CardDatabase::GetMissionSeries(int32_t id) const {
    const uint8_t* mission = FindMission(id);
    return mission != nullptr ? Read<int32_t>(mission, 0x0c) : -1;
}

int32_t CardDatabase::GetMissionBattleKind(int32_t id) const {
    const uint8_t* mission = FindMission(id);
    return mission != nullptr ? Read<int32_t>(mission, 0x1c) : 0;
}

int32_t CardDatabase::GetMissionField4c(int32_t id) const {
    const uint8_t* mission = FindMission(id);
    return mission != nullptr ? Read<int32_t>(mission, 0x4c) : 0;
}

int32_t CardDatabase::GetMissionSideCue(int32_t id, int32_t side) const {
    const uint8_t* mission = FindMission(id);
    if (mission == nullptr || (side != 0 && side != 1)) {
        return 0;
    }
    return Read<int32_t>(mission, side == 0 ? 0x2c : 0x30);
}

int32_t CardDatabase::GetMissionProfileRow(int32_t id) const {
    const uint8_t* mission = FindMission(id);
    return mission != nullptr ? Read<int32_t>(mission, 0x58) : 0;
}

int32_t CardDatabase::GetMissionArrayValue(int32_t id, int32_t index) const {
    const uint8_t* mission = FindMission(id);
    // The array runs from 0x38 up to the field at 0x4c.
    return mission != nullptr && index >= 0 && index < 5 ? Read<int32_t>(mission, 0x38 + 4 * static_cast<size_t>(index))
                                                         : 0;
}

int32_t CardDatabase::GetMissionCount() const {
    int32_t count = 0;
    TableAt(Table::Missions, &count);
    return count;
}

const uint8_t* CardDatabase::GetMissionRow(int32_t row) const {
    return Record(Table::Missions, row);
}

int32_t CardDatabase::GetMissionTextCount() const {
    int32_t count = 0;
    TableAt(Table::MissionTexts, &count);
    return count;
}

int32_t CardDatabase::FindMissionTextRow(int32_t id) const {
    const int32_t count = GetMissionTextCount();
    for (int32_t row = 0; row < count; ++row) {
        if (Read<int32_t>(Record(Table::MissionTexts, row), 0x00) == id) {
            return row;
        }
    }
    return -1;
}

const uint8_t* CardDatabase::FindMissionText(int32_t id) const {
    return Record(Table::MissionTexts, FindMissionTextRow(id));
}

// --- Mission writes ----------------------------------------------------------------------------------------

bool CardDatabase::WriteMissionBattleValues(int32_t missionId, const MissionBattleValues& values) {
    auto* mission = const_cast<uint8_t*>(FindMission(missionId));
    if (mission == nullptr) {
        LogPrint(kMissionWriteLogChannel, "no mission %d: its battle values are not written", missionId);
        return false;
    }
    StoreTableInt(mission, 0x18, values.field18);
    StoreTableInt(mission, 0x1c, values.battleKind);
    for (size_t i = 0; i < values.values.size(); ++i) {
        StoreTableInt(mission, 0x2c + 4 * i, values.values[i]);
    }
    for (size_t i = 0; i < values.arrayValues.size(); ++i) {
        StoreTableInt(mission, 0x38 + 4 * i, values.arrayValues[i]);
    }
    for (size_t i = 0; i < values.rules.size(); ++i) {
        StoreTableInt(mission, 0x68 + 4 * i, values.rules[i]);
    }
    return true;
}

bool CardDatabase::SetMissionField4c(int32_t missionId, int32_t value) {
    auto* mission = const_cast<uint8_t*>(FindMission(missionId));
    if (mission == nullptr) {
        LogPrint(kMissionWriteLogChannel, "no mission %d: its stage is not written", missionId);
        return false;
    }
    StoreTableInt(mission, 0x4c, value);
    return true;
}

bool CardDatabase::SetMissionProfileCard(int32_t missionId, int32_t position, int32_t cardId) {
    const uint8_t* mission = FindMission(missionId);
    if (mission == nullptr) {
        LogPrint(kMissionWriteLogChannel, "no mission %d: its opponent card %d is not written", missionId, position);
        return false;
    }
    if (position < 0 || position >= kMissionProfileCardCount) {
        LogPrint(kMissionWriteLogChannel, "mission %d: opponent card position %d outside 0..7", missionId, position);
        return false;
    }
    const int32_t row = Read<int32_t>(mission, 0x58);
    auto* profile = const_cast<uint8_t*>(Record(Table::CpuProfiles, row));
    if (profile == nullptr) {
        LogPrint(kMissionWriteLogChannel, "mission %d names opponent profile row %d outside the table", missionId, row);
        return false;
    }
    StoreTableInt(profile, offsetof(CardData::CpuProfileRecord, cardIds) + 4 * static_cast<size_t>(position), cardId);
    return true;
}

bool CardDatabase::SetMissionTextValue(int32_t id, int32_t value) {
    auto* text = const_cast<uint8_t*>(FindMissionText(id));
    if (text == nullptr) {
        LogPrint(kMissionWriteLogChannel, "no mission text %d: its value is not written", id);
        return false;
    }
    StoreTableInt(text, 0x04, value);
    StoreTableInt(text, 0x18, -1);
    StoreTableInt(text, 0x1c, -1);
    StoreTableInt(text, 0x28, -1);
    return true;
}

bool CardDatabase::SetMissionTextNames(int32_t id, const char* side0, const char* side1) {
    auto* text = const_cast<uint8_t*>(FindMissionText(id));
    if (text == nullptr) {
        LogPrint(kMissionWriteLogChannel, "no mission text %d: its side names are not written", id);
        return false;
    }
    const char* names[2] = {side0 != nullptr ? side0 : kEmptyTableText, side1 != nullptr ? side1 : kEmptyTableText};
    std::memcpy(text + 0x08, &names[0], sizeof(names[0]));
    std::memcpy(text + 0x10, &names[1], sizeof(names[1]));
    return true;
}

// --- Level gains ------------------------------------------------------------------------------------------

int32_t CardDatabase::LevelGain(size_t base, int32_t race, int32_t row, int32_t boosted) const {
    const uint8_t* record = Record(Table::LevelGains, row);
    if (record == nullptr || race < 0 || race > 7) {
        return 0;
    }
    const int32_t gain = Read<int32_t>(record, base + 4 * static_cast<size_t>(race));
    return boosted != 0 ? static_cast<int32_t>(static_cast<float>(gain) * 1.5f) : gain;
}

int32_t CardDatabase::GetLevelBase() const {
    const uint8_t* record = Record(Table::LevelGains, 1);
    return record != nullptr ? Read<int32_t>(record, 0) : 0;
}

const char* CardDatabase::GetLevelTitle(int32_t level, int32_t race, int32_t column) const {
    const uint8_t* record = Record(Table::LevelGains, level);
    if (record == nullptr || race < 0 || race > 7 || column < 0 || column > 2) {
        return kEmptyTableText;
    }
    return ReadString(record, 0x68 + 24 * static_cast<size_t>(race) + 8 * static_cast<size_t>(column));
}

int32_t CardDatabase::GetLevelGain1(int32_t race, int32_t row, int32_t boosted) const {
    return LevelGain(0x04, race, row, boosted);
}

int32_t CardDatabase::GetLevelGain2(int32_t race, int32_t row, int32_t boosted) const {
    return LevelGain(0x24, race, row, boosted);
}

int32_t CardDatabase::GetLevelGain3(int32_t race, int32_t row, int32_t boosted) const {
    return LevelGain(0x44, race, row, boosted);
}

int32_t CardDatabase::GetTable11Count() const {
    int32_t count = 0;
    TableAt(Table::Table11, &count);
    return count;
}

uint32_t CardDatabase::GetLevelThreshold(int32_t level) const {
    const uint8_t* record = Record(Table::Table7, level);
    return record != nullptr ? Read<uint32_t>(record, 0x00) : 0;
}

// --- Texts -------------------------------------------------------------------------------------------------

const char* CardDatabase::GetText(int32_t row) const {
    const uint8_t* record = Record(Table::Texts, row);
    return record != nullptr ? ReadString(record, 0x08) : kEmptyTableText;
}

int32_t CardDatabase::FindTextIndex(const char* key) const {
    return key != nullptr ? FindRow(Table::Texts, key) : -1;
}

int32_t CardDatabase::GetTextId(const char* key) const {
    const uint8_t* record = Record(Table::Texts, FindTextIndex(key));
    return record != nullptr ? Read<int32_t>(record, 0x1c) : 0;
}

int32_t CardDatabase::FindTextRowByNumber(int32_t number) const {
    return FindTextRow(kNumberTextKind, number);
}

const char* CardDatabase::GetTextKey(int32_t row) const {
    const uint8_t* record = Record(Table::Texts, row);
    return record != nullptr ? ReadString(record, 0x00) : kEmptyTableText;
}

int32_t CardDatabase::GetTextValue(int32_t row) const {
    const uint8_t* record = Record(Table::Texts, row);
    return record != nullptr ? Read<int32_t>(record, 0x10) : 0;
}

int32_t CardDatabase::FindTextRow(int32_t kind, int32_t index) const {
    int32_t count = 0;
    TableAt(Table::Texts, &count);
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* record = Record(Table::Texts, row);
        if (Read<int32_t>(record, 0x14) == kind && Read<int32_t>(record, 0x18) == index) {
            return row;
        }
    }
    return -1;
}

int32_t CardDatabase::FindTextRowById(int32_t id) const {
    int32_t count = 0;
    TableAt(Table::Texts, &count);
    for (int32_t row = 0; row < count; ++row) {
        if (static_cast<int32_t>(Read<uint16_t>(Record(Table::Texts, row), 0x1c)) == id) {
            return row;
        }
    }
    return -1;
}

// --- Items -------------------------------------------------------------------------------------------------

int32_t CardDatabase::GetFunctionItemCount() const {
    int32_t count = 0;
    TableAt(Table::FunctionItems, &count);
    return count;
}

const uint8_t* CardDatabase::FindFunctionItem(int32_t id) const {
    return (id & 0xffff) == 0 ? nullptr : FindByInt(Table::FunctionItems, 0x00, id, true);
}

const uint8_t* CardDatabase::FindFunctionItemByName(const char* name) const {
    const int32_t count = GetFunctionItemCount();
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* record = Record(Table::FunctionItems, row);
        if (SameTableText(ReadString(record, 0x10), name)) {
            return record;
        }
    }
    return nullptr;
}

const uint8_t* CardDatabase::FindBadgeItem(int32_t id) const {
    return FindByInt(Table::BadgeItems, 0x00, id, true);
}

const uint8_t* CardDatabase::FindTable17(int32_t id) const {
    return FindByInt(Table::Table17, 0x00, id, false);
}

// --- Character exclusions and weighted values ---------------------------------------------------------------

bool CardDatabase::IsCharacterAllowed(const char* name, int32_t form, int32_t variant) const {
    int32_t count = 0;
    TableAt(Table::NameRules, &count);
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* record = Record(Table::NameRules, row);
        const int32_t ruleForm = Read<int32_t>(record, 0x08);
        const int32_t ruleVariant = Read<int32_t>(record, 0x0c);
        if (SameTableText(ReadString(record, 0x00), name) && (ruleForm == -1 || ruleForm == form) &&
            (ruleVariant == -1 || ruleVariant == variant)) {
            return false;
        }
    }
    return true;
}

float CardDatabase::DrawWeightedValue(const std::function<uint32_t()>& random, int32_t group) const {
    int32_t count = 0;
    TableAt(Table::WeightedValues, &count);
    uint64_t total = 0;
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* record = Record(Table::WeightedValues, row);
        if (Read<int32_t>(record, 0x08) == group) {
            total += static_cast<uint32_t>(Read<int32_t>(record, 0x10));
        }
    }
    if (total == 0) {
        return 0.0f;
    }
    const uint64_t drawn = random() % total;
    uint64_t sum = 0;
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* record = Record(Table::WeightedValues, row);
        if (Read<int32_t>(record, 0x08) != group) {
            continue;
        }
        sum += static_cast<uint32_t>(Read<int32_t>(record, 0x10));
        if (drawn < sum) {
            return Read<float>(record, 0x0c);
        }
    }
    return 0.0f;
}

} // namespace Vantor::Velk
