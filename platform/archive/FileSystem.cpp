#include "platform/archive/FileSystem.h"

#include "platform/archive/ArchivePath.h"
#include "platform/archive/FileSystemState.h"
#include "platform/os/Folders.h"

#include <algorithm>
#include <limits>

namespace Platform::Archive {

using Detail::Bind;
using Detail::FileSystemState;

namespace {

constexpr int32_t kAnalysisWorkSize = 16 * 1024;
constexpr uint64_t kMaxEntrySize = std::numeric_limits<uint32_t>::max();

Result CheckConfig(const LibraryConfig& config, int64_t* workSize) {
    if (config.version != kLibraryVersion) {
        return Result::VersionMismatch;
    }
    if (config.threadModel != 0 || config.numBinders < 0 || config.numLoaders < 0 || config.numGroupLoaders < 0 ||
        config.numStdioHandles < 0 || config.numInstallers < 0 || config.maxBinds < 0 || config.maxFiles < 0 ||
        config.maxPath < 0) {
        return Result::InvalidArgument;
    }
    const int64_t size = 4096 + int64_t{config.numBinders} * 256 +
                         int64_t{config.numLoaders} * (256 + int64_t{config.maxPath}) + int64_t{config.maxBinds} * 128 +
                         int64_t{config.maxFiles} * 64 + int64_t{config.numStdioHandles} * 64 +
                         int64_t{config.numGroupLoaders} * 64 + int64_t{config.numInstallers} * 1024;
    if (size > std::numeric_limits<int32_t>::max()) {
        return Result::InvalidArgument;
    }
    *workSize = size;
    return Result::Ok;
}

std::string SystemPath(const char* path) {
    return Os::ToSystemPath(std::string(path));
}

} // namespace

namespace Detail {

FileSystemState& FileSystemState::Get() {
    // Never destroyed: the server thread may still wait on it while the process exits.
    static FileSystemState* const state = new FileSystemState();
    return *state;
}

bool FileSystemState::IsLiveBinder(const Binder* binder) const {
    return std::any_of(binders.begin(), binders.end(), [binder](const auto& owned) { return owned.get() == binder; });
}

Harness::BindFault FileSystemState::BindFaultFor(const std::string& path) const {
    const std::string normalized = NormalizeEntryPath(path);
    for (const auto& [suffix, fault] : bindFaults) {
        if (normalized.size() >= suffix.size() &&
            normalized.compare(normalized.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return fault;
        }
    }
    return Harness::BindFault::None;
}

bool FileSystemState::HasDueWork() const {
    if (!loadQueue.empty()) {
        return true;
    }
    return std::any_of(binds.begin(), binds.end(), [](const auto& item) {
        return item.second->status == BindStatus::Binding && !item.second->inProgress;
    });
}

void FileSystemState::RecordBindStatus(Bind& bind, BindStatus status) {
    bind.status = status;
    if (bind.record) {
        bind.record->steps.push_back({static_cast<int32_t>(status), counters.serverSteps});
    }
}

void FileSystemState::KeepBindRecord(std::shared_ptr<Harness::BindRecord> record) {
    bindRecords.push_back(std::move(record));
    if (bindRecords.size() > kMaxRecords) {
        bindRecords.pop_front();
    }
}

void FileSystemState::Report(const std::vector<PendingError>& errors) {
    if (errors.empty()) {
        return;
    }
    ErrorCallback callback;
    void* userData;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const PendingError& error : errors) {
            errorRecords.push_back({error.id, error.detail});
            if (errorRecords.size() > kMaxRecords) {
                errorRecords.pop_front();
            }
        }
        callback = errorCallback;
        userData = errorUserData;
    }
    if (callback) {
        for (const PendingError& error : errors) {
            callback(userData, error.id, error.detail.c_str());
        }
    }
}

Result Resolve(BinderHandle binder, const char* path, Resolved* out) {
    *out = Resolved{};
    if (path == nullptr) {
        return Result::InvalidArgument;
    }
    FileSystemState& state = FileSystemState::Get();

    struct Candidate {
        BindId id;
        Harness::BindKind kind;
        std::shared_ptr<const ArchiveSource> source;
        std::string root;
    };
    std::vector<Candidate> candidates;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            return Result::NotInitialized;
        }
        if (binder != nullptr) {
            if (!state.IsLiveBinder(binder)) {
                return Result::InvalidArgument;
            }
            for (BindId id : binder->binds) {
                const Bind& bind = *state.binds.at(id);
                if (bind.status == BindStatus::Complete) {
                    candidates.push_back({id, bind.kind, bind.source, bind.systemPath});
                }
            }
        }
    }

    if (binder == nullptr) {
        std::string file;
        uint64_t size = 0;
        if (ResolveLooseFile("", SystemPath(path), &file, &size)) {
            out->found = true;
            out->fullSize = size;
            out->info.size = static_cast<uint32_t>(std::min(size, kMaxEntrySize));
            out->target.file = std::move(file);
            out->target.length = size;
        }
        return Result::Ok;
    }

    for (const Candidate& candidate : candidates) {
        if (candidate.kind == Harness::BindKind::Directory) {
            std::string file;
            uint64_t size = 0;
            if (IsConfinedRelativePath(path) && ResolveLooseFile(candidate.root, path, &file, &size)) {
                out->found = true;
                out->fullSize = size;
                out->info.size = static_cast<uint32_t>(std::min(size, kMaxEntrySize));
                out->info.bindId = candidate.id;
                out->target.file = std::move(file);
                out->target.length = size;
                return Result::Ok;
            }
            continue;
        }
        if (const SourceEntry* entry = candidate.source->Find(path)) {
            out->found = true;
            out->fullSize = entry->size;
            out->info.offset = entry->offset;
            out->info.size = entry->size;
            out->info.attribute = entry->attribute;
            out->info.bindId = candidate.id;
            if (candidate.source->IsFolder()) {
                out->target.file = entry->file;
            } else {
                out->target.archive = candidate.source;
                out->target.start = entry->offset;
            }
            out->target.length = entry->size;
            return Result::Ok;
        }
    }
    return Result::Ok;
}

} // namespace Detail

