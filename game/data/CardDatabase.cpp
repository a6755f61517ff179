#include "game/data/CardDatabase.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/data/SaveCommonData.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/LanguageText.h"
#include "game/resource/StringUtil.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace Vantor::Velk {

namespace {

using CardData::FileHeader;
using CardData::kTableCount;

constexpr const char* kLogChannel = "CardData";
constexpr const char* kIllegalName = "ILLEGAL NAME";
constexpr const char* kDefaultRarity = "C";

constexpr const char* kLanguageSuffixes[] = {"_jpn", "_eng", "_ita", "_fra", "_ger", "_esp", "_nsp", "_brp", "_rus"};
constexpr const char* kAccessoryAbilityPrefix = "アクセサリーアビリティ";
constexpr const char* kAccessorySpecialAbilityPrefix = "アクセサリー特殊アビリティ";
constexpr const char* kAccessoryUnitPrefix = "アクセサリーユニット";

std::unique_ptr<CardDatabase> g_ownedDatabase;
const uint8_t* g_currentImage = nullptr;
std::array<int32_t, kAccessoryCount> g_accessoryAbilityRows;
std::array<int32_t, kAccessoryCount> g_accessorySpecialAbilityRows;
std::array<int32_t, kAccessoryCount> g_accessoryUnitRows;

// The shared empty string of the invalid card records.
const char g_emptyString[1] = {'\0'};

// The record accessors answer when there is none: strings empty, integers 0, the five values from
// 0xb8 -1, unit index 0.
const CardData::CardRecord& DefaultCard() {
    static const CardData::CardRecord record = [] {
        CardData::CardRecord card{};
        for (CardData::String* field :
             {&card.code, &card.characterName, &card.characterCode, &card.variantCode, &card.variantText,
              &card.fourthAbilityName, &card.fourthAbilityText, &card.battleTypeWord, &card.specialMoveKind,
              &card.specialMoveName, &card.unitString, &card.avatarText1, &card.avatarText2, &card.pictureName}) {
            *field = g_emptyString;
        }
        for (CardData::String& field : card.abilityNames) {
            field = g_emptyString;
        }
        for (int32_t member = 0; member < 4; ++member) {
            card.unitMemberNames[member] = g_emptyString;
            card.unitMemberTexts[member] = g_emptyString;
        }
        card.ability3Value = -1;
        for (int32_t& value : card.unusedValues) {
            value = -1;
        }
        card.unitIndex = 0;
        return card;
    }();
    return record;
}

const FileHeader& HeaderOf(const uint8_t* image) {
    return *reinterpret_cast<const FileHeader*>(image);
}

int64_t ReadInt64(const uint8_t* at) {
    int64_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

int32_t ReadInt32(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

void ClearAccessoryIndex() {
    g_accessoryAbilityRows.fill(-1);
    g_accessorySpecialAbilityRows.fill(-1);
    g_accessoryUnitRows.fill(-1);
}

bool Equal(const char* left, const char* right) {
    return left != nullptr && right != nullptr && std::strcmp(left, right) == 0;
}

} // namespace

void CardDatabase::HandleDeleter::operator()(FileHandle* handle) const {
    if (handle != nullptr) {
        handle->Destroy();
    }
}

CardDatabase::CardDatabase() = default;

CardDatabase::~CardDatabase() {
    InstanceSlot<CardDatabase>::ClearInstance(this);
    if (m_image != nullptr && g_currentImage == m_image) {
        g_currentImage = nullptr;
    }
    m_image = nullptr;
    m_handle.reset();
}

CardDatabase* CardDatabase::GetInstance() {
    return InstanceSlot<CardDatabase>::GetInstance();
}

void CardDatabase::SetInstance(CardDatabase* database) {
    InstanceSlot<CardDatabase>::SetInstance(database);
}

// --- Loading -------------------------------------------------------------------------------------------

std::string CardDatabase::MakePath(int32_t language) {
    std::string path = "resource/Battle/QVCardData64";
    if (language >= 0 && language < static_cast<int32_t>(std::size(kLanguageSuffixes))) {
        path += kLanguageSuffixes[language];
    }
    return path + ".wdb";
}

void CardDatabase::Load(bool background) {
    g_currentImage = nullptr;
    Shutdown();
    const SaveCommonData* common = SaveCommonData::GetInstance();
    Open(MakePath(common != nullptr ? common->GetLanguage() : 0), background);
}

void CardDatabase::Open(const std::string& path, bool background) {
    Shutdown();
    g_ownedDatabase = std::make_unique<CardDatabase>();
    CardDatabase& database = *g_ownedDatabase;
    SetInstance(&database);

    AddOnManager* addOns = AddOnManager::GetInstance();
    const int32_t pack = AddOnManager::HasFile(path) ? AddOnManager::LanguagePackId() : kNoAddOn;
    if (addOns != nullptr && pack != kNoAddOn) {
        if (background) {
            database.m_handle.reset(addOns->RequestFile(pack, path, kCardDataReadFlags, nullptr, 0).release());
        } else {
            database.m_handle.reset(addOns->OpenFile(pack, path, kCardDataReadFlags, nullptr, 0).release());
        }
        return;
    }
    if (background) {
        database.m_handle.reset(FileLoader::GetInstance().Request(path.c_str(), kCardDataReadFlags, nullptr, 0, 0));
    } else {
        database.m_handle.reset(FileHandle::Create());
        if (database.m_handle != nullptr) {
            database.m_handle->OpenSync(path.c_str(), kCardDataReadFlags, nullptr, 0);
        }
    }
}

void CardDatabase::Shutdown() {
    if (g_ownedDatabase != nullptr && g_currentImage == g_ownedDatabase->m_image) {
        g_currentImage = nullptr;
    }
    g_ownedDatabase.reset();
    ClearAccessoryIndex();
}

bool CardDatabase::OpenImage(std::vector<uint8_t> bytes, std::string* error) {
    Shutdown();
    g_ownedDatabase = std::make_unique<CardDatabase>();
    CardDatabase& database = *g_ownedDatabase;
    SetInstance(&database);
    database.m_bytes = std::move(bytes);
    std::string reason;
    if (database.m_bytes.empty() || !CheckAndRelocateImage(database.m_bytes.data(), database.m_bytes.size(), &reason)) {
        database.m_check = -1;
        Fail(error, reason.empty() ? "empty image" : reason);
        return false;
    }
    database.m_check = 1;
    database.m_image = database.m_bytes.data();
    BuildAccessoryIndex();
    return true;
}

bool CardDatabase::IsLoaded() {
    CardDatabase* database = g_ownedDatabase.get();
    if (database != nullptr && database->m_handle == nullptr && !database->m_bytes.empty()) {
        return database->m_check == 1;
    }
    if (database == nullptr || database->m_handle == nullptr || database->m_handle->GetState() != kCardDataFileLoaded) {
        return false;
    }
    if (database->m_check == 0) {
        std::string error;
        auto* data = static_cast<uint8_t*>(database->m_handle->GetData());
        const int64_t size = database->m_handle->GetSize();
        if (data != nullptr && size >= 0 && CheckAndRelocateImage(data, static_cast<size_t>(size), &error)) {
            database->m_check = 1;
        } else {
            database->m_check = -1;
            const char* path = database->m_handle->GetPath();
            LogPrint(kLogChannel, "card data %s refused: %s", path != nullptr ? path : "", error.c_str());
        }
    }
    return database->m_check == 1;
}

bool CardDatabase::IsFailed() {
    CardDatabase* database = g_ownedDatabase.get();
    if (database != nullptr && database->m_handle == nullptr && !database->m_bytes.empty()) {
        return database->m_check != 1;
    }
    if (database == nullptr || database->m_handle == nullptr) {
        return true;
    }
    const int32_t state = database->m_handle->GetState();
    if (state == kCardDataFileFailed) {
        return true;
    }
    return state == kCardDataFileLoaded && !IsLoaded();
}

void CardDatabase::Relocate() {
    if (!IsLoaded() || g_ownedDatabase->m_image != nullptr || g_ownedDatabase->m_handle == nullptr) {
        return;
    }
    // IsLoaded has checked and relocated the buffer in one pass; the image is taken from here on.
    g_ownedDatabase->m_image = static_cast<uint8_t*>(g_ownedDatabase->m_handle->GetData());
}

void CardDatabase::BuildAccessoryIndex() {
    Relocate();
    g_currentImage = IsLoaded() ? g_ownedDatabase->m_image : nullptr;
    ClearAccessoryIndex();
    if (g_currentImage == nullptr) {
        return;
    }
    const CardDatabase& database = *g_ownedDatabase;
    for (int32_t number = 1; number <= kAccessoryCount; ++number) {
        const std::string digits = ToFullWidth(std::to_string(number));
        if (digits.empty()) {
            continue;
        }
        g_accessoryAbilityRows[number - 1] =
            database.FindRow(CardData::Table::Abilities, (kAccessoryAbilityPrefix + digits).c_str());
        g_accessorySpecialAbilityRows[number - 1] =
            database.FindRow(CardData::Table::Abilities, (kAccessorySpecialAbilityPrefix + digits).c_str());
        g_accessoryUnitRows[number - 1] =
            database.FindRow(CardData::Table::Units, (kAccessoryUnitPrefix + digits).c_str());
    }
}

const uint8_t* CardDatabase::GetLoadedImage() {
    return IsLoaded() ? g_ownedDatabase->m_image : nullptr;
}

const uint8_t* CardDatabase::GetCurrentImage() {
    return g_currentImage;
}

int32_t CardDatabase::GetAccessoryAbilityRow(int32_t index) {
    return index >= 0 && index < kAccessoryCount ? g_accessoryAbilityRows[index] : -1;
}

int32_t CardDatabase::GetAccessorySpecialAbilityRow(int32_t index) {
    return index >= 0 && index < kAccessoryCount ? g_accessorySpecialAbilityRows[index] : -1;
}

int32_t CardDatabase::GetAccessoryUnitRow(int32_t group, int32_t slot) {
    const int32_t index = group * 7 + slot;
    return index >= 0 && index < kAccessoryCount ? g_accessoryUnitRows[index] : -1;
}

namespace {

// Checks the string fields of one table's rows (the other strings of an invalid card, in the card table,
// are not read) and, when Relocate, turns each offset into an address (the other strings of an invalid
// card become the shared empty string). A string is inside when its start lies at or before the image's
// last NUL (lastNul, -1 when there is none). The offsets are written before the row is judged: a refused
// image is never read. The first row holding a string outside the image, or -1.
template <bool Relocate>
int32_t WalkStringFields(uint8_t* records, int32_t count, int64_t recordSize, const uint16_t* fieldOffsets,
                         size_t fieldCount, bool cardTable, int64_t offset, int64_t lastNul, intptr_t base,
                         intptr_t emptyAddress) {
    // offset lies in 0..size and lastNul below size, so with unsigned arithmetic offset + relative is at
    // most lastNul exactly when the string starts inside the image (a negative sum wraps far above it).
    const bool noNul = lastNul < 0;
    const uint64_t limit = noNul ? 0 : static_cast<uint64_t>(lastNul);
    const uint64_t start = static_cast<uint64_t>(offset);
    const intptr_t tableAddress = base + static_cast<intptr_t>(offset);
    for (int32_t row = 0; row < count; ++row) {
        uint8_t* record = records + static_cast<int64_t>(row) * recordSize;
        const bool allFields = !cardTable || ReadInt32(record + 0x08) != 0;
        const size_t checked = allFields ? fieldCount : (fieldCount > 0 ? 1 : 0);
        bool outside = noNul && checked > 0;
        for (size_t field = 0; field < checked; ++field) {
            uint8_t* at = record + fieldOffsets[field];
            const int64_t relative = ReadInt64(at);
            outside |= static_cast<uint64_t>(relative) + start > limit;
            if constexpr (Relocate) {
                const uint64_t address = static_cast<uint64_t>(tableAddress) + static_cast<uint64_t>(relative);
                std::memcpy(at, &address, sizeof(address));
            }
        }
        if (outside) {
            return row;
        }
        if constexpr (Relocate) {
            for (size_t field = checked; field < fieldCount; ++field) {
                std::memcpy(record + fieldOffsets[field], &emptyAddress, sizeof(emptyAddress));
            }
        }
    }
    return -1;
}

// One pass over the image: checks every count, table offset and relocated string; with `relocate` also
// turns each checked offset into an address at once. A failure may leave a relocating pass half done:
// such an image is refused and never read.
bool WalkImage(uint8_t* image, size_t size, std::string* error, bool relocate) {
    if (image == nullptr || size < CardData::kHeaderSize) {
        return Fail(error, "file shorter than its header");
    }
    auto& header = *reinterpret_cast<FileHeader*>(image);
    int64_t lastNul = static_cast<int64_t>(size) - 1;
    while (lastNul >= 0 && image[lastNul] != 0) {
        --lastNul;
    }
    const auto base = reinterpret_cast<intptr_t>(image);
    const auto emptyAddress = reinterpret_cast<intptr_t>(g_emptyString);
    for (int32_t table = 0; table < kTableCount; ++table) {
        const int32_t count = header.counts[table];
        const int64_t offset = header.offsets[table];
        const int64_t recordSize = CardData::TableRecordSize(table);
        if (offset < 0 || static_cast<uint64_t>(offset) > size) {
            return Fail(error, "table " + std::to_string(table) + " offset outside the file");
        }
        if (relocate) {
            header.offsets[table] = offset + base;
        }
        if (count <= 0 || recordSize == 0) {
            continue;
        }
        if (static_cast<uint64_t>(count) * static_cast<uint64_t>(recordSize) > size - static_cast<uint64_t>(offset)) {
            return Fail(error, "table " + std::to_string(table) + " records run past the end of the file");
        }
        const std::vector<uint16_t>& fields = CardData::TableStringFields(table);
        const int32_t badRow =
            relocate ? WalkStringFields<true>(image + offset, count, recordSize, fields.data(), fields.size(),
                                              table == 0, offset, lastNul, base, emptyAddress)
                     : WalkStringFields<false>(image + offset, count, recordSize, fields.data(), fields.size(),
                                               table == 0, offset, lastNul, base, emptyAddress);
        if (badRow >= 0) {
            return Fail(error, "table " + std::to_string(table) + " row " + std::to_string(badRow) +
                                   " has a string outside the file");
        }
    }
    return true;
}

} // namespace

bool CardDatabase::CheckImage(const uint8_t* image, size_t size, std::string* error) {
    return WalkImage(const_cast<uint8_t*>(image), size, error, false);
}

bool CardDatabase::CheckAndRelocateImage(uint8_t* image, size_t size, std::string* error) {
    return WalkImage(image, size, error, true);
}

// --- Card look-ups -----------------------------------------------------------------------------------

const uint8_t* CardDatabase::TableAt(CardData::Table table, int32_t* count) const {
    const int32_t index = static_cast<int32_t>(table);
    if (m_image == nullptr) {
        *count = 0;
        return nullptr;
    }
    const FileHeader& header = HeaderOf(m_image);
    *count = header.counts[index] > 0 ? header.counts[index] : 0;
    return reinterpret_cast<const uint8_t*>(header.offsets[index]);
}

int32_t CardDatabase::GetCardCount() const {
    int32_t count = 0;
    TableAt(CardData::Table::Cards, &count);
    return count;
}

const CardData::CardRecord* CardDatabase::GetCardRecord(int32_t index) const {
    int32_t count = 0;
    const uint8_t* table = TableAt(CardData::Table::Cards, &count);
    if (index < 0 || index >= count) {
        return nullptr;
    }
    return reinterpret_cast<const CardData::CardRecord*>(table) + index;
}

int32_t CardDatabase::FindIndexById(int32_t cardId) const {
    const int32_t count = GetCardCount();
    for (int32_t row = 0; row < count; ++row) {
        const CardData::CardRecord* card = GetCardRecord(row);
        if (card->valid != 0 && card->id == cardId) {
            return row;
        }
    }
    return -1;
}

int32_t CardDatabase::GetCardId(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr && card->valid != 0 ? card->id : -1;
}

int32_t CardDatabase::GetReferenceId(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? card->referenceId : -1;
}

const char* CardDatabase::GetCardCode(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? card->code : kIllegalName;
}

std::string CardDatabase::GetRarityCode(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? std::string(card->rarity, strnlen(card->rarity, sizeof(card->rarity))) : kDefaultRarity;
}

std::string CardDatabase::GetCharacterName(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? card->characterName : kIllegalName;
}

const char* CardDatabase::GetCharacterCode(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).characterCode;
}

const char* CardDatabase::GetVariantCode(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).variantCode;
}

