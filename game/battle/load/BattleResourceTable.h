#pragma once
// The battle resource table: the battle file table and effect id table images ("Battle/QVFileTable64.bin",
// "Battle/QVEfctIDTable.etb") and the 13 categories of resource slots that load the files a row names.
// One instance for the whole run (created and deleted by the game root); a global pointer refers to it.
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class FileHandle;

// Layout constants of the two table images.
namespace BattleTableLayout {
inline constexpr int32_t kGroupCount = 8;
inline constexpr int32_t kCategoryCount = 13;
inline constexpr int32_t kColumns = 13;
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kRowSize = kNameSize * kColumns; // 416
inline constexpr size_t kLabelSize = 128;
inline constexpr size_t kFolderSize = 128;
inline constexpr size_t kCountsOffset = 4;
inline constexpr size_t kNamesOffset = 40;
inline constexpr size_t kLabelsOffset = 104;
inline constexpr size_t kFoldersOffset = 168;
inline constexpr size_t kHeaderSize = 232;
inline constexpr size_t kEffectHeaderSize = 12;
inline constexpr size_t kEffectEntrySize = 48;
// Relative to "resource/".
inline constexpr const char* kFileTablePath = "Battle/QVFileTable64.bin";
inline constexpr const char* kEffectIdTablePath = "Battle/QVEfctIDTable.etb";
// Slot counts per category 0..12.
inline constexpr std::array<int32_t, kCategoryCount> kSlotCounts = {115, 2, 9, 9, 5, 9, 9, 5, 9, 9, 1, 1, 0};
// File table group of each category.
inline constexpr std::array<int32_t, kCategoryCount> kCategoryGroup = {0, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7};
} // namespace BattleTableLayout

// One entry of the effect id table.
struct EffectIdEntry {
    char fileName[32];
    int32_t variant;
    int32_t effectIndex;
    int32_t textureIndex;
    int32_t materialIndex;
};
static_assert(sizeof(EffectIdEntry) == 48);

// What a battle keeps of the slots' files, and the battle state the slots read. The battle installs
// it on the table while it runs; with none installed no effect or model is touched and every unit's
// voice flag reads 0.
class BattleSlotUsers {
public:
    virtual ~BattleSlotUsers() = default;
    // Marks for deletion the effect instances of effect manager 1 that its table made for this slot.
    virtual void ReleaseSlotEffects(int32_t category, int32_t column) = 0;
    // Sets to null every motion event map entry of the battle's character models that is this image.
    virtual void ForgetMotionEvents(const uint8_t* image) = 0;
    // The battle state's per-unit voice flag of (side, column), index side x 9 + column.
    virtual uint8_t GetUnitVoiceFlag(int32_t side, int32_t column) const = 0;
};

// The technique voice cue sheet of a category 5 or 6 slot: name 0 of its row (which must hold "_CHARA";
// the ten characters from there are dropped, and the rest must hold a '_') and the unit's character code
// (no "..", '/' or '\\'). Sheet 23 + column (category 5) or 31 + column (category 6) and the path
// "resource/sound/bc<code in lower case>/CueSheet_BW<code><suffix from the stem's first '_'>".
bool MakeTechniqueVoiceSheet(int32_t category, int32_t column, const char* name0, const std::string& code,
                             int32_t* sheet, std::string* path);

// Marks a loaded motion event image ready before its first use: unless byte 0 is already '!', the
// 8 bytes at 24 are cleared when the uint32 at 28 is not 0, and byte 0 becomes '!'. An image shorter
// than 32 bytes is left as it is (logged). True when the image is marked (now or before).
bool MarkMotionEventImageReady(uint8_t* image, size_t size);

class BattleResourceTable {
public:
    // Opens both table files through the file loader; everything else empty.
    BattleResourceTable();
    // Releases both table requests and every slot's requests.
    virtual ~BattleResourceTable();
    BattleResourceTable(const BattleResourceTable&) = delete;
    BattleResourceTable& operator=(const BattleResourceTable&) = delete;

    // The global instance (set by the constructor, cleared by the destructor), or null.
    static BattleResourceTable* GetInstance();

    // True when both table files have reached state 6.
    bool IsLoaded();
    // True when either table file failed to load (state -1, or no request could be made). Start-up ends
    // with -7 on it.
    bool HasFailed();

    // Checks both loaded images (every count and offset against the image size), takes them and
    // allocates the slot arrays. False, with a log line and no lookups usable, when an image is malformed
    // or not loaded; the slot arrays are allocated in every case.
    bool Relocate();
    // The same over images given by the caller (copied).
    bool RelocateImages(const uint8_t* fileTable, size_t fileTableSize, const uint8_t* effectIds, size_t effectIdsSize);
    bool IsRelocated() const { return m_relocated; }

    // Releases the slot, then assigns row `row` of the category's group (negative: empty) and, for
    // categories 2 to 7, the card. Nothing for an invalid (category, column).
    void AssignSlot(int32_t category, int32_t column, int32_t row, int32_t card);
    // Requests the files of the slot's row (and, for a technique slot, the unit's voice cue sheet);
    // -1 when the slot is empty or invalid, else 0. A slot that has requested already requests
    // nothing more until it is assigned again.
    int32_t LoadSlot(int32_t category, int32_t column);
    // True when every requested file of every slot is loaded; fills the slots' data pointers.
    bool AreAllSlotsLoaded();
    // True when a requested file of some slot failed (it would keep AreAllSlotsLoaded false for good).
    bool HasFailedSlot();
    // Marks the slot's table-made effects for deletion, forgets its motion event image in the battle's
    // models and releases the slot's requests; the slot is empty again.
    void ReleaseSlot(int32_t category, int32_t column);

