// The battle of a user-made mission: the workspace's writes into the card database's reserved records,
// the battle's side tables and the game system (ApplyMission, BuildBattleSetup, PlayPublished).

#include "game/data/CreationMissionWorkspace.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "game/battle/load/BattleSideTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardRules.h"
#include "game/data/EditMissionTables.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/menu/character/CharaNameTable.h"
#include "game/menu/missionedit/CreationMissionInfo.h"
#include "game/resource/GlobalRandom.h"
#include "game/spine/GameSystem.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kMissionPlayLogChannel = "MissionEdit";
constexpr int32_t kMissionPlayCpuPositions = 8;
constexpr int32_t kMissionPlayLastCpuPosition = 7;
constexpr int32_t kMissionPlayDeckCards = 7;
constexpr int32_t kMissionPlayDifficultyCount = 6;
constexpr int32_t kMissionPlayCollectibleCount = 7;
// What an edited card's texts point at when no reference supplies them.
constexpr char kMissionPlayEmptyText[1] = {'\0'};

// Per difficulty: the battle kind and the values of mission 9000's fields 0x2c, 0x30, 0x34 and entries
// 0 and 1 of its array at 0x38.
struct MissionPlayDifficultyValues {
    int32_t battleKind;
    int32_t values[5];
};
constexpr MissionPlayDifficultyValues kMissionPlayDifficulties[kMissionPlayDifficultyCount] = {
    {0, {67, 68, 73, 95, 181}}, {1, {67, 68, 73, 180, 181}}, {2, {78, 70, 73, 179, 182}},
    {3, {79, 73, 73, 96, 94}},  {4, {69, 85, 73, 96, 94}},   {9, {69, 85, 73, 96, 94}},
};

// The card record fields an edited card takes from the card record its text reference names, by text
// entry (the ability names 11-13 and the unit members 15-22 are handled apart).
struct MissionPlayTextField {
    int32_t entry;
    size_t offset;
};
constexpr MissionPlayTextField kMissionPlayTextFields[] = {
    {0, 0x00},  {2, 0x18},  {3, 0x20},  {4, 0x28},   {5, 0x40},   {6, 0x50},   {7, 0x58},
    {8, 0x60},  {9, 0x88},  {10, 0x98}, {14, 0xd8},  {23, 0x130}, {24, 0x138}, {25, 0x148},
};
constexpr int32_t kMissionPlayRarityEntry = 1;
constexpr size_t kMissionPlayRarityBytes = 6;
constexpr int32_t kMissionPlayAbilityEntry = 11;
constexpr int32_t kMissionPlayAbilityCount = 3;
constexpr int32_t kMissionPlayAbilityBase = 30000;
constexpr int32_t kMissionPlayMemberNameEntry = 15;
constexpr int32_t kMissionPlayMemberTextEntry = 19;
constexpr int32_t kMissionPlayMemberCount = 4;
constexpr int32_t kMissionPlayMemberById = -2;

const char* MissionPlayReadText(const CardData::CardRecord& record, size_t offset) {
    const char* text = nullptr;
    std::memcpy(&text, reinterpret_cast<const uint8_t*>(&record) + offset, sizeof(text));
    return text;
}

void MissionPlayWriteText(CardData::CardRecord& record, size_t offset, const char* text) {
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offset, &text, sizeof(text));
}

// The card record a text reference names, or null for a negative or out-of-range reference. Only the
// card code of a record not marked valid holds a text address; its other text fields are not read.
const CardData::CardRecord* MissionPlayReference(const CardDatabase& database, int32_t reference, size_t offset) {
    const CardData::CardRecord* record = database.GetCardRecord(reference);
    if (record == nullptr || (offset != 0 && record->valid == 0)) {
        return nullptr;
    }
    return record;
}

void MissionPlayTakeText(const CardDatabase& database, CardData::CardRecord& card, int32_t reference, size_t offset) {
    if (const CardData::CardRecord* source = MissionPlayReference(database, reference, offset)) {
        MissionPlayWriteText(card, offset, MissionPlayReadText(*source, offset));
    }
}