void CardDatabase::GetVariantPrefix(int32_t index, std::string* out) const {
    *out = std::string(GetVariantCode(index)).substr(0, 2);
}

int32_t CardDatabase::ParseHexField(int32_t index) const {
    const char* code = GetVariantCode(index);
    const int32_t value = HexDigitValue(code[0] != '\0' ? code[1] : '\0');
    if (value >= 0) {
        return value;
    }
    LogPrint(kLogChannel, "invalid stoi argument");
    return -1;
}

int32_t CardDatabase::GetNameVariant(int32_t index) const {
    return ParseHexField(index);
}

int32_t CardDatabase::GetFormNumber(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).formNumber;
}

int32_t CardDatabase::GetBattleParameter1(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).battleParameter1;
}

int32_t CardDatabase::GetBattleParameter2(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).battleParameter2;
}

int32_t CardDatabase::GetBattleParameter3(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).battleParameter3;
}

int32_t CardDatabase::GetSpecialMoveLevel(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return (card != nullptr ? *card : DefaultCard()).specialMoveLevel;
}

const char* CardDatabase::GetSpecialMoveName(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? card->specialMoveName : kIllegalName;
}

const char* CardDatabase::GetBattleTypeWord(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? card->battleTypeWord : kIllegalName;
}

const CardData::UnitRecord* CardDatabase::CardUnit(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    return card != nullptr ? GetUnit(card->unitIndex) : nullptr;
}

