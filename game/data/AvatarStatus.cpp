#include "game/data/AvatarStatus.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardRules.h"
#include "game/data/CharacterProgress.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/resource/GameData.h"

#include <algorithm>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr int32_t kBaseIds[8][3] = {{11, 1, 21},     {41, 31, 51},    {71, 61, 81},    {101, 91, 111},
                                    {131, 121, 141}, {153, 147, 159}, {171, 165, 177}, {189, 183, 195}};
constexpr int32_t kStageOffsets[5] = {0, 200, 60000, 61000, 62000};
constexpr const char* kColumnLetters[3] = {"E", "H", "B"};
constexpr const char* kTitleSection = "AvatarTitles";
constexpr const char* kUnknownCharacterName = "ILLEGAL NAME";

constexpr std::array<int32_t, 5> kClassLinkThresholds = {1, 25, 55, 75, 99};
constexpr std::array<std::array<int32_t, 5>, 3> kStageThresholds = {{{15, 35, 46, 66, 99},
                                                                      {1, 30, 42, 62, 99},
                                                                      {20, 40, 50, 70, 99}}};
constexpr std::array<int32_t, 5> kTopStageThresholds = {1, 30, 42, 62, 99};

// Slot word bits.
constexpr uint32_t kLevelShift = 6;
constexpr uint32_t kLevelMask = 0x7F;
constexpr uint32_t kRaceShift = 2;
constexpr uint32_t kRaceMask = 0xF;
constexpr uint32_t kKindShift = 13;
constexpr uint32_t kKindMask = 0x7;
constexpr uint32_t kTopStageBit = 1u << 15;
constexpr int32_t kStatLimit = 9999;
constexpr int32_t kLastCharacterLevel = 20;
// Name-to-text kinds of the collection techniques: numbered entries and the six collection marks.
constexpr int32_t kNumberTextKind = 101;
constexpr int32_t kCollectionTextKind = 102;
// Numbered entries looked at per rebuild at most (the count is stored data).
constexpr int32_t kTextRowScanLimit = 4096;
constexpr const char* kMenuMark = "（メニュー）";
constexpr const char* kVariantMark = "①";

std::string Title(const std::string& key) {
    const char* text = GameData::Get().FindText(kTitleSection, key);
    return text != nullptr ? text : "";
}

uint32_t SlotField(const uint8_t* progress, size_t n) {
    return progress != nullptr ? PlayerRecord::ReadSlotField32(progress, n) : 0;
}

// The stage offset of a kind; false outside 0..4.
bool StageOffset(int32_t stage, int32_t* offset) {
    if (stage < 0 || stage >= CharacterCode::kStageCount) {
        return false;
    }
    *offset = kStageOffsets[stage];
    return true;
}

// A card id plus the stage offset; -1 for an invalid stage or id.
int32_t StagedCardId(int32_t cardId, int32_t stage) {
    int32_t offset = 0;
    return cardId >= 0 && StageOffset(stage, &offset) ? cardId + offset : -1;
}

// Whether the player's character levels meet the four requirements of an avatar card row.
bool RequirementsMet(const CardData::AvatarCardRecord& card) {
    for (size_t i = 0; i < 4; ++i) {
        if (card.characters[i] != -1 && CharacterProgress::GetLevel(card.characters[i]) < card.levels[i]) {
            return false;
        }
    }
    return true;
}

const char* TextOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The character name key of a card row, or "ILLEGAL NAME" for an unknown row.
std::string NameKeyOf(const CardDatabase* database, int32_t cardRow) {
    const CardData::CardRecord* card = database != nullptr ? database->GetCardRecord(cardRow) : nullptr;
    return card != nullptr ? TextOrEmpty(card->specialMoveName) : kUnknownCharacterName;
}

} // namespace

// --- CharacterCode ------------------------------------------------------------------------------------

int32_t CharacterCode::RaceIndex(const std::string& code) {
    if (code.size() < 3) {
        return -1;
    }
    const CardRules& rules = CardRules::Get();
    for (int32_t race = 0; race < kRaceCount; ++race) {
        const std::string& letter = rules.modelRaceLetters[static_cast<size_t>(race)];
        if (letter.size() == 1 && letter[0] == code[1]) {
            return race;
        }
    }
    return -1;
}

