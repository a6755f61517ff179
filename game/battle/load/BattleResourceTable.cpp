#include "game/battle/load/BattleResourceTable.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/battle/ability_cinematics/VoiceOverrideFlags.h"
#include "game/battle/demo/DemoPackage.h"
#include "game/data/CardDatabase.h"
#include "game/resource/FileExists.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/MessageTable.h"
#include "game/resource/SoundManager.h"
#include "game/resource/StringUtil.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

using namespace BattleTableLayout;

constexpr const char* kLogChannel = "Battle";
constexpr int32_t kStateLoaded = 6;
// Motion event image: ready mark, the field cleared at 24 and its guard at 28.
constexpr size_t kEventImageMinSize = 32;
// Effect container (file 3): entry count at 12, entry table offset at 24, 8-byte entries.
constexpr size_t kContainerCountOffset = 12;
constexpr size_t kContainerTableOffset = 24;
constexpr size_t kContainerHeaderSize = 28;
constexpr size_t kContainerEntrySize = 8;
// Cue-sheet slots of the technique voices: side 0 from 23, side 1 from 31.
constexpr int32_t kVoiceSheetBase[2] = {23, 31};
constexpr int32_t kVoiceFileColumn = 6;

// Group and prefix searched by FindFileIndex for each kind (-1: kind not accepted).
constexpr std::array<int32_t, kCategoryCount> kFileIndexGroup = {0, 1, 2, 2, -1, 3, 3, -1, 4, -1, 5, 6, 7};
constexpr std::array<const char*, kGroupCount> kGroupPrefix = {"BB", "BG", "BC", "BW", "BS", "BB", "BB", "BW"};

int32_t SearchedColumns(int32_t group) {
    return group == 7 ? 7 : kColumns;
}

int32_t ReadInt32(const std::vector<uint8_t>& image, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, image.data() + offset, sizeof(value));
    return value;
}

uint64_t ReadUint64(const std::vector<uint8_t>& image, size_t offset) {
    uint64_t value = 0;
    std::memcpy(&value, image.data() + offset, sizeof(value));
    return value;
}

// True when the first `textSize` bytes of each of `count` records `stride` bytes apart hold a NUL.
bool FieldsTerminated(const uint8_t* begin, size_t count, size_t stride, size_t textSize) {
    for (size_t index = 0; index < count; ++index) {
        if (std::memchr(begin + index * stride, 0, textSize) == nullptr) {
            return false;
        }
    }
    return true;
}

// True when [offset, offset + length) lies inside an image of `size` bytes.
bool InImage(uint64_t offset, uint64_t length, size_t size) {
    return offset <= size && length <= size - offset;
}

} // namespace

bool MakeTechniqueVoiceSheet(int32_t category, int32_t column, const char* name0, const std::string& code,
                             int32_t* sheet, std::string* path) {
    if ((category != 5 && category != 6) || column < 0 || column >= kSlotCounts[5] || name0 == nullptr) {
        return false;
    }
    // The stem is name 0 without the ten characters from "_CHARA"; the suffix runs from its first '_'.
    const std::string name = name0;
    const size_t chara = name.find("_CHARA");
    if (chara == std::string::npos) {
        return false;
    }
    const std::string stem = name.substr(0, chara) + name.substr(std::min(name.size(), chara + 10));
    const size_t underscore = stem.find('_');
    if (underscore == std::string::npos) {
        return false;
    }
    // The code becomes a folder name: nothing that could leave the sound folder.
    if (code.find("..") != std::string::npos || code.find_first_of("/\\") != std::string::npos) {
        return false;
    }
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    *sheet = kVoiceSheetBase[category - 5] + column;
    *path = "resource/sound/bc" + lower + "/CueSheet_BW" + code + stem.substr(underscore);
    return true;
}

bool MarkMotionEventImageReady(uint8_t* image, size_t size) {
    if (image == nullptr) {
        return false;
    }
    if (size < kEventImageMinSize) {
        LogPrint(kLogChannel, "motion event image of %zu bytes is too short to be marked", size);
        return false;
    }
    if (image[0] == '!') {
        return true;
    }
    uint32_t guard = 0;
    std::memcpy(&guard, image + 28, sizeof(guard));
    if (guard != 0) {
        std::memset(image + 24, 0, 8);
    }
    image[0] = '!';
    return true;
}