const char* CardDatabase::GetUnitName(int32_t index) const {
    const CardData::UnitRecord* unit = CardUnit(index);
    return unit != nullptr ? unit->name : g_emptyString;
}

const char* CardDatabase::GetUnitDisplayName(int32_t index) const {
    const CardData::UnitRecord* unit = CardUnit(index);
    return unit != nullptr ? unit->displayName : g_emptyString;
}

const char* CardDatabase::GetUnitText(int32_t index) const {
    const CardData::UnitRecord* unit = CardUnit(index);
    return unit != nullptr ? unit->text18 : g_emptyString;
}

int32_t CardDatabase::GetUnitThreshold(int32_t index) const {
    const CardData::UnitRecord* unit = CardUnit(index);
    return unit != nullptr ? unit->threshold : -1;
}

std::string CardDatabase::GetCharaResourceId(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    if (card == nullptr) {
        return kIllegalName;
    }
    return std::string("BC") + (card->characterCode != nullptr ? card->characterCode : "");
}

int32_t CardDatabase::FindIndexByCharacterCode(const char* code, int32_t start) const {
    const int32_t count = GetCardCount();
    start = std::max(start, 0);
    for (int32_t row = start; row < count; ++row) {
        if (Equal(GetCardRecord(row)->characterCode, code)) {
            return row;
        }
    }
    for (int32_t row = 0; row < std::min(start, count); ++row) {
        if (Equal(GetCardRecord(row)->characterCode, code)) {
            return row;
        }
    }
    return -1;
}

