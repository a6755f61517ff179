// Loaders, the server step and the server thread of the kit.

#include "platform/archive/ArchivePath.h"
#include "platform/archive/FileSystem.h"
#include "platform/archive/FileSystemState.h"
#include "platform/os/Thread.h"

#include <algorithm>

namespace Platform::Archive {

using Detail::Bind;
using Detail::FileSystemState;
using Detail::PendingError;

namespace {

constexpr uint32_t kServerStackSize = 64 * 1024;

unsigned ServerThreadMain(void* argument) {
    auto& state = *static_cast<FileSystemState*>(argument);
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        state.changed.wait(lock, [&state] { return state.stopWorker || (!state.manualServer && state.HasDueWork()); });
        if (state.stopWorker) {
            return 0;
        }
        lock.unlock();
        state.RunServerStep(false);
        lock.lock();
    }
}

// What a server step does for one bind, decided under the lock and carried out without it.
struct BindWork {
    BindId id;
    Harness::BindKind kind;
    std::string path;
    std::string systemPath;
    int32_t workSize;
    Harness::BindFault fault;
};

struct LoadWork {
    Loader* loader;
    bool injectedFault;
    Detail::ReadTarget target;
    void* buffer;
    DecryptCallback decrypt;
    void* decryptData;
    std::string path;
};

} // namespace

namespace Detail {

void FileSystemState::RecordLoadStatus(Loader& loader, LoadStatus status) {
    loader.status = status;
    if (loader.record) {
        loader.record->steps.push_back({static_cast<int32_t>(status), counters.serverSteps});
    }
}

void FileSystemState::KeepLoadRecord(std::shared_ptr<Harness::LoadRecord> record) {
    loadRecords.push_back(std::move(record));
    if (loadRecords.size() > kMaxRecords) {
        loadRecords.pop_front();
    }
}

bool FileSystemState::StartWorker() {
    Os::ThreadHandle* created = Os::CreateThreadSuspended(kServerStackSize, &ServerThreadMain, this, nullptr);
    if (created == nullptr) {
        Report(ErrorId::ArchiveUnreadable, "cannot start the server thread");
        return false;
    }
    Os::SetThreadName(created, "ArchiveServer");
    {
        std::lock_guard<std::mutex> lock(mutex);
        worker = created;
    }
    Os::ResumeThread(created);
    return true;
}

void FileSystemState::StopWorker() {
    Os::ThreadHandle* stopping;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopWorker = true;
        stopping = worker;
        worker = nullptr;
        changed.notify_all();
    }
    if (stopping) {
        Os::WaitForThread(stopping, Os::kInfinite);
        Os::CloseThread(stopping);
    }
}

