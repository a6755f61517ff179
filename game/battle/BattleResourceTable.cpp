#include "game/battle/BattleResourceTable.h"

#include "engine/core/Log.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/MessageTable.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

using namespace BattleTableLayout;

constexpr const char* kLogChannel = "Battle";
constexpr uint32_t kTableReadFlags = 0;
constexpr int32_t kStateLoaded = 6;

BattleResourceTable* g_instance = nullptr;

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

BattleResourceTable::BattleResourceTable() {
    m_fileTableRequest = FileLoader::GetInstance().Request(kFileTablePath, kTableReadFlags, nullptr, 0, 0);
    m_effectIdRequest = FileLoader::GetInstance().Request(kEffectIdTablePath, kTableReadFlags, nullptr, 0, 0);
    g_instance = this;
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
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

BattleResourceTable* BattleResourceTable::GetInstance() {
    return g_instance;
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
        // The label column of group 6 is kept as stored by the data tool and never read.
        const uint64_t labels = ReadUint64(m_fileTable, kLabelsOffset + 8 * group);
        if (group != 6 && labels != 0) {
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
    slot.names.fill(nullptr);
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
        return folder + "bsk/" + std::string(name, std::min<size_t>(std::strlen(name), 5)) + ".bsk";
    }
    return folder + name;
}

int32_t BattleResourceTable::LoadSlot(int32_t category, int32_t column) {
    Slot* slot = FindSlot(category, column);
    if (slot == nullptr || slot->row < 0) {
        return -1;
    }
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
        const std::string path = "resource/" + RequestPath(*slot, file, folder, name);
        // Folder and names come from the file table: a path that climbs out of the resource tree is refused.
        FileHandle* handle = path.find("..") == std::string::npos
                                 ? FileLoader::GetInstance().Request(path.c_str(), kTableReadFlags, nullptr, 0, 0)
                                 : nullptr;
        if (handle == nullptr) {
            LogPrint(kLogChannel, "battle slot %d/%d: no request for %s", category, column, path.c_str());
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
                    slot.data[file] = static_cast<const uint8_t*>(request->GetData());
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
    if (Slot* slot = FindSlot(category, column)) {
        ClearSlot(*slot);
    }
}

const uint8_t* BattleResourceTable::GetSlotFile(int32_t category, int32_t column, int32_t file) const {
    const Slot* slot = FindSlot(category, column);
    if (slot == nullptr || file < 0 || file >= kColumns) {
        return nullptr;
    }
    return slot->data[static_cast<size_t>(file)];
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
    // The key is prefix + name in a 32-byte field.
    char key[kNameSize] = {};
    std::strncpy(key, kGroupPrefix[group], sizeof(key) - 1);
    std::strncat(key, name, sizeof(key) - 1 - std::strlen(key));
    const size_t compared = std::min(std::strlen(name) + 2, std::strlen(key));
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