int32_t CardDatabase::FindIndexByCharacterForm(const char* name, int32_t form) const {
    const int32_t count = GetCardCount();
    for (int32_t row = 0; row < count; ++row) {
        const CardData::CardRecord* card = GetCardRecord(row);
        if (Equal(card->characterName, name) && card->formNumber == form) {
            return row;
        }
    }
    return -1;
}

int32_t CardDatabase::FindIndexByCodeVariantForm(const char* code, int32_t variant, int32_t form) const {
    const int32_t count = GetCardCount();
    for (int32_t row = 0; row < count; ++row) {
        const CardData::CardRecord* card = GetCardRecord(row);
        if (Equal(card->characterCode, code) && ParseHexField(row) == variant && card->formNumber == form) {
            return row;
        }
    }
    return -1;
}

bool CardDatabase::ReplaceCard(int32_t index, const CardData::CardRecord& record) {
    auto* card = const_cast<CardData::CardRecord*>(GetCardRecord(index));
    if (card == nullptr) {
        return false;
    }
    const int32_t id = card->id;
    std::memcpy(static_cast<void*>(card), &record, sizeof(record));
    card->id = id;
    m_rewardCards.clear();
    m_rewardApps.clear();
    return true;
}

// --- Unit table look-ups ------------------------------------------------------------------------------

