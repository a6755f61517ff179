#pragma once
// The save-data manager: owns the fifteen save blocks, loads them at start-up and writes the blocks
// asked for by a bit mask. A request takes a snapshot of the selected blocks at once; Update then writes
// them, one file per run of a "save thread", while the frame loop goes on. Callers poll IsBusy and then
// read GetLastError. One instance: the constructor registers it, the destructor clears it. Everything
// but the file write runs on the main thread.

#include "game/data/SaveBlock.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Os {
struct ThreadHandle;
}

namespace Vantor {
struct StepState;
}

namespace Vantor::Velk {

class SaveDataManager {
public:
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateSaving = 1;   // first block of a request (indicator, notice timer)
    static constexpr int32_t kStateNextBlock = 2; // next block of the same request
    static constexpr int32_t kStateWaiting = 3;  // waiting for the save thread
    static constexpr int32_t kStateFinished = 6; // request written; next frame: next request or idle
    static constexpr int32_t kNoError = static_cast<int32_t>(SaveError::None);
    static constexpr int32_t kErrorRead = static_cast<int32_t>(SaveError::Read);
    static constexpr int32_t kErrorMissing = static_cast<int32_t>(SaveError::Missing);
    static constexpr int32_t kErrorWrite = static_cast<int32_t>(SaveError::Write);
    static constexpr uint32_t kAllBlocks = 0xFFFFFFFFu;
    static constexpr uint32_t kCommonBlock = 0x1;
    static constexpr int32_t kCurrentCommonStage = 2;
    static constexpr int32_t kNoticeFrames = 90;
    static constexpr uint32_t kSaveThreadStack = 0x10000;
    static constexpr size_t kMaxPathLength = 260;
    static constexpr size_t kTrailerLength = 12;

    // Registers the instance and the fifteen blocks (each resets itself).
    SaveDataManager();
    // Waits for a running save thread, writes what is still queued, then deletes the blocks.
    virtual ~SaveDataManager();
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // The registered manager, or null.
    static SaveDataManager* GetInstance();

    // The blocks in registration order (the common block first).
    const std::vector<std::unique_ptr<SaveBlock>>& Blocks() const { return m_blocks; }
    // The block whose bit is `bit`, or null.
    SaveBlock* FindBlock(uint32_t bit) const;

    // Reset of every block in registration order.
    void ResetAllBlocks();
    // Loads the common block: missing file: every block reset (a first start); refused: load failed.
    void LoadCommonBlock();
    // Loads every block the common block's stage allows; a missing or refused file resets every block.
    void LoadAll();
    // Whether every block file of the mask opens (false after a read error of a load).
    bool BlockFilesExist(uint32_t mask);

    // Starts or queues a save of the blocks of the mask (serialised now). A mask of no block does nothing.
    virtual void RequestSave(uint32_t blockMask);
    // Per-frame step; the game root calls it once per frame.
    void Update();

    // The save file of a block: save folder + "\" + name + "_0.dat"; empty without a save folder or when
    // longer than 260 characters.
    std::u16string MakeFilePath(const std::string& blockName) const;
    // Reads and checks a block file of `size` image bytes into destination. Returns 0, 1 (refused) or 2
    // (missing); a failure also sets the last error and is logged. *copied receives the bytes copied.
    int32_t ReadBlockFile(const std::u16string& path, uint8_t* destination, uint32_t size, uint32_t* copied);
    // Writes a block file; 0 or 4 (logged), the old file staying as it was. Any thread.
    static int32_t WriteBlockFile(const std::u16string& path, const uint8_t* image, uint32_t size);
    // The size of the file of a block of `size` image bytes.
    static uint32_t FileSizeFor(uint32_t size);

    int32_t GetState() const;
    bool IsSaving() const { return GetState() == kStateSaving; }
    bool IsBusy() const { return m_busy; }
    bool IsLoading() const { return m_loading; }
    int32_t GetLastError() const { return m_lastError; }
    bool IsLoadFailed() const { return m_loadFailed; }
    void ClearLoadFailed() { m_loadFailed = false; }
    // Saves still to start without the access indicator; the start-up sequence adds to it.
    int32_t& RequestCounter() { return m_silentSaves; }
    int32_t NoticeTimer() const { return m_noticeTimer; }
    uint32_t CurrentMask() const { return m_current.mask; }
    size_t QueuedRequests() const { return m_pending.size(); }
    int32_t CommonStage() const;
    void SetCommonStage(int32_t stage);
    // The folder the last refused load moved the block files into; empty when none.
    const std::u16string& LastKeptFolder() const { return m_lastKeptFolder; }

protected:
    // For test doubles of the manager: the state and the last error.
    void SetState(int32_t state);
    int32_t m_lastError = kNoError;

private:
    struct Entry {
        uint32_t bit = 0;
        std::string name;
        std::vector<uint8_t> bytes;
    };
    struct Request {
        uint32_t mask = 0;      // bits still to write
        uint32_t requested = 0; // every bit of the request
        std::deque<Entry> entries;
    };
    friend struct SaveWorkerAccess;

    Request BuildRequest(uint32_t mask) const;
    uint32_t LoadMask() const;
    void LoadBlock(SaveBlock& block);
    // ReadBlockFile's read and checks, leaving the image in the kept read buffer (valid until the next
    // read) instead of copying it.
    int32_t ReadBlockImage(const std::u16string& path, uint32_t size, const uint8_t** image);
    bool LoadBlocks(uint32_t mask);
    void LoadAndValidate();
    void StartWorker();
    void FinishEntry(int32_t error);
    void ResetAfterFailedLoad();
    void KeepBlockFiles();
    bool AnyBlockFilePresent() const;

    std::shared_ptr<StepState> m_step;
    bool m_loading = false;
    bool m_busy = false;
    std::deque<Request> m_pending;
    Request m_current;
    int32_t m_noticeTimer = 0;
    int32_t m_silentSaves = 0;
    std::vector<std::unique_ptr<SaveBlock>> m_blocks;
    Platform::Os::ThreadHandle* m_worker = nullptr;
    struct WorkerSync;
    std::unique_ptr<WorkerSync> m_sync;
    bool m_loadFailed = false;
    int32_t m_fileNumber = 0;
    std::u16string m_lastKeptFolder;
    // The buffers of the file reads, kept across files (main thread).
    struct ReadBuffers;
    std::unique_ptr<ReadBuffers> m_readBuffers;
};

// The signed-in platform user's display name; empty while the platform is not started.
std::string GetPlatformUserName();

} // namespace Vantor::Velk