BattleResourceTable::BattleResourceTable() {
    m_fileTableRequest = RequestResource(kFileTablePath);
    m_effectIdRequest = RequestResource(kEffectIdTablePath);
    InstanceSlot<BattleResourceTable>::SetInstance(this);
}

BattleResourceTable::~BattleResourceTable() {
    for (FileHandle* request : {m_fileTableRequest, m_effectIdRequest}) {
        if (request != nullptr) {
            request->Destroy();
        }
    }
    for (auto& category : m_slots) {
        for (Slot& slot : category) {
            ClearSlot(slot);
        }
    }
    InstanceSlot<BattleResourceTable>::ClearInstance(this);
}

BattleResourceTable* BattleResourceTable::GetInstance() {
    return InstanceSlot<BattleResourceTable>::GetInstance();
}

bool BattleResourceTable::IsLoaded() {
    return m_fileTableRequest != nullptr && m_effectIdRequest != nullptr &&
           m_fileTableRequest->GetState() == kStateLoaded && m_effectIdRequest->GetState() == kStateLoaded;
}

bool BattleResourceTable::HasFailed() {
    for (FileHandle* request : {m_fileTableRequest, m_effectIdRequest}) {
        if (request == nullptr) {
            return true;
        }
        request->GetState();
        if (request->IsFailed()) {
            return true;
        }
    }
    return false;
}

bool BattleResourceTable::Relocate() {
    bool ok = false;
    if (IsLoaded()) {
        const int64_t fileSize = m_fileTableRequest->GetSize();
        const int64_t effectSize = m_effectIdRequest->GetSize();
        const auto* fileData = static_cast<const uint8_t*>(m_fileTableRequest->GetData());
        const auto* effectData = static_cast<const uint8_t*>(m_effectIdRequest->GetData());
        if (fileData != nullptr && effectData != nullptr && fileSize >= 0 && effectSize >= 0) {
            ok = RelocateImages(fileData, static_cast<size_t>(fileSize), effectData, static_cast<size_t>(effectSize));
        } else {
            LogPrint(kLogChannel, "battle tables have no data");
        }
    } else {
        LogPrint(kLogChannel, "battle tables are not loaded");
    }
    AllocateSlots();
    return ok;
}