void SetErrorCallback(ErrorCallback callback, void* userData) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.errorCallback = callback;
    state.errorUserData = userData;
}

const char* ErrorMessage(ErrorId id) {
    switch (id) {
    case ErrorId::ArchiveUnreadable:
        return "archive file cannot be opened or read";
    case ErrorId::ArchiveInvalid:
        return "file is not a valid archive";
    case ErrorId::BindFailed:
        return "bind failed";
    case ErrorId::EntryNotFound:
        return "entry not found";
    case ErrorId::ReadFailed:
        return "read error while loading";
    case ErrorId::DecryptFailed:
        return "decryption callback failed";
    case ErrorId::NoFreeLoader:
        return "no free loader";
    case ErrorId::InvalidLoad:
        return "invalid load request";
    }
    return "unknown error";
}

Result CalculateLibraryWorkSize(const LibraryConfig& config, int32_t* workSize) {
    if (workSize == nullptr) {
        return Result::InvalidArgument;
    }
    int64_t size = 0;
    const Result checked = CheckConfig(config, &size);
    if (checked != Result::Ok) {
        return checked;
    }
    *workSize = static_cast<int32_t>(size);
    return Result::Ok;
}

Result InitializeLibrary(const LibraryConfig& config, void* work, int32_t workSize) {
    FileSystemState& state = FileSystemState::Get();
    int64_t needed = 0;
    const Result checked = CheckConfig(config, &needed);
    if (checked != Result::Ok) {
        return checked;
    }
    if (work == nullptr || workSize < needed) {
        return Result::WorkAreaTooSmall;
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.initialized) {
            return Result::Failed;
        }
        state.config = config;
        state.loaders.clear();
        for (int32_t i = 0; i < config.numLoaders; ++i) {
            auto loader = std::make_unique<Loader>();
            loader->index = i;
            state.loaders.push_back(std::move(loader));
        }
        state.loadersInUse = 0;
        state.stopWorker = false;
        state.initialized = true;
    }
    if (!state.StartWorker()) {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.loaders.clear();
        state.initialized = false;
        return Result::Failed;
    }
    return Result::Ok;
}