int32_t CharacterCode::KindIndex(const std::string& code) {
    if (code.size() < 3) {
        return -1;
    }
    for (int32_t column = 0; column < kColumnCount; ++column) {
        if (code[2] == kColumnLetters[column][0]) {
            return column;
        }
    }
    return -1;
}

int32_t CharacterCode::ModelIdOf(int32_t race, int32_t column, int32_t stage) {
    if (race < 0 || race >= kRaceCount || column < 0 || column >= kColumnCount || stage < 0 || stage >= kStageCount) {
        return -1;
    }
    return kBaseIds[race][column] + kStageOffsets[stage];
}

int32_t CharacterCode::ModelId(const std::string& code, int32_t stage) {
    return ModelIdOf(RaceIndex(code), KindIndex(code), stage);
}

int32_t CharacterCode::TextValue(const std::string& key) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->GetTextValue(database->FindTextIndex(key.c_str())) : 0;
}

// --- AvatarStatus -------------------------------------------------------------------------------------

AvatarStatus::AvatarStatus() {
    for (int32_t column = 0; column < 3; ++column) {
        records[static_cast<size_t>(column)].column = column;
    }
    InstanceSlot<AvatarStatus>::SetInstance(this);
    Release();
}

AvatarStatus::~AvatarStatus() {
    InstanceSlot<AvatarStatus>::ClearInstance(this);
}

AvatarStatus* AvatarStatus::GetInstance() {
    return InstanceSlot<AvatarStatus>::GetInstance();
}

std::string AvatarStatus::ClassLinkTitle(int32_t tier) {
    return Title("ClassLink." + std::to_string(tier));
}

std::string AvatarStatus::TransformationTitle(int32_t race, int32_t step) {
    return Title("Transformation." + std::to_string(race) + "." + std::to_string(step));
}

std::string AvatarStatus::StageTitle(int32_t race, int32_t column, int32_t tier) {
    return Title("Stage." + std::to_string(race) + "." + std::to_string(column) + "." + std::to_string(tier));
}

std::string AvatarStatus::TopStageTitle(int32_t race, int32_t tier) {
    return Title("TopStage." + std::to_string(race) + "." + std::to_string(tier));
}

int32_t AvatarStatus::TierOf(const std::array<int32_t, 5>& thresholds, int32_t value) {
    int32_t tier = 0;
    for (int32_t i = 0; i < 5; ++i) {
        if (thresholds[static_cast<size_t>(i)] <= value) {
            tier = i + 1;
        }
    }
    return tier;
}

void AvatarStatus::Release() {
    sheets = {};
    for (NameRecord& record : records) {
        record.techniqueCount = 0;
        for (Technique& technique : record.techniques) {
            technique = {};
        }
        record.texts = {};
        record.modelId = -1;
        record.secondModelId = -1;
        record.cardRow = -1;
    }
    level = 0;
    race = -1;
    kind = -1;
    statTotal = 0;
    built = false;
}

void AvatarStatus::AddTechnique(NameRecord& record, const std::string& key) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t row = database != nullptr ? database->FindTextIndex(key.c_str()) : -1;
    if (row < 0 || record.techniqueCount >= kMaxTechniques) {
        return;
    }
    Technique& technique = record.techniques[static_cast<size_t>(record.techniqueCount++)];
    technique.key = key;
    technique.text = database->GetText(row);
    technique.value = static_cast<uint16_t>(database->GetTextValue(row));
}

void AvatarStatus::AddTechniqueToAll(const std::string& key) {
    for (NameRecord& record : records) {
        AddTechnique(record, key);
    }
}

void AvatarStatus::SetUpRecord(int32_t raceIndex, int32_t kindIndex, int32_t column, bool useTable) {
    NameRecord& record = records[static_cast<size_t>(column)];
    const CardDatabase* database = CardDatabase::GetInstance();
    bool found = false;
    if (useTable && database != nullptr) {
        // From the last row up: the first row whose requirements are met is the current card; the
        // lowest failing row passed above it is the next one the player can reach.
        int32_t next = -1;
        for (int32_t row = database->GetTable11Count() - 1; row >= 0 && !found; --row) {
            const CardData::AvatarCardRecord* card = database->GetAvatarCard(row);
            if (card == nullptr || card->race != raceIndex || card->kind != kindIndex) {
                continue;
            }
            if (RequirementsMet(*card)) {
                record.modelId = StagedCardId(card->cardId, kindIndex);
                record.secondModelId = StagedCardId(next >= 0 ? next : card->cardId, kindIndex);
                found = true;
            } else {
                next = card->cardId;
            }
        }
    }
    if (!found) {
        record.modelId = CharacterCode::ModelIdOf(raceIndex, column, kindIndex);
        record.secondModelId = record.modelId;
    }
    record.cardRow = database != nullptr && record.modelId >= 0 ? database->FindIndexById(record.modelId) : -1;
}