int32_t CardDatabase::GetUnitCount() const {
    int32_t count = 0;
    TableAt(CardData::Table::Units, &count);
    return count;
}

const CardData::UnitRecord* CardDatabase::GetUnit(int32_t row) const {
    int32_t count = 0;
    const uint8_t* table = TableAt(CardData::Table::Units, &count);
    if (row < 0 || row >= count) {
        return nullptr;
    }
    return reinterpret_cast<const CardData::UnitRecord*>(table) + row;
}

int32_t CardDatabase::FindRow(CardData::Table table, const char* name) const {
    int32_t count = 0;
    const uint8_t* records = TableAt(table, &count);
    const int64_t recordSize = CardData::TableRecordSize(static_cast<int32_t>(table));
    for (int32_t row = 0; row < count; ++row) {
        CardData::String key;
        std::memcpy(&key, records + row * recordSize, sizeof(key));
        if (Equal(key, name)) {
            return row;
        }
    }
    return -1;
}

int32_t CardDatabase::FindUnitRow(const char* name) const {
    return FindRow(CardData::Table::Units, name);
}

bool CardDatabase::ReplaceUnit(int32_t row, const CardData::UnitRecord& record) {
    auto* unit = const_cast<CardData::UnitRecord*>(GetUnit(row));
    if (unit == nullptr) {
        return false;
    }
    std::memcpy(static_cast<void*>(unit), &record, sizeof(record));
    return true;
}