// An edited card for the battle: the slot's stored card record with every text replaced. Stored text
// fields came from a save file or the server and are never read: a text that no reference supplies is
// the empty text.
CardData::CardRecord ComposeEditedCard(const CardDatabase& database, const CreationMissionData& mission, int32_t slot) {
    CardData::CardRecord card;
    uint8_t stored[CreationMissionData::kCustomCardDataSize];
    mission.GetCustomCardData(slot, stored);
    static_assert(sizeof(stored) == sizeof(card));
    std::memcpy(static_cast<void*>(&card), stored, sizeof(card));
    for (uint16_t offset : CardData::TableStringFields(static_cast<int32_t>(CardData::Table::Cards))) {
        MissionPlayWriteText(card, offset, kMissionPlayEmptyText);
    }
    const CreationMissionData::CustomCardTexts references = mission.GetCustomCardTexts(slot);

    for (const MissionPlayTextField& field : kMissionPlayTextFields) {
        MissionPlayTakeText(database, card, references[static_cast<size_t>(field.entry)], field.offset);
    }
    if (const CardData::CardRecord* source =
            database.GetCardRecord(references[static_cast<size_t>(kMissionPlayRarityEntry)])) {
        std::memcpy(card.rarity, source->rarity, kMissionPlayRarityBytes);
    }
    for (int32_t k = 0; k < kMissionPlayAbilityCount; ++k) {
        int32_t record = references[static_cast<size_t>(kMissionPlayAbilityEntry + k)];
        int32_t ability = k;
        if (record >= kMissionPlayAbilityBase) {
            ability = (record - kMissionPlayAbilityBase) / kMissionPlayAbilityBase;
            record = (record - kMissionPlayAbilityBase) % kMissionPlayAbilityBase;
            if (ability >= kMissionPlayAbilityCount) {
                LogPrint(kMissionPlayLogChannel, "slot %d: ability reference %d names ability %d; the name stays",
                         slot, references[static_cast<size_t>(kMissionPlayAbilityEntry + k)], ability);
                continue;
            }
        }
        const size_t source = offsetof(CardData::CardRecord, abilityNames) + 8 * static_cast<size_t>(ability);
        if (const CardData::CardRecord* from = MissionPlayReference(database, record, source)) {
            MissionPlayWriteText(card, offsetof(CardData::CardRecord, abilityNames) + 8 * static_cast<size_t>(k),
                                 MissionPlayReadText(*from, source));
        }
    }
    for (int32_t m = 0; m < kMissionPlayMemberCount; ++m) {
        const int32_t nameReference = references[static_cast<size_t>(kMissionPlayMemberNameEntry + m)];
        const int32_t textReference = references[static_cast<size_t>(kMissionPlayMemberTextEntry + m)];
        const size_t nameAt = offsetof(CardData::CardRecord, unitMemberNames) + 8 * static_cast<size_t>(m);
        const size_t textAt = offsetof(CardData::CardRecord, unitMemberTexts) + 8 * static_cast<size_t>(m);
        if (textReference != kMissionPlayMemberById) {
            MissionPlayTakeText(database, card, nameReference, nameAt);
            MissionPlayTakeText(database, card, textReference, textAt);
            continue;
        }
        // The name reference is a character id: its representative card names the member.
        const CharaNameEntry* entry = FindCharaNameEntry(nameReference);
        const CardData::CardRecord* member =
            entry != nullptr ? MissionPlayReference(database, entry->cardIndex, nameAt) : nullptr;
        if (member == nullptr) {
            continue;
        }
        MissionPlayWriteText(card, nameAt, member->characterName);
        MissionPlayWriteText(card, textAt, database.GetMemberText(member->characterName, member->formNumber));
    }
    return card;
}

// Whether a card slot holds a card for the battle: a valid card with an id, or an edited card whether
// marked valid or not.
bool MissionPlaySlotHoldsCard(const CardDatabase& database, int32_t cardIndex) {
    const CardData::CardRecord* record = database.GetCardRecord(cardIndex);
    if (record == nullptr) {
        return false;
    }
    return database.GetCardId(cardIndex) != -1 || CardDatabase::IsPlayerMadeCardId(record->id);
}

// The index of the first record with the id, marked valid or not (a placeholder takes the valid flag of
// the edited card copied over it); -1 when none.
int32_t MissionPlayFindRecord(const CardDatabase& database, int32_t cardId) {
    const int32_t count = database.GetCardCount();
    for (int32_t index = 0; index < count; ++index) {
        if (database.GetCardRecord(index)->id == cardId) {
            return index;
        }
    }
    return -1;
}

int32_t MissionPlayBgmCategory(int32_t categoryId) {
    if (categoryId == 0) {
        return 1;
    }
    return categoryId == 1 ? 0 : categoryId;
}

} // namespace

void CreationMissionWorkspace::PlayPublished(const CreationMissionInfo& record) {
    m_currentPublished = std::make_shared<CreationMissionInfo>(record);
    ApplyMission(*m_currentPublished);
}