bool BattleResourceTable::RelocateImages(const uint8_t* fileTable, size_t fileTableSize, const uint8_t* effectIds,
                                         size_t effectIdsSize) {
    m_relocated = false;
    m_names.fill(nullptr);
    m_labels.fill(nullptr);
    m_counts.fill(0);
    m_folders = nullptr;
    m_totalRows = 0;
    m_effectEntries = nullptr;
    m_effectCount = 0;
    {
        // Slots keep pointers into the old image: empty them before it goes.
        for (auto& category : m_slots) {
            for (Slot& slot : category) {
                ClearSlot(slot);
            }
        }
    }
    m_fileTable.assign(fileTable, fileTable + (fileTable != nullptr ? fileTableSize : 0));
    m_effectIds.assign(effectIds, effectIds + (effectIds != nullptr ? effectIdsSize : 0));
    AllocateSlots();

    const size_t size = m_fileTable.size();
    if (size < kHeaderSize) {
        LogPrint(kLogChannel, "battle file table refused: %zu bytes, header needs %zu", size, kHeaderSize);
        return false;
    }
    std::array<int32_t, kGroupCount> counts{};
    int64_t total = 0;
    for (int32_t group = 0; group < kGroupCount; ++group) {
        counts[group] = ReadInt32(m_fileTable, kCountsOffset + 4 * group);
        if (counts[group] < 0) {
            LogPrint(kLogChannel, "battle file table refused: group %d has count %d", group, counts[group]);
            return false;
        }
        total += counts[group];
    }
    const uint64_t foldersOffset = ReadUint64(m_fileTable, kFoldersOffset);
    if (!InImage(foldersOffset, static_cast<uint64_t>(total) * kFolderSize, size) ||
        !FieldsTerminated(m_fileTable.data() + foldersOffset, static_cast<size_t>(total), kFolderSize, kFolderSize)) {
        LogPrint(kLogChannel, "battle file table refused: folder column outside the image or unterminated");
        return false;
    }
    // The name rows of all groups lie back to back from group 0's rows.
    const uint64_t firstNames = ReadUint64(m_fileTable, kNamesOffset);
    if (!InImage(firstNames, static_cast<uint64_t>(total) * kRowSize, size) ||
        !FieldsTerminated(m_fileTable.data() + firstNames, static_cast<size_t>(total) * kColumns, kNameSize,
                          kNameSize)) {
        LogPrint(kLogChannel, "battle file table refused: name rows outside the image or unterminated");
        return false;
    }
    int64_t before = 0;
    for (int32_t group = 0; group < kGroupCount; ++group) {
        const uint64_t names = ReadUint64(m_fileTable, kNamesOffset + 8 * group);
        if (names != firstNames + static_cast<uint64_t>(before) * kRowSize) {
            LogPrint(kLogChannel, "battle file table refused: name rows of group %d are not in order", group);
            return false;
        }
        m_names[group] = m_fileTable.data() + names;
        // A label offset of 0 means the group has no label column.
        const uint64_t labels = ReadUint64(m_fileTable, kLabelsOffset + 8 * group);
        if (labels != 0) {
            if (!InImage(labels, static_cast<uint64_t>(counts[group]) * kLabelSize, size) ||
                !FieldsTerminated(m_fileTable.data() + labels, static_cast<size_t>(counts[group]), kLabelSize,
                                  kLabelSize)) {
                LogPrint(kLogChannel, "battle file table refused: labels of group %d outside the image", group);
                m_names.fill(nullptr);
                m_labels.fill(nullptr);
                return false;
            }
            m_labels[group] = m_fileTable.data() + labels;
        }
        before += counts[group];
    }
    const size_t effectSize = m_effectIds.size();
    if (effectSize < kEffectHeaderSize) {
        LogPrint(kLogChannel, "effect id table refused: %zu bytes", effectSize);
        m_names.fill(nullptr);
        m_labels.fill(nullptr);
        return false;
    }
    const int32_t entryCount = ReadInt32(m_effectIds, 4);
    const uint64_t entries = entryCount > 0 ? static_cast<uint64_t>(entryCount) : 0;
    if (!InImage(kEffectHeaderSize, entries * kEffectEntrySize, effectSize) ||
        !FieldsTerminated(m_effectIds.data() + kEffectHeaderSize, static_cast<size_t>(entries), kEffectEntrySize,
                          sizeof(EffectIdEntry::fileName))) {
        LogPrint(kLogChannel, "effect id table refused: %d entries do not fit %zu bytes", entryCount, effectSize);
        m_names.fill(nullptr);
        m_labels.fill(nullptr);
        return false;
    }
    m_counts = counts;
    m_totalRows = static_cast<int32_t>(total);
    m_folders = m_fileTable.data() + foldersOffset;
    m_effectEntries = reinterpret_cast<const EffectIdEntry*>(m_effectIds.data() + kEffectHeaderSize);
    m_effectCount = static_cast<int32_t>(entries);
    m_relocated = true;
    return true;
}

void BattleResourceTable::AllocateSlots() {
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        std::vector<Slot>& slots = m_slots[category];
        if (slots.size() == static_cast<size_t>(kSlotCounts[category])) {
            continue;
        }
        slots.resize(static_cast<size_t>(kSlotCounts[category]));
        for (Slot& slot : slots) {
            slot.category = category;
            slot.row = -1;
        }
    }
}

BattleResourceTable::Slot* BattleResourceTable::FindSlot(int32_t category, int32_t column) {
    if (category < 0 || category >= kCategoryCount || column < 0 ||
        static_cast<size_t>(column) >= m_slots[category].size()) {
        return nullptr;
    }
    return &m_slots[category][static_cast<size_t>(column)];
}

const BattleResourceTable::Slot* BattleResourceTable::FindSlot(int32_t category, int32_t column) const {
    return const_cast<BattleResourceTable*>(this)->FindSlot(category, column);
}

void BattleResourceTable::ClearSlot(Slot& slot) {
    slot.row = -1;
    for (FileHandle*& file : slot.files) {
        if (file != nullptr) {
            FileLoader::GetInstance().Release(file);
            file->Destroy();
            file = nullptr;
        }
    }
    slot.data.fill(nullptr);
    slot.sizes.fill(0);
    slot.names.fill(nullptr);
    slot.requested = false;
    slot.demoState = 0;
}

int32_t BattleResourceTable::RowsBefore(int32_t group) const {
    int32_t rows = 0;
    for (int32_t before = 0; before < group && before < kGroupCount; ++before) {
        rows += m_counts[before];
    }
    return rows;
}