Result FinalizeLibrary() {
    FileSystemState& state = FileSystemState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            return Result::NotInitialized;
        }
    }
    state.StopWorker();
    std::lock_guard<std::mutex> server(state.serverMutex); // no step is running from here on
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto& [id, bind] : state.binds) {
        state.RecordBindStatus(*bind, BindStatus::Unbound);
    }
    for (auto& loader : state.loaders) {
        if (loader->inUse && loader->status == LoadStatus::Loading) {
            state.RecordLoadStatus(*loader, LoadStatus::Stopped);
        }
    }
    state.binds.clear();
    state.binders.clear();
    state.loadQueue.clear();
    state.liveLoaders.clear();
    state.loaders.clear();
    state.loadersInUse = 0;
    state.initialized = false;
    state.changed.notify_all();
    return Result::Ok;
}

Result CreateBinder(BinderHandle* binder) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (binder == nullptr) {
        return Result::InvalidArgument;
    }
    *binder = nullptr;
    if (static_cast<int32_t>(state.binders.size()) >= state.config.numBinders) {
        return Result::LimitReached;
    }
    state.binders.push_back(std::make_unique<Binder>());
    *binder = state.binders.back().get();
    return Result::Ok;
}

Result DestroyBinder(BinderHandle binder) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (!state.IsLiveBinder(binder)) {
        return Result::InvalidArgument;
    }
    for (BindId id : binder->binds) {
        auto found = state.binds.find(id);
        state.RecordBindStatus(*found->second, BindStatus::Unbound);
        state.binds.erase(found);
    }
    state.binders.erase(std::find_if(state.binders.begin(), state.binders.end(),
                                     [binder](const auto& owned) { return owned.get() == binder; }));
    return Result::Ok;
}

Result CalculateAnalysisWorkSize(const char* archivePath, int32_t* workSize) {
    if (archivePath == nullptr || workSize == nullptr) {
        return Result::InvalidArgument;
    }
    *workSize = kAnalysisWorkSize;
    return Result::Ok;
}

Result AnalyzeArchive(const char* archivePath, void* work, int32_t workSize, int32_t* bindWorkSize) {
    FileSystemState& state = FileSystemState::Get();
    if (archivePath == nullptr || bindWorkSize == nullptr) {
        return Result::InvalidArgument;
    }
    if (work == nullptr || workSize < kAnalysisWorkSize) {
        return Result::WorkAreaTooSmall;
    }
    Harness::BindFault fault;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            return Result::NotInitialized;
        }
        fault = state.BindFaultFor(archivePath);
    }
    ErrorId errorId = ErrorId::ArchiveUnreadable;
    std::string error;
    std::shared_ptr<const Detail::ArchiveSource> source;
    if (fault == Harness::BindFault::AnalysisFails) {
        error = std::string("\"") + archivePath + "\": injected analysis fault";
    } else {
        source = Detail::ArchiveSource::Open(SystemPath(archivePath), &errorId, &error);
    }
    if (!source) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            ++state.counters.analysesFailed;
        }
        state.Report(errorId, error);
        return Result::Failed;
    }
    *bindWorkSize = Detail::BindWorkSize(source->EntryCount());
    return Result::Ok;
}