void FileSystemState::RunServerStep(bool manualStep) {
    std::lock_guard<std::mutex> server(serverMutex);
    std::vector<BindWork> bindWork;
    std::vector<LoadWork> loadWork;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!initialized) {
            return;
        }
        for (auto& [id, bind] : binds) {
            if (bind->status != BindStatus::Binding || bind->inProgress) {
                continue;
            }
            if (manualStep && --bind->stepsLeft > 0) {
                continue;
            }
            bind->inProgress = true;
            bindWork.push_back(
                {id, bind->kind, bind->path, bind->systemPath, bind->workSize, BindFaultFor(bind->path)});
        }
        std::deque<Loader*> waiting;
        for (Loader* loader : loadQueue) {
            if (manualStep && --loader->stepsLeft > 0) {
                waiting.push_back(loader);
                continue;
            }
            loader->queued = false;
            loader->busy = true;
            bool fault = readFaults.count(NormalizeEntryPath(loader->path)) != 0;
            if (!fault && failNextReads > 0) {
                --failNextReads;
                fault = true;
            }
            loadWork.push_back(
                {loader, fault, loader->target, loader->buffer, loader->decrypt, loader->decryptData, loader->path});
        }
        loadQueue.swap(waiting);
    }

    std::vector<PendingError> errors;
    for (BindWork& work : bindWork) {
        BindStatus status = BindStatus::Complete;
        std::shared_ptr<const ArchiveSource> source;
        uint32_t entryCount = 0;
        ErrorId errorId = ErrorId::BindFailed;
        std::string error;
        if (work.fault == Harness::BindFault::BindFails) {
            status = BindStatus::Error;
            error = "\"" + work.path + "\": injected bind fault";
        } else if (work.kind == Harness::BindKind::Directory) {
            if (!IsFolder(work.systemPath)) {
                status = BindStatus::Error;
                errorId = ErrorId::ArchiveUnreadable;
                error = "\"" + work.path + "\": no such folder";
            }
        } else {
            source = ArchiveSource::Open(work.systemPath, &errorId, &error);
            if (!source) {
                status = BindStatus::Error;
            } else {
                entryCount = source->EntryCount();
                if (work.workSize < BindWorkSize(entryCount)) {
                    status = BindStatus::Error;
                    errorId = ErrorId::BindFailed;
                    error = "\"" + work.path + "\": bind work area too small";
                    source.reset();
                }
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        auto found = binds.find(work.id);
        if (found == binds.end()) {
            continue; // unbound meanwhile
        }
        Bind& bind = *found->second;
        bind.inProgress = false;
        bind.source = std::move(source);
        if (bind.record) {
            bind.record->entryCount = entryCount;
        }
        RecordBindStatus(bind, status);
        if (status == BindStatus::Complete) {
            ++counters.bindsCompleted;
        } else {
            ++counters.bindsFailed;
            errors.push_back({errorId, error});
            if (errorId != ErrorId::BindFailed) {
                errors.push_back({ErrorId::BindFailed, "\"" + work.path + "\""});
            }
        }
    }

    for (LoadWork& work : loadWork) {
        Loader& loader = *work.loader;
        LoadStatus status = LoadStatus::Complete;
        std::string error;
        ReadOutcome outcome = ReadOutcome::Done;
        bool decryptCalled = false;
        int32_t decryptResult = 0;
        if (work.injectedFault) {
            outcome = ReadOutcome::Failed;
            error = "injected read error";
        } else {
            outcome = ReadRange(work.target, work.buffer, loader.cancel, &error);
        }
        if (outcome == ReadOutcome::Done && work.decrypt != nullptr && !loader.cancel.load()) {
            decryptCalled = true;
            decryptResult = work.decrypt(work.decryptData, work.buffer, work.target.length);
        }
        std::lock_guard<std::mutex> lock(mutex);
        loader.busy = false;
        changed.notify_all();
        if (loader.cancel.load() || outcome == ReadOutcome::Cancelled) {
            continue; // DestroyLoader is waiting for this loader
        }
        if (decryptCalled) {
            ++counters.decryptCalls;
            if (loader.record) {
                loader.record->decryptCalled = true;
                loader.record->decryptResult = decryptResult;
            }
        }
        if (outcome == ReadOutcome::Failed) {
            status = LoadStatus::Error;
            errors.push_back({ErrorId::ReadFailed, "\"" + work.path + "\": " + error});
        } else if (decryptCalled && decryptResult != 0) {
            status = LoadStatus::Error;
            errors.push_back({ErrorId::DecryptFailed, "\"" + work.path + "\""});
        }
        if (status == LoadStatus::Complete) {
            loader.loadedSize = static_cast<int64_t>(work.target.length);
            counters.bytesRead += work.target.length;
            ++counters.loadsCompleted;
        } else {
            ++counters.loadsFailed;
        }
        if (loader.record) {
            loader.record->loadedSize = loader.loadedSize;
        }
        RecordLoadStatus(loader, status);
    }
    Report(errors);
}

} // namespace Detail

void ExecuteServer() {
    FileSystemState& state = FileSystemState::Get();
    bool manual;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        ++state.counters.serverSteps;
        manual = state.manualServer;
    }
    if (manual) {
        state.RunServerStep(true);
    }
}

Result CreateLoader(LoaderHandle* loader) {
    FileSystemState& state = FileSystemState::Get();
    if (loader == nullptr) {
        return Result::InvalidArgument;
    }
    *loader = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            return Result::NotInitialized;
        }
        int limit = state.config.numLoaders;
        if (state.loaderLimit > 0) {
            limit = std::min(limit, state.loaderLimit);
        }
        if (state.loadersInUse < limit) {
            for (auto& slot : state.loaders) {
                if (!slot->inUse) {
                    slot->inUse = true;
                    slot->status = LoadStatus::Stopped;
                    slot->decrypt = nullptr;
                    slot->decryptData = nullptr;
                    slot->loadedSize = 0;
                    slot->record.reset();
                    state.liveLoaders.insert(slot.get());
                    ++state.loadersInUse;
                    state.peakLoadersInUse = std::max(state.peakLoadersInUse, state.loadersInUse);
                    *loader = slot.get();
                    return Result::Ok;
                }
            }
        }
        ++state.counters.loaderRefusals;
    }
    state.Report(ErrorId::NoFreeLoader, "all loaders are in use");
    return Result::NoFreeLoader;
}

