#pragma once
// Add-on content of the platform store: which add-ons are present, where a resource comes from when
// an add-on or a language pack can supply it, files loaded from add-on folders on a loader thread
// (one at a time, in request order), and the one-time rewards that come with an add-on.

#include "game/resource/FileHandle.h"
#include "game/resource/RewardEntry.h"

#include "platform/os/Sync.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Os {
struct ThreadHandle;
}

namespace Vantor::Velk {

class AddOnFileHandle;
class AddOnManager;
class ArchiveFile;

// The value that stands for "no add-on" wherever an add-on id is expected.
constexpr int32_t kNoAddOn = -1;

// The add-ons this program knows, in table order. Index 0 is a placeholder and never an add-on; the
// add-on at index i keeps its received-reward mark in bit i - 1 of the play data's reward bits.
constexpr std::array<int32_t, 4> KnownAddOnIds = {kNoAddOn, 4702210, 4709340, 4709341};

// The bonus add-on with a reward list, and the two content add-ons that ship archives of their own.
constexpr int32_t kBonusAddOnId = 4702210;
constexpr int32_t kContentAddOn1Id = 4709340;
constexpr int32_t kContentAddOn2Id = 4709341;

// Number of received-reward bits kept in the play data.
constexpr int32_t kAddOnRewardBitCount = 2000;

// Save blocks written after a reward grant.
constexpr uint32_t kAddOnRewardSaveMask = 0x100D;

// The rewards that come with an add-on, by add-on id; fixed at start-up.
const std::map<int32_t, std::vector<RewardEntry>>& AddOnRewardTable();

// Queue state (AddOnManager::QueueStep).
enum class AddOnQueueStep : int32_t {
    Idle = 0,
    Loading = 1,
};

// Reward state (SteamAddOnManager::RewardStep), read by the screen that drives a grant.
enum class AddOnRewardStep : int32_t {
    Idle = 0,
    Saving = 1,
    Saved = 2,
};

// One queued add-on file. Belongs to the manager's queue; the loader thread reads path, flags and
// buffer and writes file. handle and cancelled are guarded by the manager's lock.
struct AddOnRequest {
    int32_t addOnId = kNoAddOn;
    std::string path; // "resource/Addon" + id + "/" + requested path
    uint32_t flags = 0;
    void* buffer = nullptr;
    uint64_t bufferSize = 0;
    AddOnFileHandle* handle = nullptr; // the waiting handle (not owned); null once cancelled
    ArchiveFile* file = nullptr;       // the file the loader thread made (owned by whoever it went to)
    int32_t cancelled = 0;
};

// One entry of the language-pack table: the add-on that supplies a language's files.
struct LanguagePackEntry {
    int32_t language = 0;
    int32_t addOnId = kNoAddOn;
};

// A file handle whose file is loaded by the add-on manager's loader thread. Closing or deleting it
// first cancels its queued request. While its request is queued, its queries take the manager's lock
// (the loader thread hands the finished file over under it). Heap object; main thread only.
class AddOnFileHandle : public FileHandle {
public:
    explicit AddOnFileHandle(AddOnManager* manager) : m_manager(manager) {}
    ~AddOnFileHandle() override;

    int32_t Close() override;
    void* GetBuffer() const override;
    void* GetData() const override;
    int64_t GetSize() const override;
    const char* GetPath() const override;
    int32_t GetState() override;
    int32_t GetError() const override;

    // The manager it was requested from; null once the manager is gone.
    AddOnManager* Manager() const { return m_manager; }

private:
    friend class AddOnManager;
    friend struct AddOnLoaderAccess;
    template <class Fn> auto Locked(Fn query) const;

    AddOnManager* m_manager;  // not owned; null once the manager is gone
    bool m_queued = false;    // the manager's queue still holds its request (main thread)
    bool m_loadEnded = false; // the load ended without giving a file (guarded by the manager's lock)
};

// The add-on manager. Requests, cancels and Update belong to the main thread; the loader thread
// touches only its own request, the handle's file and the done flag, under the lock.
class AddOnManager {
public:
    AddOnManager();
    // Cancels every queued request, waits for a running loader thread to end, detaches the handles
    // still waiting (their state becomes -1) and frees the queue.
    virtual ~AddOnManager();
    AddOnManager(const AddOnManager&) = delete;
    AddOnManager& operator=(const AddOnManager&) = delete;

    // One step of the request queue; called once per frame by the game root.
    virtual void Update();

    // A new handle (owned by the caller) on which a synchronous read of the add-on's file has run,
    // successful or not; null when the add-on is not present. The flags, buffer and size are not used.
    virtual std::unique_ptr<FileHandle> OpenFile(int32_t addOnId, std::string_view path, uint32_t flags, void* buffer,
                                                 uint64_t bufferSize);

    // A new handle (owned by the caller) whose file is loaded by the loader thread; its state is 0 until
    // the thread has finished, then 6 or -1. Null when the add-on is not present. A caller buffer must
    // stay valid until the handle finishes or is closed.
    virtual std::unique_ptr<AddOnFileHandle> RequestFile(int32_t addOnId, std::string_view path, uint32_t flags,
                                                         void* buffer, uint64_t bufferSize);