// --- Reward look-ups --------------------------------------------------------------------------------------

const CardRecord* CardDatabase::GetCard(int32_t index) const {
    const int32_t count = GetCardCount();
    if (index < 0 || index >= count) {
        return nullptr;
    }
    if (m_rewardCards.size() != static_cast<size_t>(count)) {
        m_rewardCards.clear();
        m_rewardCards.reserve(static_cast<size_t>(count));
        for (int32_t row = 0; row < count; ++row) {
            m_rewardCards.push_back(CardRecord{GetCardId(row), GetCardCode(row), GetRarityCode(row)});
        }
    }
    return &m_rewardCards[static_cast<size_t>(index)];
}

const BattleAppRecord* CardDatabase::FindAppById(int32_t appId) const {
    int32_t count = 0;
    TableAt(CardData::Table::AppItems, &count);
    if (m_rewardApps.size() != static_cast<size_t>(count)) {
        m_rewardApps.clear();
        m_rewardApps.reserve(static_cast<size_t>(count));
        for (int32_t row = 0; row < count; ++row) {
            const uint8_t* record = Record(CardData::Table::AppItems, row);
            BattleAppRecord app;
            std::memcpy(&app.id, record + 0x00, sizeof(int32_t));
            std::memcpy(&app.type, record + 0x08, sizeof(int32_t));
            std::memcpy(&app.rarity, record + 0x1c, sizeof(int32_t));
            CardData::String name;
            std::memcpy(&name, record + 0x10, sizeof(name));
            app.name = name != nullptr ? name : "";
            m_rewardApps.push_back(std::move(app));
        }
    }
    for (const BattleAppRecord& app : m_rewardApps) {
        if (app.id == (appId & 0xffff)) {
            return &app;
        }
    }
    return nullptr;
}

std::string CardDatabase::GetCharacterDisplayName(const std::string& characterName, int32_t variant) const {
    return GetFormDisplayName(characterName.c_str(), variant);
}

int32_t CardDatabase::FindCharacterId(const std::string& characterName, int32_t form) const {
    return GetCharacterId(characterName.c_str(), form);
}

std::string GetCharacterDisplayName(const std::string& characterName, int32_t variant) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->GetCharacterDisplayName(characterName, variant) : std::string();
}

} // namespace Vantor::Velk