const char* BattleResourceTable::NameAt(int32_t globalRow, int32_t column) const {
    if (!m_relocated || globalRow < 0 || globalRow >= m_totalRows || column < 0 || column >= kColumns) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(m_names[0] + static_cast<size_t>(globalRow) * kRowSize +
                                         static_cast<size_t>(column) * kNameSize);
}

const char* BattleResourceTable::FolderAt(int32_t globalRow) const {
    if (!m_relocated || globalRow < 0 || globalRow >= m_totalRows) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(m_folders + static_cast<size_t>(globalRow) * kFolderSize);
}

void BattleResourceTable::AssignSlot(int32_t category, int32_t column, int32_t row, int32_t card) {
    Slot* slot = FindSlot(category, column);
    if (slot == nullptr) {
        return;
    }
    ReleaseSlot(category, column);
    if (row >= 0) {
        const int32_t group = kCategoryGroup[category];
        if (!m_relocated || row >= m_counts[group]) {
            LogPrint(kLogChannel, "battle slot %d/%d: row %d is not in the file table", category, column, row);
        } else {
            slot->row = row + RowsBefore(group);
        }
    }
    if (category >= 2 && category <= 7) {
        slot->card = card;
    }
}

std::string BattleResourceTable::RequestPath(const Slot& slot, int32_t column, const std::string& folder,
                                             const char* name) const {
    if (slot.category == 0 && m_languageFolder && column == 3) {
        // The language code without its underscore ("_en" -> "en").
        const char* suffix = LanguageSuffix(MessageTable::GetInstance().language);
        const std::string code = suffix[0] == '_' ? suffix + 1 : suffix;
        return folder + code + "/" + name;
    }
    if (slot.category >= 5 && slot.category <= 7 && column == 5) {
        const std::string stem(name, std::strlen(name) >= 4 ? std::strlen(name) - 4 : 0);
        return folder + stem + LanguageSuffix(MessageTable::GetInstance().language) + ".emb";
    }
    if (slot.category >= 2 && slot.category <= 4) {
        // The character's own event image: "<stem>M<form number>.bsk" when the file exists.
        const std::string stem = folder + "bsk/" + std::string(name, strnlen(name, 5));
        const CardDatabase* cards = CardDatabase::GetInstance();
        if (cards != nullptr && slot.card >= 0) {
            char numbered[32];
            FormatToBuffer(numbered, sizeof(numbered), "M%d.bsk", cards->GetFormNumber(slot.card));
            if (FileExists("resource/" + stem + numbered)) {
                return stem + numbered;
            }
        }
        return stem + ".bsk";
    }
    return folder + name;
}

void BattleResourceTable::LoadVoiceSheet(const Slot& slot, int32_t column, const char* name0) const {
    const int32_t side = slot.category == 5 ? 0 : 1;
    const CardDatabase* cards = CardDatabase::GetInstance();
    SoundManager* sound = SoundManager::GetInstance();
    if (slot.card < 0 || cards == nullptr || sound == nullptr || !cards->IsAvatarRaceCard(slot.card)) {
        return;
    }
    if ((m_slotUsers != nullptr && m_slotUsers->GetUnitVoiceFlag(side, column) != 0) ||
        VoiceOverrideFlags::Get(side, column) != 0) {
        return;
    }
    int32_t sheet = -1;
    std::string path;
    if (!MakeTechniqueVoiceSheet(slot.category, column, name0, cards->GetCharacterCode(slot.card), &sheet, &path)) {
        LogPrint(kLogChannel, "battle slot %d/%d: no voice sheet for this technique row", slot.category, column);
        return;
    }
    sound->LoadCueSheet(sheet, path);
}