void AvatarStatus::AddLevelStats(int32_t characterRow, int32_t characterLevel) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const CardData::CharacterLevelRecord* row =
        database != nullptr ? database->GetCharacterLevel(characterRow, characterLevel) : nullptr;
    if (row == nullptr) {
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        sheets[0].totals[i] += row->increments[i];
        const char* key = TextOrEmpty(row->techniques[i]);
        if (key[0] != '\0') {
            AddTechnique(records[i], key);
        }
    }
}

void AvatarStatus::Rebuild() {
    Release();
    built = true;
    const CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (PlayerSession::GetInstance() == nullptr || license == nullptr || progress == nullptr) {
        // Each column shows its default character: race 0, stage 0.
        for (int32_t column = 0; column < 3; ++column) {
            NameRecord& record = records[static_cast<size_t>(column)];
            SetUpRecord(0, 0, column, false);
            const CardData::CardRecord* card = database != nullptr ? database->GetCardRecord(record.cardRow) : nullptr;
            for (size_t text = 0; text < 3; ++text) {
                record.texts[text] = card != nullptr ? TextOrEmpty(card->abilityNames[text]) : kUnknownCharacterName;
            }
            AddTechnique(record, NameKeyOf(database, record.cardRow));
        }
        SelectColumn(0, 0);
        return;
    }
    const uint32_t word = PlayerRecord::GetSlotWord(license, PlayerRecord::CurrentSlot());
    race = static_cast<int32_t>(word >> kRaceShift & kRaceMask);
    kind = static_cast<int32_t>(word >> kKindShift & kKindMask);
    RebuildFromSlot();
    AddCollectionTechniques(progress);
    // Sheet selection.
    const int32_t column = static_cast<int32_t>(word & 3);
    const int32_t technique = column < 3 ? PlayerRecord::GetColumn(progress, column) : 0;
    SelectColumn(column, technique);
    statTotal = sheets[0].totals[0] + sheets[0].totals[1] + sheets[0].totals[2];
}

void AvatarStatus::RebuildFromSlot() {
    const CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (PlayerSession::GetInstance() == nullptr || license == nullptr || progress == nullptr) {
        return;
    }
    const uint32_t word = PlayerRecord::GetSlotWord(license, PlayerRecord::CurrentSlot());
    race = static_cast<int32_t>(word >> kRaceShift & kRaceMask);
    kind = static_cast<int32_t>(word >> kKindShift & kKindMask);
    sheets[0].totals = {};
    for (int32_t column = 0; column < 3; ++column) {
        NameRecord& record = records[static_cast<size_t>(column)];
        record.techniqueCount = 0;
        SetUpRecord(race, kind, column, true);
        AddTechnique(record, NameKeyOf(database, record.cardRow));
    }
    level = static_cast<int32_t>(word >> kLevelShift & kLevelMask);
    const int32_t shown = std::max<int32_t>(level, static_cast<int32_t>(SlotField(progress, 5)));
    for (NameRecord& record : records) {
        record.texts = {};
    }
    sheets[0].race = race;
    sheets[0].kind = kind;
    for (size_t i = 0; i < 3; ++i) {
        sheets[0].totals[i] = static_cast<int32_t>(SlotField(progress, 17 + i));
    }
    ApplyTitles(race, kind, shown);
    // Level stats: every level each character has reached adds its increments and techniques.
    const int32_t characters = database != nullptr ? database->GetGrowthCount() : 0;
    std::vector<int32_t> characterLevels(static_cast<size_t>(characters));
    for (int32_t row = 0; row < characters; ++row) {
        characterLevels[static_cast<size_t>(row)] = CharacterProgress::GetLevel(row);
    }
    for (int32_t j = 1; j <= kLastCharacterLevel; ++j) {
        for (int32_t row = 0; row < characters; ++row) {
            if (characterLevels[static_cast<size_t>(row)] >= j) {
                AddLevelStats(row, j);
            }
        }
    }
}