namespace {

Result StartBind(BinderHandle binder, const char* path, Harness::BindKind kind, void* work, int32_t workSize,
                 BindId* bindId) {
    FileSystemState& state = FileSystemState::Get();
    if (path == nullptr || bindId == nullptr) {
        return Result::InvalidArgument;
    }
    *bindId = kNoBind;
    const std::string systemPath = SystemPath(path);
    if (kind == Harness::BindKind::ArchiveFile && Detail::IsFolder(systemPath)) {
        kind = Harness::BindKind::ArchiveFolder;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (!state.IsLiveBinder(binder)) {
        return Result::InvalidArgument;
    }
    if (kind != Harness::BindKind::Directory && work == nullptr) {
        return Result::WorkAreaTooSmall;
    }
    if (static_cast<int32_t>(state.binds.size()) >= state.config.maxBinds) {
        return Result::LimitReached;
    }
    auto bind = std::make_unique<Bind>();
    bind->id = state.nextBindId++;
    if (state.nextBindId == kNoBind) {
        state.nextBindId = 1;
    }
    bind->binder = binder;
    bind->kind = kind;
    bind->path = path;
    bind->systemPath = systemPath;
    bind->workSize = workSize;
    bind->stepsLeft = state.stepsPerOperation;
    bind->record = std::make_shared<Harness::BindRecord>();
    bind->record->id = bind->id;
    bind->record->path = path;
    bind->record->kind = kind;
    state.KeepBindRecord(bind->record);
    state.RecordBindStatus(*bind, BindStatus::Binding);
    ++state.counters.bindsStarted;
    *bindId = bind->id;
    binder->binds.push_back(bind->id);
    state.binds.emplace(bind->id, std::move(bind));
    state.changed.notify_all();
    return Result::Ok;
}

} // namespace

Result BindArchive(BinderHandle binder, const char* archivePath, void* work, int32_t workSize, BindId* bindId) {
    return StartBind(binder, archivePath, Harness::BindKind::ArchiveFile, work, workSize, bindId);
}

Result BindDirectory(BinderHandle binder, const char* folderPath, BindId* bindId) {
    return StartBind(binder, folderPath, Harness::BindKind::Directory, nullptr, 0, bindId);
}

Result GetBindStatus(BindId bindId, BindStatus* status) {
    FileSystemState& state = FileSystemState::Get();
    if (status == nullptr) {
        return Result::InvalidArgument;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    *status = BindStatus::Error;
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    auto found = state.binds.find(bindId);
    if (found == state.binds.end()) {
        return Result::InvalidArgument;
    }
    *status = found->second->status;
    return Result::Ok;
}

Result Unbind(BindId bindId) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    auto found = state.binds.find(bindId);
    if (found == state.binds.end()) {
        return Result::InvalidArgument;
    }
    std::vector<BindId>& list = found->second->binder->binds;
    list.erase(std::remove(list.begin(), list.end(), bindId), list.end());
    state.RecordBindStatus(*found->second, BindStatus::Unbound);
    state.binds.erase(found);
    return Result::Ok;
}

Result FindEntry(BinderHandle binder, const char* path, EntryInfo* info, bool* found) {
    if (info == nullptr || found == nullptr) {
        return Result::InvalidArgument;
    }
    *found = false;
    Detail::Resolved resolved;
    const Result result = Detail::Resolve(binder, path, &resolved);
    if (result != Result::Ok) {
        return result;
    }
    if (resolved.found && resolved.fullSize <= kMaxEntrySize) {
        *info = resolved.info;
        *found = true;
    }
    return Result::Ok;
}

Result GetFileSize(BinderHandle binder, const char* path, int64_t* size) {
    if (size == nullptr) {
        return Result::InvalidArgument;
    }
    *size = -1;
    Detail::Resolved resolved;
    const Result result = Detail::Resolve(binder, path, &resolved);
    if (result == Result::Ok && resolved.found) {
        *size = static_cast<int64_t>(resolved.fullSize);
    }
    return result;
}

} // namespace Platform::Archive