int32_t BattleResourceTable::LoadSlot(int32_t category, int32_t column) {
    Slot* slot = FindSlot(category, column);
    if (slot == nullptr || slot->row < 0) {
        return -1;
    }
    if (slot->requested) {
        // Loading twice without assigning in between would drop the first requests.
        LogPrint(kLogChannel, "battle slot %d/%d: already requested, nothing more loaded", category, column);
        return 0;
    }
    slot->requested = true;
    const char* folderText = FolderAt(slot->row);
    const std::string folder = folderText != nullptr ? folderText : "";
    for (int32_t file = 0; file < kColumns; ++file) {
        const char* name = NameAt(slot->row, file);
        if (name == nullptr) {
            continue;
        }
        bool wanted = false;
        switch (category) {
        case 0:
            wanted = name[0] != 0 && (std::strstr(name, ".emb") != nullptr || std::strstr(name, ".dem") != nullptr ||
                                      std::strstr(name, ".bsk") != nullptr);
            break;
        case 2:
        case 3:
        case 4:
            wanted = file == 1;
            break;
        case 5:
        case 6:
        case 7:
            if (file == kVoiceFileColumn && category != 7) {
                LoadVoiceSheet(*slot, column, NameAt(slot->row, 0));
            }
            wanted = name[0] != 0 && (file == 0 || file == 1 || file == 3 || file == 5 || file == 7 || file == 8);
            break;
        case 10:
            wanted = name[0] != 0 && file != 12;
            break;
        default:
            wanted = name[0] != 0;
            break;
        }
        if (!wanted) {
            continue;
        }
        const std::string path = RequestPath(*slot, file, folder, name);
        // Folder and names come from the file table: a path that climbs out of the resource tree is refused.
        FileHandle* handle = nullptr;
        if (path.find("..") == std::string::npos) {
            handle = category == 10 ? OpenResourceFileDirect(path) : RequestResource(path);
        }
        if (handle == nullptr) {
            LogPrint(kLogChannel, "battle slot %d/%d: no request for resource/%s", category, column, path.c_str());
        }
        slot->files[static_cast<size_t>(file)] = handle;
        slot->names[static_cast<size_t>(file)] = name;
    }
    return 0;
}

bool BattleResourceTable::AreAllSlotsLoaded() {
    for (auto& category : m_slots) {
        for (Slot& slot : category) {
            for (size_t file = 0; file < slot.files.size(); ++file) {
                FileHandle* request = slot.files[file];
                if (request == nullptr) {
                    if (slot.names[file] != nullptr) {
                        return false; // requested, but no handle could be made
                    }
                    continue;
                }
                if (request->GetState() != kStateLoaded) {
                    return false;
                }
                if (slot.data[file] == nullptr) {
                    slot.data[file] = static_cast<uint8_t*>(request->GetData());
                    const int64_t size = request->GetSize();
                    slot.sizes[file] = slot.data[file] != nullptr && size > 0 ? static_cast<size_t>(size) : 0;
                }
            }
        }
    }
    return true;
}

bool BattleResourceTable::HasFailedSlot() {
    for (auto& category : m_slots) {
        for (Slot& slot : category) {
            for (size_t file = 0; file < slot.files.size(); ++file) {
                FileHandle* request = slot.files[file];
                if (request == nullptr) {
                    if (slot.names[file] != nullptr) {
                        return true;
                    }
                    continue;
                }
                request->GetState();
                if (request->IsFailed()) {
                    return true;
                }
            }
        }
    }
    return false;
}

void BattleResourceTable::ReleaseSlot(int32_t category, int32_t column) {
    Slot* slot = FindSlot(category, column);
    if (slot == nullptr) {
        return;
    }
    if (m_slotUsers != nullptr) {
        m_slotUsers->ReleaseSlotEffects(category, column);
        if (slot->data[1] != nullptr) {
            m_slotUsers->ForgetMotionEvents(slot->data[1]);
        }
    }
    ClearSlot(*slot);
}

uint8_t* BattleResourceTable::GetSlotFile(int32_t category, int32_t column, int32_t file) const {
    const Slot* slot = FindSlot(category, column);
    if (slot == nullptr || file < 0 || file >= kColumns) {
        return nullptr;
    }
    return slot->data[static_cast<size_t>(file)];
}

size_t BattleResourceTable::GetSlotFileSize(int32_t category, int32_t column, int32_t file) const {
    const Slot* slot = FindSlot(category, column);
    if (slot == nullptr || file < 0 || file >= kColumns || slot->data[static_cast<size_t>(file)] == nullptr) {
        return 0;
    }
    return slot->sizes[static_cast<size_t>(file)];
}

uint8_t* BattleResourceTable::GetSlotModel(int32_t category, int32_t column) const {
    return GetSlotFile(category, column, 0);
}

