#pragma once
// Internal state of the audio kit, shared by its source files. Not for use outside
// platform/audio.

#include "platform/audio/AudioHarness.h"
#include "platform/audio/AudioKit.h"
#include "platform/audio/CueSheetFormat.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Audio {

// Kit memory: taken from the allocator that was current when it was made and given back to the
// same one.
class KitMemory {
public:
    KitMemory() = default;
    KitMemory(const KitMemory&) = delete;
    KitMemory& operator=(const KitMemory&) = delete;
    KitMemory(KitMemory&& other) noexcept { *this = std::move(other); }
    KitMemory& operator=(KitMemory&& other) noexcept;
    ~KitMemory() { Free(); }

    // False when the allocator returned null (the object stays empty).
    bool Allocate(uint32_t size);
    void Free();
    uint8_t* Data() const { return static_cast<uint8_t*>(m_data); }
    uint32_t Size() const { return m_size; }

private:
    void* m_data = nullptr;
    uint32_t m_size = 0;
    AllocateFunction m_allocate = nullptr;
    FreeFunction m_free = nullptr;
    void* m_userData = nullptr;
};

struct CueData {
    std::string acbPath;
    std::string awbPath;
    KitMemory acbImage; // kept while the cue data lives, as the kit's own copy
    KitMemory awbImage;
    Format::CueSheet sheet;
    std::map<int32_t, size_t> byId;
    std::map<std::string, size_t> byName;

    const Format::Cue* FindId(int32_t id) const;
    const Format::Cue* FindName(const std::string& name) const;
};

struct VoicePool {
    VoicePoolConfig config;
};

struct Player {
    enum class Mode { Stopped, Error, Started };
    float volume = 1.0f;
    int32_t poolIdentifier = 0;
    CueData* cueData = nullptr;
    int32_t cueId = -1;
    Mode mode = Mode::Stopped;
    PlaybackId newest = kInvalidPlayback;
};

struct Playback {
    PlaybackId id = kInvalidPlayback;
    Player* player = nullptr;
    VoicePool* pool = nullptr;
    CueData* cueData = nullptr;
    Format::Cue cue;
    PlaybackStatus status = PlaybackStatus::Prep;
    bool paused = false;
    float volume = 1.0f;
    uint64_t steps = 0; // server steps played
};

namespace Detail {

struct PendingError {
    ErrorId id;
    std::string message;
};

class KitState {
public:
    static KitState& Get();

    std::mutex mutex;

    // Configuration that outlives initialisation.
    ErrorCallback errorCallback = nullptr;
    void* errorUserData = nullptr;

    // The allocator has its own lock: kit memory is taken without the kit's lock and given back
    // under it.
    std::mutex allocatorMutex;
    AllocateFunction allocate = nullptr;
    FreeFunction free = nullptr;
    void* allocatorData = nullptr;
    std::atomic<uint64_t> allocatedBytes{0};

    bool initialized = false;
    InitConfig config;
    uint64_t serverSteps = 0;
    PlaybackId nextPlaybackId = 1;

    std::string acfPath;
    KitMemory acfImage;
    bool acfRegistered = false;

    std::vector<Harness::StreamingBudgetInfo> budgets;
    StreamingBudgetId nextBudgetId = 0;

    std::vector<std::unique_ptr<CueData>> cueData;
    std::vector<std::unique_ptr<VoicePool>> pools;
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Playback> playbacks; // alive, in start order

    // Faults.
    std::vector<std::string> readFaults; // normalised suffixes
    int failNextReads = 0;
    int failNextPools = 0;
    int failNextPlayers = 0;

    // Records.
    std::deque<Harness::PlaybackRecord> log;
    std::deque<Harness::ErrorRecord> errors;

    // Lookups under the lock; null for dead handles.
    CueData* LiveCueData(CueDataHandle handle) const;
    VoicePool* LivePool(VoicePoolHandle handle) const;
    Player* LivePlayer(PlayerHandle handle) const;
    Playback* FindPlayback(PlaybackId id);

    int64_t ElapsedMs(const Playback& playback) const;
    void Record(const Playback& playback, Harness::PlaybackEvent event);
    // Ends every playback for which the predicate holds, logging `Stopped`; under the lock.
    template <typename Predicate> void StopWhere(Predicate predicate) {
        for (auto it = playbacks.begin(); it != playbacks.end();) {
            if (predicate(*it)) {
                it->status = PlaybackStatus::Removed;
                Record(*it, Harness::PlaybackEvent::Stopped);
                it = playbacks.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Everything made since Initialize is released; under the lock.
    void ReleaseEverything();

    // Reports errors to the log and the callback. Must be called without the lock.
    void Report(const std::vector<PendingError>& errors);
    void Report(ErrorId id, std::string message) { Report(std::vector<PendingError>{{id, std::move(message)}}); }
};

// Reads a whole file through the file-system kit into kit memory. False with *error set when the
// file is missing, unreadable or a read fault was injected for it. Called without the lock.
bool ReadKitFile(Archive::BinderHandle binder, const char* path, KitMemory* out, PendingError* error);

// A path as read faults compare it: "\" turned into "/", ASCII letters in lower case.
std::string NormalizeFaultPath(const std::string& path);

} // namespace Detail
} // namespace Platform::Audio