void AvatarStatus::AddCollectionTechniques(const uint8_t* progress) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return;
    }
    // Number entries 0 up to the stored count (stored data: looked at up to a limit); a missing
    // entry adds the table's default key, which adds nothing.
    const uint32_t numbers = std::min<uint32_t>(SlotField(progress, 6), kTextRowScanLimit);
    for (uint32_t i = 0; i < numbers; ++i) {
        AddTechniqueToAll(database->GetTextKey(database->FindTextRow(kNumberTextKind, static_cast<int32_t>(i))));
    }
    for (int32_t i = 0; i < 6; ++i) {
        if (SlotField(progress, 11 + static_cast<size_t>(i)) != 0) {
            AddTechniqueToAll(database->GetTextKey(database->FindTextRow(kCollectionTextKind, i)));
        }
    }
}

void AvatarStatus::ApplyLevelUp(int32_t characterRow, int32_t characterLevel) {
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    if (PlayerSession::GetInstance() == nullptr || license == nullptr || PlayerRecord::GetProgressRecord() == nullptr) {
        return;
    }
    AddLevelStats(characterRow, characterLevel);
    const uint32_t word = PlayerRecord::GetSlotWord(license, PlayerRecord::CurrentSlot());
    const int32_t slotRace = static_cast<int32_t>(word >> kRaceShift & kRaceMask);
    const int32_t slotKind = static_cast<int32_t>(word >> kKindShift & kKindMask);
    for (int32_t column = 0; column < 3; ++column) {
        SetUpRecord(slotRace, slotKind, column, true);
    }
}

void AvatarStatus::ApplyLevel(int32_t /*newLevel: the slot word already holds it*/) {
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    const CardDatabase* database = CardDatabase::GetInstance();
    if (PlayerSession::GetInstance() == nullptr || license == nullptr || progress == nullptr || database == nullptr) {
        return;
    }
    const uint32_t word = PlayerRecord::GetSlotWord(license, PlayerRecord::CurrentSlot());
    level = static_cast<int32_t>(word >> kLevelShift & kLevelMask);
    const int32_t slotRace = static_cast<int32_t>(word >> kRaceShift & kRaceMask);
    const int32_t boosted = (word >> kKindShift & kKindMask) != 0 ? 1 : 0;
    sheets[0].totals[0] += database->GetLevelGain1(slotRace, level, boosted);
    sheets[0].totals[1] += database->GetLevelGain2(slotRace, level, boosted);
    sheets[0].totals[2] += database->GetLevelGain3(slotRace, level, boosted);
    const int32_t titleLevel = std::max<int32_t>(level, static_cast<int32_t>(SlotField(progress, 5)));
    for (int32_t column = 0; column < 3; ++column) {
        const char* title = database->GetLevelTitle(titleLevel, slotRace, column);
        if (title != nullptr && title[0] != '\0') {
            records[static_cast<size_t>(column)].texts[0] = title;
        }
    }
}

const CardData::AbilityRecord* AvatarStatus::FindMenuAbility(int32_t column, int32_t text, int32_t variant) const {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr || column < 0 || column > 2 || text < 0 || text >= kTextCount || variant < 0 ||
        variant > 1) {
        return nullptr;
    }
    const std::string& name = records[static_cast<size_t>(column)].texts[static_cast<size_t>(text)];
    const std::string mark = variant == 1 ? kVariantMark : "";
    if (const CardData::AbilityRecord* menu = database->FindAbilityByName((name + kMenuMark + mark).c_str())) {
        return menu;
    }
    return database->FindAbilityByName((name + mark).c_str());
}