void CreationMissionWorkspace::FillSideName(int32_t side, int32_t cardIndex) {
    char* buffer = m_sideNames[side];
    buffer[0] = '\0';
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr || database->GetCardRecord(cardIndex) == nullptr) {
        return;
    }
    const std::string name = database->IsAvatarRaceCard(cardIndex) ? CardRules::Get().playerAvatarLabel
                                                                      : database->GetCharacterName(cardIndex);
    size_t length = std::min(name.size(), kSideNameSize - 1);
    // Never cut a UTF-8 character in two.
    while (length > 0 && length < name.size() && (static_cast<uint8_t>(name[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

void CreationMissionWorkspace::ApplyMission(const CreationMissionData& mission) {
    // The whole record: a unit name that fills its 60 bytes reaches the battle whole.
    m_working = mission;
    BattleSideTables* tables = BattleSideTables::GetInstance();
    if (tables != nullptr) {
        BattleSideTables::Side& side = tables->sides[1];
        side.slotMap.fill(-1);
        for (auto& accessories : side.accessoryIds) {
            accessories.fill(-1);
        }
        tables->ClearUnitNames(0);
        tables->ClearUnitNames(1);
    }

    CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        LogPrint(kMissionPlayLogChannel, "no card database: the mission's battle records are not written");
    } else {
        std::vector<int32_t> slots;
        for (int32_t slot = 0; slot < CreationMissionData::kSlotCount; ++slot) {
            if (MissionPlaySlotHoldsCard(*database, m_working.GetCardIdx(slot))) {
                slots.push_back(slot);
            }
        }
        bool profileWritable = true;
        for (int32_t position = 0; position < kMissionPlayCpuPositions; ++position) {
            int32_t cardId = -1;
            const int32_t slot = position < static_cast<int32_t>(slots.size()) ? slots[static_cast<size_t>(position)] : -1;
            if (position != kMissionPlayLastCpuPosition && slot >= 0) {
                cardId = database->GetCardRecord(m_working.GetCardIdx(slot))->id;
                if (CardDatabase::IsPlayerMadeCardId(cardId)) {
                    const int32_t placeholderId = kPlaceholderCardId + slot;
                    const int32_t placeholder = MissionPlayFindRecord(*database, placeholderId);
                    if (placeholder < 0) {
                        LogPrint(kMissionPlayLogChannel, "no placeholder card %d: slot %d is left out of the battle",
                                 placeholderId, slot);
                        cardId = -1;
                    } else {
                        database->ReplaceCard(placeholder, ComposeEditedCard(*database, m_working, slot));
                        cardId = placeholderId;
                    }
                }
                if (cardId != -1 && tables != nullptr) {
                    BattleSideTables::Side& side = tables->sides[1];
                    side.slotMap[static_cast<size_t>(slot)] = position;
                    for (int32_t n = 0; n < CreationMissionData::kAccessoryCount; ++n) {
                        side.accessoryIds[static_cast<size_t>(slot)][static_cast<size_t>(n)] =
                            m_working.GetAccessoryId(slot, n);
                    }
                    side.unitNames[static_cast<size_t>(slot)] = m_working.GetUnitName(slot);
                }
            }
            if (profileWritable) {
                profileWritable = database->SetMissionProfileCard(kBattleMissionId, position, cardId);
            }
        }

        int32_t difficulty = m_working.GetDifficulty();
        if (difficulty >= kMissionPlayDifficultyCount) {
            LogPrint(kMissionPlayLogChannel, "difficulty %d outside 0..5 is played as 0", difficulty);
            difficulty = 0;
        }
        const MissionPlayDifficultyValues& row = kMissionPlayDifficulties[difficulty];
        MissionBattleValues values;
        values.field18 = difficulty + 1;
        values.battleKind = row.battleKind;
        values.values = {row.values[0], row.values[1], row.values[2]};
        values.arrayValues = {row.values[3], row.values[4]};
        values.rules = {static_cast<int8_t>(m_working.GetUltraClearId()), m_working.GetUltraClearParam()};
        database->WriteMissionBattleValues(kBattleMissionId, values);

        if (database->SetMissionTextValue(kBattleMissionId, m_working.GetLegendClearId())) {
            for (int32_t side = 0; side < 2; ++side) {
                FillSideName(side, static_cast<int16_t>(m_working.GetLegendClearCharCardIdx(side)));
            }
            database->SetMissionTextNames(kBattleMissionId, m_sideNames[0], m_sideNames[1]);
        }
    }

    m_roundCount = m_working.GetRound();
    m_collectibleRule = static_cast<int8_t>(m_working.GetBattleSystem());
}

void CreationMissionWorkspace::BuildBattleSetup() {
    EditMissionTables* tables = EditMissionTables::GetInstance();
    const bool tookCI = tables != nullptr && !tables->IsCILoaded();
    const bool tookBgm = tables != nullptr && !tables->IsBgmLoaded();
    if (tookCI) {
        tables->AcquireCI();
    }
    if (tookBgm) {
        tables->AcquireBgm();
    }

    CreationBattleSetup setup;
    GameSystem* system = GameSystem::GetInstance();
    const CardDatabase* database = CardDatabase::GetInstance();
    if (system != nullptr) {
        system->ClearBattleDeck();
        if (database != nullptr && database->FindMission(kBattleMissionId) != nullptr) {
            const CardData::CpuProfileRecord* profile =
                database->GetCpuProfile(database->GetMissionProfileRow(kBattleMissionId));
            for (int32_t position = 0; position < kMissionPlayDeckCards; ++position) {
                const int32_t index = database->FindIndexById(profile->cardIds[position]);
                if (index >= 0 && !system->AppendBattleDeck(index)) {
                    break;
                }
            }
        } else {
            LogPrint(kMissionPlayLogChannel, "no mission %d: the opponent's deck stays empty", kBattleMissionId);
        }
    }

    const EditMissionCITable* ciTable = EditMissionTables::GetCITable();
    for (int32_t slot = 0; slot < CreationMissionData::kSlotCount; ++slot) {
        if (ciTable == nullptr || database == nullptr ||
            !MissionPlaySlotHoldsCard(*database, m_working.GetCardIdx(slot))) {
            continue;
        }
        for (const auto& row : ciTable->Rows()) {
            if (row->typeId == m_working.GetCiType(slot) && row->level == m_working.GetCiLevel(slot)) {
                CreationBattleSetup::SlotValues& values = setup.slots[static_cast<size_t>(slot)];
                values.attackMin = row->attackMin;
                values.attackMax = row->attackMax;
                values.attackPerfect = row->attackPerfect;
                values.deffenceMin = row->deffenceMin;
                values.deffenceMax = row->deffenceMax;
                values.deffencePerfect = row->deffencePerfect;
                break;
            }
        }
    }
    if (const EditMissionBgmRow* row = EditMissionTables::FindBgm(m_working.GetBgmStrategy())) {
        setup.firstBgmId = row->bgmId;
        setup.firstBgmCategory = MissionPlayBgmCategory(row->categoryId);
    }
    if (const EditMissionBgmRow* row = EditMissionTables::FindBgm(m_working.GetBgmBattle())) {
        setup.secondBgmId = row->bgmId;
        setup.secondBgmCategory = MissionPlayBgmCategory(row->categoryId);
        setup.secondBgmIdAgain = row->bgmId;
    }
    setup.bgmLock = m_working.GetBgmLock();
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t cardIndex = static_cast<int16_t>(m_working.GetLegendClearCharCardIdx(side));
        if (database != nullptr && cardIndex >= 0 && cardIndex < database->GetCardCount()) {
            const std::string name = database->GetCharacterName(cardIndex);
            setup.avatarValues[static_cast<size_t>(side)] =
                database->GetCharacterId(name.c_str(), database->GetFormNumber(cardIndex));
        }
    }
    m_setup = setup;

    if (system != nullptr) {
        // The mission and its stage (0x4c): the selected record's value and the stage the battle loads.
        system->SelectDataRecord(kBattleMissionId);
        if (database != nullptr) {
            system->stageId = database->GetMissionField4c(kBattleMissionId);
        }
        ApplyCollectibleRule();
    } else {
        LogPrint(kMissionPlayLogChannel, "no game system: the battle's deck, mission and collectible rule are not set");
    }

    if (tookCI) {
        tables->ReleaseCI();
    }
    if (tookBgm) {
        tables->ReleaseBgm();
    }
}

void CreationMissionWorkspace::ApplyCollectibleRule() const {
    StarorbState& rule = GameSystem::GetInstance()->starorb;
    if (m_collectibleRule <= 0) {
        rule.SetKind(0);
        return;
    }
    if (m_collectibleRule == 2 || m_collectibleRule == 3) {
        rule.SetKind(m_collectibleRule);
        return;
    }
    if (m_collectibleRule != 1) {
        return;
    }
    // One collectible the current avatar does not own yet (any of the seven without a player session);
    // when every one is owned, any of the seven.
    std::vector<int32_t> candidates;
    const bool session = PlayerSession::GetInstance() != nullptr;
    for (int32_t k = 0; k < kMissionPlayCollectibleCount; ++k) {
        if (!session || !PlayerRecord::TestSlotFlag(k)) {
            candidates.push_back(k);
        }
    }
    RandomGenerator* random = *GetGlobalRandom();
    const uint32_t draw = random != nullptr ? random->NextUInt() : 0;
    const int32_t pick = candidates.empty()
                             ? static_cast<int32_t>(draw % kMissionPlayCollectibleCount)
                             : candidates[draw % static_cast<uint32_t>(candidates.size())];
    rule.SetKind(1);
    rule.Offer(pick);
}

} // namespace Vantor::Velk