uint8_t* BattleResourceTable::GetSlotDemoData(int32_t category, int32_t column) {
    constexpr size_t kDemoFile = 7;
    Slot* slot = FindSlot(category, column);
    if (slot == nullptr || slot->files[kDemoFile] == nullptr) {
        return nullptr;
    }
    if (slot->demoState == 0) {
        FileHandle* request = slot->files[kDemoFile];
        if (request->GetState() != kStateLoaded || request->GetData() == nullptr || request->GetSize() <= 0) {
            return nullptr; // not arrived yet
        }
        auto* package = static_cast<uint8_t*>(request->GetData());
        const size_t size = static_cast<size_t>(request->GetSize());
        // Only a package in its stored form is relocated, once; anything else would be read unchecked.
        if (package[0] != '#') {
            LogPrint(kLogChannel, "battle slot %d/%d: demo package is not in its stored form", category, column);
            slot->demoState = -1;
        } else {
            slot->demoState = DemoPackage::Relocate(package, size) ? 1 : -1;
        }
    }
    return slot->demoState == 1 ? static_cast<uint8_t*>(slot->files[kDemoFile]->GetData()) : nullptr;
}

bool BattleResourceTable::FindEffectIds(int32_t category, int32_t column, int32_t variant, const uint8_t** effect,
                                        const uint8_t** materialSet, const uint8_t** texturePack) const {
    constexpr size_t kEffectFile = 3;
    const Slot* slot = FindSlot(category, column);
    if (slot == nullptr || slot->names[kEffectFile] == nullptr || slot->data[kEffectFile] == nullptr) {
        return false;
    }
    const EffectIdEntry* entry = FindEffectIdEntry(slot->names[kEffectFile], variant);
    if (entry == nullptr || entry->effectIndex == -1) {
        return false;
    }
    const uint8_t* container = slot->data[kEffectFile];
    const size_t size = slot->sizes[kEffectFile];
    if (size < kContainerHeaderSize) {
        LogPrint(kLogChannel, "battle slot %d/%d: effect container of %zu bytes has no header", category, column,
                   size);
        return false;
    }
    uint32_t count = 0;
    uint32_t table = 0;
    std::memcpy(&count, container + kContainerCountOffset, sizeof(count));
    std::memcpy(&table, container + kContainerTableOffset, sizeof(table));
    if (!InImage(table, static_cast<uint64_t>(count) * kContainerEntrySize, size)) {
        LogPrint(kLogChannel, "battle slot %d/%d: effect container table outside its %zu bytes", category, column,
                   size);
        return false;
    }
    // Item i: table entry i plus its first word; null for an index out of range, a 0 word or an item
    // outside the container.
    auto item = [&](int32_t index) -> const uint8_t* {
        if (index < 0 || static_cast<uint32_t>(index) >= count) {
            return nullptr;
        }
        const uint64_t at = table + static_cast<uint64_t>(index) * kContainerEntrySize;
        uint32_t word = 0;
        std::memcpy(&word, container + at, sizeof(word));
        if (word == 0 || at + word >= size) {
            return nullptr;
        }
        return container + at + word;
    };
    if (texturePack != nullptr) {
        *texturePack = item(entry->textureIndex);
    }
    if (effect != nullptr) {
        *effect = item(entry->effectIndex);
    }
    if (entry->materialIndex != -1 && materialSet != nullptr) {
        *materialSet = item(entry->materialIndex);
    }
    return true;
}

int32_t BattleResourceTable::GetSlotRow(int32_t category, int32_t column) const {
    const Slot* slot = FindSlot(category, column);
    return slot != nullptr ? slot->row : -1;
}

int32_t BattleResourceTable::GetSlotRequestCount(int32_t category, int32_t column) const {
    const Slot* slot = FindSlot(category, column);
    int32_t count = 0;
    if (slot != nullptr) {
        for (const FileHandle* file : slot->files) {
            count += file != nullptr ? 1 : 0;
        }
    }
    return count;
}

std::string BattleResourceTable::GetSlotPath(int32_t category, int32_t column, int32_t file) const {
    const Slot* slot = FindSlot(category, column);
    if (slot == nullptr || slot->row < 0) {
        return std::string();
    }
    const char* folder = FolderAt(slot->row);
    std::string path = folder != nullptr ? folder : "";
    if (file >= 0 && file < kColumns && slot->names[static_cast<size_t>(file)] != nullptr) {
        path += slot->names[static_cast<size_t>(file)];
    }
    return path;
}

int32_t BattleResourceTable::GetGroupCount(int32_t group) const {
    return group >= 0 && group < kGroupCount ? m_counts[group] : 0;
}