void AvatarStatus::ApplyTitles(int32_t raceIndex, int32_t kindIndex, int32_t shownLevel) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    // Level titles: the first non-empty title from the shown level down.
    for (int32_t column = 0; column < 3; ++column) {
        std::string title;
        for (int32_t l = shownLevel; l >= 1 && database != nullptr && title.empty(); --l) {
            title = database->GetLevelTitle(l, raceIndex, column);
        }
        records[static_cast<size_t>(column)].texts[0] = title;
    }
    // Class-link tier title.
    std::string classLink;
    if (kindIndex >= 2) {
        const int32_t tier = TierOf(kClassLinkThresholds, static_cast<int32_t>(SlotField(progress, 21)));
        classLink = tier > 0 ? ClassLinkTitle(tier - 1) : "";
    }
    for (NameRecord& record : records) {
        record.texts[1] = classLink;
    }
    // Transformation titles.
    if (kindIndex <= 2) {
        std::string transformation;
        if (raceIndex == 0 || raceIndex == 2) {
            if (SlotField(progress, 10) != 0 && kindIndex == 2) {
                transformation = TransformationTitle(raceIndex, 3);
            } else if (SlotField(progress, 8) != 0 && kindIndex >= 1) {
                transformation = TransformationTitle(raceIndex, 2);
            } else if (SlotField(progress, 7) != 0) {
                transformation = TransformationTitle(raceIndex, 1);
            }
        }
        for (NameRecord& record : records) {
            record.texts[2] = transformation;
        }
    } else {
        const int32_t value = static_cast<int32_t>(SlotField(progress, 22));
        for (int32_t column = 0; column < 3; ++column) {
            const int32_t tier = TierOf(kStageThresholds[static_cast<size_t>(column)], value);
            records[static_cast<size_t>(column)].texts[2] =
                tier > 0 && raceIndex <= 7 ? StageTitle(raceIndex, column, tier) : "";
        }
    }
    // Top-stage title.
    if (kindIndex >= 4) {
        const int32_t tier = TierOf(kTopStageThresholds, static_cast<int32_t>(SlotField(progress, 435)));
        for (NameRecord& record : records) {
            record.texts[3] = tier > 0 ? TopStageTitle(raceIndex, tier) : "";
        }
    }
}

void AvatarStatus::SelectColumn(int32_t column, int32_t technique) {
    Sheet& sheet = sheets[0];
    if (column < 0 || column > 2) {
        return;
    }
    const NameRecord& record = records[static_cast<size_t>(column)];
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (PlayerSession::GetInstance() == nullptr || progress == nullptr) {
        sheet.displayName.clear();
        sheet.texts = {};
        sheet.modelId = 1;
        sheet.field23 = 0;
        sheet.columnMark = 0;
        return;
    }
    const size_t index = technique >= 0 && technique < kMaxTechniques ? static_cast<size_t>(technique) : 0;
    sheet.displayName = record.techniques[index].key;
    sheet.shownValue = record.techniques[index].value;
    sheet.texts = record.texts;
    sheet.modelId = record.modelId;
    sheet.field23 = static_cast<uint8_t>(SlotField(progress, 23));
    sheet.columnMark = (SlotField(progress, 431) & 0xFF) == static_cast<uint32_t>(column)
                           ? static_cast<uint8_t>(SlotField(progress, 430) & 0xFF)
                           : 0;
    sheet.sessionFlag = 1;
}

int32_t AvatarStatus::GetCardParameter(int32_t sheet, int32_t index) const {
    if (sheet < 0 || sheet > 1 || index < 0 || index > 2) {
        return 0;
    }
    const Sheet& s = sheets[static_cast<size_t>(sheet)];
    const int32_t total = s.totals[static_cast<size_t>(index)];
    if (sheet != 0) {
        return total;
    }
    int32_t base = 0;
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t card = CharacterCode::ModelIdOf(s.race, 1, s.kind);
    if (database != nullptr) {
        if (const CardData::CardRecord* record = database->GetCardRecord(database->FindIndexById(card))) {
            const int32_t values[3] = {record->battleParameter1, record->battleParameter2, record->battleParameter3};
            base = values[index];
        }
    }
    const int32_t cap = s.kind <= 3 ? kParameterCap : kTopParameterCap;
    return total + base <= cap ? total : cap - base;
}

void AvatarStatus::SetLevel(int32_t newLevel) {
    uint8_t* license = PlayerRecord::GetLicenseRecord();
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (license == nullptr || progress == nullptr) {
        return;
    }
    const uint32_t n = static_cast<uint32_t>(newLevel) & kLevelMask;
    const int32_t slot = PlayerRecord::CurrentSlot();
    uint32_t word = PlayerRecord::GetSlotWord(license, slot);
    word = (word & ~(kLevelMask << kLevelShift)) | n << kLevelShift;
    PlayerRecord::SetSlotWord(license, slot, word);
    const uint32_t kindBits = word >> kKindShift & kKindMask;
    if (kindBits >= 2 && SlotField(progress, 21) < n) {
        PlayerRecord::WriteSlotField32(progress, n, 21);
    }
    if (kindBits >= 3 && SlotField(progress, 22) < n) {
        PlayerRecord::WriteSlotField32(progress, n, 22);
    }
    if ((word & kTopStageBit) != 0 && SlotField(progress, 435) < n) {
        PlayerRecord::WriteSlotField32(progress, n, 435);
    }
    if (PlayerRecord::ReadLicenseField32(license, 10) == static_cast<uint32_t>(slot + 1) &&
        PlayerRecord::ReadLicenseField32(license, 11) < n) {
        PlayerRecord::WriteCommonField(license, n, 11);
    }
}