Result DestroyLoader(LoaderHandle loader) {
    FileSystemState& state = FileSystemState::Get();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (!state.IsLiveLoader(loader)) {
        return Result::InvalidArgument;
    }
    if (loader->busy) {
        loader->cancel.store(true);
        state.changed.wait(lock, [&state, loader] { return !state.IsLiveLoader(loader) || !loader->busy; });
        if (!state.IsLiveLoader(loader)) {
            return Result::NotInitialized; // finalised meanwhile
        }
    }
    if (loader->queued) {
        state.loadQueue.erase(std::remove(state.loadQueue.begin(), state.loadQueue.end(), loader),
                              state.loadQueue.end());
        loader->queued = false;
    }
    if (loader->status == LoadStatus::Loading) {
        state.RecordLoadStatus(*loader, LoadStatus::Stopped);
    }
    loader->inUse = false;
    loader->status = LoadStatus::Stopped;
    loader->target = Detail::ReadTarget{};
    loader->buffer = nullptr;
    loader->record.reset();
    loader->cancel.store(false);
    state.liveLoaders.erase(loader);
    --state.loadersInUse;
    return Result::Ok;
}

Result SetDecryptCallback(LoaderHandle loader, DecryptCallback callback, void* userData) {
    FileSystemState& state = FileSystemState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (!state.IsLiveLoader(loader)) {
        return Result::InvalidArgument;
    }
    loader->decrypt = callback;
    loader->decryptData = callback ? userData : nullptr;
    return Result::Ok;
}

Result Load(LoaderHandle loader, BinderHandle binder, const char* path, int64_t offset, int64_t loadSize, void* buffer,
            int64_t bufferSize) {
    FileSystemState& state = FileSystemState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            return Result::NotInitialized;
        }
        if (!state.IsLiveLoader(loader) || loader->queued || loader->busy) {
            return Result::InvalidArgument;
        }
    }
    Detail::Resolved resolved;
    const Result resolvedResult = path ? Detail::Resolve(binder, path, &resolved) : Result::InvalidArgument;

    std::vector<PendingError> errors;
    Result result = Result::Ok;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            return Result::NotInitialized;
        }
        if (!state.IsLiveLoader(loader) || loader->queued || loader->busy) {
            return Result::InvalidArgument;
        }
        const std::string shownPath = path ? path : "";
        loader->path = shownPath;
        loader->loadedSize = 0;
        loader->buffer = buffer;
        loader->cancel.store(false);
        loader->record = std::make_shared<Harness::LoadRecord>();
        loader->record->loaderIndex = loader->index;
        loader->record->path = shownPath;
        loader->record->offset = offset;
        loader->record->requestedSize = loadSize;
        state.KeepLoadRecord(loader->record);
        ++state.counters.loadsStarted;

        uint64_t toRead = 0;
        if (resolvedResult != Result::Ok) {
            result = resolvedResult;
            errors.push_back({ErrorId::InvalidLoad, "\"" + shownPath + "\": bad binder or path"});
        } else if (!resolved.found) {
            result = Result::Failed;
            errors.push_back({ErrorId::EntryNotFound, "\"" + shownPath + "\""});
        } else if (offset < 0 || loadSize < 0 || bufferSize < 0 || static_cast<uint64_t>(offset) > resolved.fullSize) {
            result = Result::InvalidArgument;
            errors.push_back({ErrorId::InvalidLoad, "\"" + shownPath + "\": bad offset or size"});
        } else {
            toRead = std::min(static_cast<uint64_t>(loadSize), resolved.fullSize - static_cast<uint64_t>(offset));
            if (toRead > static_cast<uint64_t>(bufferSize) || (buffer == nullptr && toRead > 0)) {
                result = Result::InvalidArgument;
                errors.push_back({ErrorId::InvalidLoad, "\"" + shownPath + "\": buffer too small"});
            }
        }
        if (result != Result::Ok) {
            ++state.counters.loadsFailed;
            state.RecordLoadStatus(*loader, LoadStatus::Error);
        } else {
            loader->target = resolved.target;
            loader->target.start += static_cast<uint64_t>(offset);
            loader->target.length = toRead;
            loader->stepsLeft = state.stepsPerOperation;
            loader->queued = true;
            state.loadQueue.push_back(loader);
            state.RecordLoadStatus(*loader, LoadStatus::Loading);
            state.changed.notify_all();
        }
    }
    state.Report(errors);
    return result;
}

Result GetLoadStatus(LoaderHandle loader, LoadStatus* status) {
    FileSystemState& state = FileSystemState::Get();
    if (status == nullptr) {
        return Result::InvalidArgument;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    *status = LoadStatus::Error;
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (!state.IsLiveLoader(loader)) {
        return Result::InvalidArgument;
    }
    *status = loader->status;
    return Result::Ok;
}

Result GetLoadedSize(LoaderHandle loader, int64_t* size) {
    FileSystemState& state = FileSystemState::Get();
    if (size == nullptr) {
        return Result::InvalidArgument;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    *size = 0;
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    if (!state.IsLiveLoader(loader)) {
        return Result::InvalidArgument;
    }
    *size = loader->status == LoadStatus::Complete ? loader->loadedSize : 0;
    return Result::Ok;
}

} // namespace Platform::Archive
