#pragma once
// The kit's process-wide state, shared by the product face (FileSystem.cpp, FileSystemLoad.cpp)
// and the harness face (ArchiveHarness.cpp). Used only inside this layer.

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/ArchiveSource.h"
#include "platform/archive/FileSystem.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace Platform::Os {
struct ThreadHandle;
}

namespace Platform::Archive {

struct Binder {
    std::vector<BindId> binds; // in bind order
};

struct Loader {
    int index = 0;
    bool inUse = false;
    LoadStatus status = LoadStatus::Stopped;
    DecryptCallback decrypt = nullptr;
    void* decryptData = nullptr;

    // The load in hand.
    Detail::ReadTarget target;
    std::string path;
    void* buffer = nullptr;
    int64_t loadedSize = 0;
    int stepsLeft = 0;
    bool queued = false;             // waiting for the server
    bool busy = false;               // the server is reading it now
    std::atomic<bool> cancel{false}; // set by DestroyLoader while busy
    std::shared_ptr<Harness::LoadRecord> record;
};

namespace Detail {

struct Bind {
    BindId id = kNoBind;
    Binder* binder = nullptr;
    Harness::BindKind kind = Harness::BindKind::ArchiveFile;
    std::string path;
    std::string systemPath;
    int32_t workSize = 0;
    BindStatus status = BindStatus::Binding;
    int stepsLeft = 0;
    bool inProgress = false;
    std::shared_ptr<const ArchiveSource> source; // archive binds, once complete
    std::shared_ptr<Harness::BindRecord> record;
};

struct PendingError {
    ErrorId id;
    std::string detail;
};

// Everything the kit holds. All fields are guarded by `mutex` unless noted; `serverMutex` lets one
// server step run at a time and is always taken before `mutex`.
class FileSystemState {
public:
    static FileSystemState& Get();

    std::mutex mutex;
    std::condition_variable changed; // loader no longer busy; work queued; mode changed; stop
    std::mutex serverMutex;

    bool initialized = false;
    LibraryConfig config;
    std::vector<std::unique_ptr<Binder>> binders;
    std::map<BindId, std::unique_ptr<Bind>> binds;
    BindId nextBindId = 1;
    std::vector<std::unique_ptr<Loader>> loaders;
    std::unordered_set<const Loader*> liveLoaders;
    std::deque<Loader*> loadQueue;
    int loadersInUse = 0;

    Os::ThreadHandle* worker = nullptr;
    bool stopWorker = false;

    ErrorCallback errorCallback = nullptr;
    void* errorUserData = nullptr;

    // Harness state.
    bool manualServer = false;
    int stepsPerOperation = 1;
    int loaderLimit = 0;
    int peakLoadersInUse = 0;
    std::vector<std::pair<std::string, Harness::BindFault>> bindFaults; // normalized suffixes
    std::unordered_set<std::string> readFaults;                         // normalized entry paths
    int failNextReads = 0;
    Harness::Counters counters;
    std::deque<std::shared_ptr<Harness::BindRecord>> bindRecords;
    std::deque<std::shared_ptr<Harness::LoadRecord>> loadRecords;
    std::deque<Harness::ErrorRecord> errorRecords;

    // Helpers; the caller holds `mutex`.
    bool IsLiveBinder(const Binder* binder) const;
    bool IsLiveLoader(const Loader* loader) const { return liveLoaders.count(loader) != 0; }
    Harness::BindFault BindFaultFor(const std::string& path) const;
    bool HasDueWork() const;
    void RecordBindStatus(Bind& bind, BindStatus status);
    void RecordLoadStatus(Loader& loader, LoadStatus status);
    void KeepBindRecord(std::shared_ptr<Harness::BindRecord> record);
    void KeepLoadRecord(std::shared_ptr<Harness::LoadRecord> record);

    // Records errors and hands them to the error callback. Call without holding `mutex`.
    void Report(const std::vector<PendingError>& errors);
    void Report(ErrorId id, const std::string& detail) { Report(std::vector<PendingError>{{id, detail}}); }

    // Finishes the binds and loads that are due. Takes `serverMutex`, then `mutex` as needed. A
    // manual step counts down each operation's steps; the worker finishes everything queued.
    void RunServerStep(bool manualStep);

    // Starts or stops the server thread (caller does not hold `mutex`).
    bool StartWorker();
    void StopWorker();
};

constexpr size_t kMaxRecords = 4096;

// The work area a bind of an archive with this many entries needs.
inline int32_t BindWorkSize(uint32_t entryCount) {
    return static_cast<int32_t>(1024 + 64 * int64_t{entryCount});
}

// Where a path leads through a binder.
struct Resolved {
    bool found = false;
    EntryInfo info;
    uint64_t fullSize = 0; // the entry's size (loose files may pass the 32-bit entry size)
    ReadTarget target;     // the whole entry
};

// Looks the path up through the binder (null: the file system). Ok with out->found telling whether
// it was found; NotInitialized, or InvalidArgument for a dead binder or null path. The caller does
// not hold the state's mutex.
Result Resolve(BinderHandle binder, const char* path, Resolved* out);

} // namespace Detail
} // namespace Platform::Archive