void AvatarStatus::ChangeRaceOrKind(int32_t newRace, int32_t newKind) {
    uint8_t* license = PlayerRecord::GetLicenseRecord();
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (license == nullptr || progress == nullptr) {
        return;
    }
    const uint32_t d = SlotField(progress, 17) / 5;
    const uint32_t e = SlotField(progress, 18) / 5;
    const uint32_t f = SlotField(progress, 19) / 5;
    const uint32_t g = SlotField(progress, 20);
    const uint32_t s = d + e + f;
    if (g < s) {
        PlayerRecord::WriteSlotField32(progress, d, 17);
        PlayerRecord::WriteSlotField32(progress, e, 18);
        PlayerRecord::WriteSlotField32(progress, f, 19);
        PlayerRecord::WriteSlotField32(progress, s, 20);
    } else if (s > 0) {
        PlayerRecord::WriteSlotField32(progress, d * g / s, 17);
        PlayerRecord::WriteSlotField32(progress, e * g / s, 18);
        PlayerRecord::WriteSlotField32(progress, f * g / s, 19);
    } else {
        PlayerRecord::WriteSlotField32(progress, 0, 17);
        PlayerRecord::WriteSlotField32(progress, 0, 18);
        PlayerRecord::WriteSlotField32(progress, 0, 19);
    }
    const int32_t slot = PlayerRecord::CurrentSlot();
    uint32_t word = PlayerRecord::GetSlotWord(license, slot);
    const uint32_t oldLevel = word >> kLevelShift & kLevelMask;
    if (newKind != 0) {
        word = (word & ~(kKindMask << kKindShift)) | (static_cast<uint32_t>(newKind) & kKindMask) << kKindShift;
    } else {
        word = (word & ~(kRaceMask << kRaceShift)) | (static_cast<uint32_t>(newRace) & kRaceMask) << kRaceShift;
        word &= ~(kKindMask << kKindShift);
        word = (word & ~3u) | 1u;
    }
    if (SlotField(progress, 5) < oldLevel) {
        PlayerRecord::WriteSlotField32(progress, oldLevel, 5);
    }
    word = (word & ~(kLevelMask << kLevelShift)) | 1u << kLevelShift;
    PlayerRecord::SetSlotWord(license, slot, word);
    const uint32_t levelNow = 1;
    const uint32_t kindNow = word >> kKindShift & kKindMask;
    const size_t raised[3] = {21, 22, 435};
    for (uint32_t i = 0; i < 3; ++i) {
        if (kindNow > i + 1 && SlotField(progress, raised[i]) < levelNow) {
            PlayerRecord::WriteSlotField32(progress, levelNow, raised[i]);
        }
    }
    for (int32_t column = 0; column < 3; ++column) {
        PlayerRecord::SetColumn(progress, column, 0);
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    int32_t base = database != nullptr ? database->GetLevelBase() : 0;
    if (kindNow != 0) {
        base = static_cast<int32_t>(static_cast<float>(base) * 1.2f);
    }
    PlayerRecord::WriteSlotField32(progress, static_cast<uint32_t>(std::min(base, kStatLimit)), 4);
    RebuildFromSlot();
}

const AvatarStatus::SideStatus* AvatarStatus::GetSide(int32_t side) const {
    if (side < 0 || side > 1 || !sides[static_cast<size_t>(side)].present) {
        return nullptr;
    }
    return &sides[static_cast<size_t>(side)];
}

const AvatarStatus::SideStatus* AvatarSide(int32_t side) {
    const AvatarStatus* status = AvatarStatus::GetInstance();
    return status != nullptr ? status->GetSide(side) : nullptr;
}

void AvatarStatus::SetSide(int32_t side, const SideStatus& status) {
    if (side >= 0 && side <= 1) {
        sides[static_cast<size_t>(side)] = status;
    }
}

} // namespace Vantor::Velk