int32_t BattleResourceTable::FindFileIndex(int32_t kind, const char* name) const {
    if (kind < 0 || kind >= kCategoryCount || kFileIndexGroup[kind] < 0 || name == nullptr || !m_relocated) {
        return -1;
    }
    const int32_t group = kFileIndexGroup[kind];
    // The key is prefix + name in a 32-byte field: a longer name cannot be in the table.
    const size_t nameLength = std::strlen(name);
    if (nameLength + 2 >= kNameSize) {
        return -1;
    }
    char key[kNameSize] = {};
    std::memcpy(key, kGroupPrefix[group], 2);
    std::memcpy(key + 2, name, nameLength);
    const size_t compared = nameLength + 2;
    for (int32_t row = 0; row < m_counts[group]; ++row) {
        for (int32_t column = 0; column < SearchedColumns(group); ++column) {
            const char* entry = reinterpret_cast<const char*>(m_names[group] + static_cast<size_t>(row) * kRowSize +
                                                              static_cast<size_t>(column) * kNameSize);
            if (std::strncmp(key, entry, compared) == 0) {
                return row;
            }
        }
    }
    return -1;
}

int32_t BattleResourceTable::FindLabelIndex(int32_t kind, const char* label) const {
    if (kind < 0 || kind >= kCategoryCount || label == nullptr || !m_relocated) {
        return 0;
    }
    const int32_t group = kCategoryGroup[kind];
    if (m_counts[group] <= 0 || m_labels[group] == nullptr) {
        return 0;
    }
    for (int32_t row = 0; row < m_counts[group]; ++row) {
        const char* entry = reinterpret_cast<const char*>(m_labels[group] + static_cast<size_t>(row) * kLabelSize);
        if (entry[0] != 0 && std::strcmp(entry, label) == 0) {
            return row;
        }
    }
    return 0;
}

const char* BattleResourceTable::GetBgName(int32_t row) const {
    static char bgNameBuffer[kNameSize];
    std::memset(bgNameBuffer, 0, sizeof(bgNameBuffer));
    if (!m_relocated || row < 0 || row >= m_counts[1]) {
        return bgNameBuffer;
    }
    for (int32_t column = 0; column < kColumns; ++column) {
        const char* name = reinterpret_cast<const char*>(m_names[1] + static_cast<size_t>(row) * kRowSize +
                                                         static_cast<size_t>(column) * kNameSize);
        if (name[0] == 0) {
            continue;
        }
        // The name without its two-letter prefix, cut at the first '.'; a name of under three characters has
        // no stage name.
        const size_t length = strnlen(name, kNameSize);
        if (length > 2) {
            std::memcpy(bgNameBuffer, name + 2, length - 2);
            if (char* dot = std::strchr(bgNameBuffer, '.')) {
                std::memset(dot, 0, sizeof(bgNameBuffer) - static_cast<size_t>(dot - bgNameBuffer));
            }
        }
        break;
    }
    return bgNameBuffer;
}

const char* BattleResourceTable::GetSlotFileName(int32_t category, int32_t row, int32_t column) const {
    if (category < 0 || category >= kCategoryCount || row < 0) {
        return nullptr;
    }
    const int32_t group = kCategoryGroup[category];
    if (row >= m_counts[group]) {
        return nullptr;
    }
    return NameAt(row + RowsBefore(group), column);
}

std::string BattleResourceTable::GetRowFilePath(int32_t category, int32_t row, int32_t column) const {
    const char* name = GetSlotFileName(category, row, column);
    if (name == nullptr) {
        return std::string();
    }
    std::string path = FolderAt(row + RowsBefore(kCategoryGroup[category]));
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + name;
}

const EffectIdEntry* BattleResourceTable::FindEffectIdEntry(const char* fileName, int32_t variant) const {
    if (fileName == nullptr || m_effectEntries == nullptr || m_effectCount <= 0) {
        return nullptr;
    }
    // Both names without their last four characters (a shorter name is compared whole).
    auto stem = [](const char* text, size_t limit) {
        const size_t length = strnlen(text, limit);
        return std::string(text, length >= 4 ? length - 4 : length);
    };
    const std::string wanted = stem(fileName, 128);
    for (int32_t index = 0; index < m_effectCount; ++index) {
        const EffectIdEntry& entry = m_effectEntries[index];
        if (entry.variant == variant && stem(entry.fileName, sizeof(entry.fileName)) == wanted) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Vantor::Velk
