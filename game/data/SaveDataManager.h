#pragma once
// The save-data manager: the fifteen named save blocks, their loading at start-up and the saves asked
// for by a bit mask of blocks. A request takes a snapshot of the selected blocks at once; Update writes
// them through the installed SaveBlockStorage over the next frames while the frame loop goes on. One
// registered instance (GetInstance / SetInstance). Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class SaveCommonData;

// Where block files live. The manager never touches files itself.
class SaveBlockStorage {
public:
    virtual ~SaveBlockStorage() = default;
    virtual bool Exists(const std::string& blockName) = 0;
    // False when the block file cannot be read.
    virtual bool Read(const std::string& blockName, std::vector<uint8_t>* bytes) = 0;
    // False when the block file cannot be written.
    virtual bool Write(const std::string& blockName, const std::vector<uint8_t>& bytes) = 0;
};

class SaveDataManager {
public:
    static constexpr int32_t kStateIdle = 0;     // no save running
    static constexpr int32_t kStateSaving = 1;   // a request is being written
    static constexpr int32_t kStateFinished = 6; // the current request is written; next frame: next or idle
    static constexpr int32_t kNoError = 0;
    static constexpr int32_t kErrorWrite = -1; // a block could not be written (or no storage)
    static constexpr int32_t kErrorRead = -2;  // a block could not be read
    static constexpr uint32_t kAllBlocks = 0xFFFFFFFFu;
    static constexpr uint32_t kCommonBlock = 0x1;
    static constexpr int32_t kCurrentCommonStage = 2;

    struct Block {
        const char* name;
        uint32_t bit;
    };
    // The fifteen blocks in registration order (the common block first).
    static const std::vector<Block>& Blocks();

    // Registers the blocks. Does not register the instance (SetInstance does).
    SaveDataManager();
    // Clears the registered instance when it is this manager.
    virtual ~SaveDataManager();
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // The registered manager, or null. Not owned here; the owner clears it before destroying it.
    static SaveDataManager* GetInstance();
    static void SetInstance(SaveDataManager* manager);

    // Uses storage (not owned; null = none: every block is missing and every write fails).
    void SetStorage(SaveBlockStorage* storage) { m_storage = storage; }

    // Resets every block to its defaults (the common block through SaveCommonData::InitLanguage). Creates
    // the common block (owned by the manager) when none exists.
    void ResetAllBlocks();
    // Loads the common block. Missing file: blocks reset, no error (a first start). Unreadable or
    // malformed file: the load error flag is set and the common block is reset.
    void LoadCommonBlock();
    // Loads every block the common block's stage allows (stage <= 0: none; 1: all but common and patch;
    // 2+: all but common). Missing files: blocks reset. A failed read sets the load error flag.
    void LoadAll();
    // True when the file of every block in the mask exists (false while the last error is set).
    bool BlockFilesExist(uint32_t mask);

    // Asks for the blocks whose bits are set to be written: started at once when idle (state 1),
    // queued while a save runs. Bits with no block are ignored.
    virtual void RequestSave(uint32_t blockMask);
    // Per-frame step: writes the current request (state 1 -> 6), then takes the next queued request or
    // goes idle (6 -> 1 or 0).
    void Update();

    // 1 while a request is being written, 6 just after, 0 when idle.
    int32_t GetState() const { return m_state; }
    bool IsSaving() const { return m_state == kStateSaving; }
    bool IsBusy() const { return m_busy; }
    // 0 when the last operation succeeded.
    int32_t GetLastError() const { return m_lastError; }
    bool IsLoadFailed() const { return m_loadFailed; }
    void ClearLoadFailed() { m_loadFailed = false; }
    // Saves still to start silently (without the access indicator); the start-up sequence adds to it.
    int32_t& RequestCounter() { return m_silentSaves; }
    // The mask of the request being written (0 when idle).
    uint32_t CurrentMask() const { return m_current.mask; }
    size_t QueuedRequests() const { return m_pending.size(); }
    // Common block format stage (0 when no common block exists).
    int32_t CommonStage() const;
    void SetCommonStage(int32_t stage);

protected:
    int32_t m_state = kStateIdle;
    int32_t m_lastError = kNoError;

private:
    struct Entry {
        uint32_t bit;
        std::string name;
        std::vector<uint8_t> bytes;
    };
    struct Request {
        uint32_t mask = 0;
        std::vector<Entry> entries;
    };
    Request BuildRequest(uint32_t mask) const;
    std::vector<uint8_t> Serialize(uint32_t bit) const;
    bool LoadBlock(const Block& block);
    uint32_t LoadMask() const;

    SaveBlockStorage* m_storage = nullptr;
    Request m_current;
    std::deque<Request> m_pending;
    int32_t m_silentSaves = 0;
    bool m_busy = false;
    bool m_loadFailed = false;
    bool m_loading = false;
    std::vector<std::vector<uint8_t>> m_otherBlocks; // images of the blocks without a class of their own
    std::unique_ptr<SaveCommonData> m_common;        // when the manager made the common block
};

} // namespace Vantor::Velk