    // The battle's users of the slots (not owned), or null.
    void SetSlotUsers(BattleSlotUsers* users) { m_slotUsers = users; }
    BattleSlotUsers* GetSlotUsers() const { return m_slotUsers; }

    // Set while a caller loads a category-0 slot whose file 3 is language-specific.
    void SetLanguageFolder(bool on) { m_languageFolder = on; }
    bool GetLanguageFolder() const { return m_languageFolder; }

    // Loaded data of that file of the slot (writable: loaders mark what they prepared), or null.
    uint8_t* GetSlotFile(int32_t category, int32_t column, int32_t file) const;
    // Size in bytes of that loaded file, 0 when GetSlotFile gives null.
    size_t GetSlotFileSize(int32_t category, int32_t column, int32_t file) const;
    // The slot's motion package (file 0), or null.
    uint8_t* GetSlotModel(int32_t category, int32_t column) const;
    // The slot's demo package (file 7) relocated, or null: before it has arrived, when it was not
    // requested, or when it arrived malformed or not in its stored form (logged once).
    uint8_t* GetSlotDemoData(int32_t category, int32_t column);
    // The three items of the effect container (file 3) that the effect id table names for the slot's
    // file-3 name and the variant. False when the slot has no loaded file 3, the table has no usable
    // entry or the container's table does not fit it; an item whose index or offset is out of range is
    // null. A material index of -1 leaves *materialSet untouched.
    bool FindEffectIds(int32_t category, int32_t column, int32_t variant, const uint8_t** effect,
                       const uint8_t** materialSet, const uint8_t** texturePack) const;
    // Global row of the slot (-1 empty or invalid).
    int32_t GetSlotRow(int32_t category, int32_t column) const;
    // Number of file requests the slot holds.
    int32_t GetSlotRequestCount(int32_t category, int32_t column) const;
    // "folder + stored name" of that file of the slot; empty for an empty slot, the folder alone when
    // the file was not requested.
    std::string GetSlotPath(int32_t category, int32_t column, int32_t file) const;

    // Lookups over the file table (usable after a successful Relocate).
    int32_t GetGroupCount(int32_t group) const;
    // Row of the first group row with a column beginning with prefix + name; -1 when none or kind not accepted.
    int32_t FindFileIndex(int32_t kind, const char* name) const;
    // Row whose label equals `label`; 0 when none.
    int32_t FindLabelIndex(int32_t kind, const char* label) const;
    // The name column of (category, row, column), or null.
    const char* GetSlotFileName(int32_t category, int32_t row, int32_t column) const;
    // Folder of the global row (with a '/' added when missing) + name; empty for a negative category or row.
    std::string GetRowFilePath(int32_t category, int32_t row, int32_t column) const;
    // Stage name of background row `row`: its first non-empty name without the "BG" prefix and without the
    // extension. Points into one buffer that the next call overwrites; empty when there is none.
    const char* GetBgName(int32_t row) const;
    // The first effect id entry of that file name (extension ignored) and variant, or null.
    const EffectIdEntry* FindEffectIdEntry(const char* fileName, int32_t variant) const;

private:
    struct Slot {
        int32_t category = 0;
        int32_t row = -1;
        std::array<FileHandle*, BattleTableLayout::kColumns> files{};
        std::array<uint8_t*, BattleTableLayout::kColumns> data{};
        std::array<size_t, BattleTableLayout::kColumns> sizes{};
        std::array<const char*, BattleTableLayout::kColumns> names{};
        int32_t card = -1;
        bool requested = false;
        int8_t demoState = 0; // 0 not looked at, 1 relocated here, -1 refused
    };

    Slot* FindSlot(int32_t category, int32_t column);
    const Slot* FindSlot(int32_t category, int32_t column) const;
    void ClearSlot(Slot& slot);
    int32_t RowsBefore(int32_t group) const;
    const char* NameAt(int32_t globalRow, int32_t column) const;
    const char* FolderAt(int32_t globalRow) const;
    std::string RequestPath(const Slot& slot, int32_t column, const std::string& folder, const char* name) const;
    void LoadVoiceSheet(const Slot& slot, int32_t column, const char* name0) const;

    FileHandle* m_fileTableRequest = nullptr; // owned
    FileHandle* m_effectIdRequest = nullptr;  // owned
    std::array<std::vector<Slot>, BattleTableLayout::kCategoryCount> m_slots;
    bool m_relocated = false;
    bool m_languageFolder = false;
    BattleSlotUsers* m_slotUsers = nullptr;

    void AllocateSlots();

    // Copies of the images and views into them, valid after a successful Relocate.
    std::vector<uint8_t> m_fileTable;
    std::vector<uint8_t> m_effectIds;
    std::array<int32_t, BattleTableLayout::kGroupCount> m_counts{};
    std::array<const uint8_t*, BattleTableLayout::kGroupCount> m_names{};
    std::array<const uint8_t*, BattleTableLayout::kGroupCount> m_labels{};
    const uint8_t* m_folders = nullptr;
    int32_t m_totalRows = 0;
    const EffectIdEntry* m_effectEntries = nullptr;
    int32_t m_effectCount = 0;
};

} // namespace Vantor::Velk