    // Cancels the queued request of this handle, if any (thread-safe with the loader thread). Always 1.
    virtual int32_t CancelRequest(const AddOnFileHandle* handle);

    // Present add-ons: the ids of KnownAddOnIds other than -1 that the platform reports as owned.
    virtual int32_t CountPresent();
    // Clears the list and adds the present add-ons in table order. Always 1.
    virtual int32_t ListPresent(std::vector<int32_t>& out);
    virtual bool IsPresent(int32_t addOnId);

    // The process-wide manager (null before the SteamAddOnManager is made and after it is destroyed).
    static AddOnManager* GetInstance();

    // "resource/Addon" + decimal id + "/" + path (the path is appended as given).
    static std::string MakeAddOnPath(int32_t addOnId, std::string_view path);

    // True when the add-on is present and its folder holds the path (FileExists). False without a manager.
    static bool HasAddOnFile(int32_t addOnId, std::string_view path);

    // True when the path names a language-dependent file of a language whose pack is present. The path
    // is not checked against any file. False without a manager.
    static bool HasFile(std::string_view path);

    // The add-on of the language pack of the current text language (or of the given language); -1 when
    // the table has no entry for it, or without a manager.
    static int32_t LanguagePackId();
    static int32_t LanguagePackIdFor(int32_t language);

    // What tests and the owner read.
    AddOnQueueStep QueueStep() const { return m_queueStep; }
    size_t QueueLength() const { return m_queue.size(); }
    const AddOnRequest* CurrentRequest() const { return m_current; }
    bool HasLoaderThread() const { return m_loaderThread != nullptr; }

protected:
    // Removes the first request of the queue (and frees it).
    void PopFront();

private:
    friend class AddOnFileHandle;
    friend struct AddOnLoaderAccess;

    void StartLoad(AddOnRequest* request);
    void JoinLoader();
    void LockSpinning();

    AddOnQueueStep m_queueStep = AddOnQueueStep::Idle;
    std::list<std::unique_ptr<AddOnRequest>> m_queue;
    AddOnRequest* m_current = nullptr;
    Platform::Os::ThreadHandle* m_loaderThread = nullptr; // owned; joined and closed by JoinLoader
    AddOnRequest* m_loadingRequest = nullptr;             // the request the loader thread works on
    Platform::Os::SrwLock m_lock;
    int32_t m_done = 0; // guarded by m_lock
};

// The manager the game root makes. Registers itself as the process-wide instance while it lives, keeps
// the language-pack table and drives the granting of add-on rewards.
class SteamAddOnManager : public AddOnManager {
public:
    // Fills the language-pack table ({6, -1}, {7, -1}) and registers the instance.
    SteamAddOnManager();
    // Clears the instance pointer.
    ~SteamAddOnManager() override;

    // The queue step, then UpdateRewardSave.
    void Update() override;

    // When a grant's save is running and the save manager is idle: the reward-saved flag becomes 1 when
    // the save succeeded (else 0) and the reward state 2.
    virtual void UpdateRewardSave();
    // True when the add-on's received bit is set in the play data (false for ids outside the table).
    virtual bool IsRewardReceived(int32_t addOnId);
    // For id > 0: present and not received. For id <= 0: whether any reward is pending.
    virtual bool HasPendingReward(int32_t addOnId);
    // id > 0 and listed in KnownAddOnIds.
    virtual bool IsKnownAddOn(int32_t addOnId);
    // Clears the list and adds every present, known add-on with a pending reward, in table order. 1.
    virtual int32_t ListPendingRewards(std::vector<int32_t>& out);

    // Grants the add-on's rewards to the player, marks them received and asks for the save: 1 when a
    // grant started, 0 when a save is still running, nothing is pending or the add-on has no reward list.
    int32_t ClaimReward(int32_t addOnId);
    // Gives each entry of the add-on's reward list to the player, then stores the play data into its
    // save block. False (nothing changed) when the add-on has no list.
    bool ApplyRewardTable(int32_t addOnId);

    const std::vector<LanguagePackEntry>& LanguagePacks() const { return m_languagePacks; }
    // Replaces the language-pack table (the game ships {6, -1}, {7, -1}).
    void SetLanguagePacks(std::vector<LanguagePackEntry> table) { m_languagePacks = std::move(table); }

    AddOnRewardStep RewardStep() const { return m_rewardStep; }
    int32_t RewardAddOnId() const { return m_rewardAddOnId; }
    int32_t RewardSaved() const { return m_rewardSaved; }

private:
    AddOnRewardStep m_rewardStep = AddOnRewardStep::Idle;
    int32_t m_rewardAddOnId = kNoAddOn;
    int32_t m_rewardSaved = 0;
    std::vector<LanguagePackEntry> m_languagePacks;
};

} // namespace Vantor::Velk
