// Initialisation, settings file, streaming budgets, cue data and voice pools of the audio kit.

#include "platform/audio/AudioKit.h"

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace Platform::Audio {

using Detail::KitState;
using Detail::PendingError;

namespace {

constexpr size_t kMaxLogRecords = 10000;
constexpr size_t kMaxErrorRecords = 1000;

bool ValidConfig(const InitConfig& config) {
    return config.serverFrequency >= 1 && config.serverFrequency <= 1000 && config.maxVirtualVoices >= 1 &&
           config.outputSampleRate >= 1 && config.outputChannels >= 1 && config.outputChannels <= 8 &&
           config.numBuses >= 1 && config.numBuses <= 64;
}

bool ValidPoolConfig(const VoicePoolConfig& config) {
    return config.numVoices >= 1 && config.maxChannels >= 1 && config.maxChannels <= 8 && config.maxSamplingRate >= 1 &&
           config.rendererType >= 0;
}

std::string Text(const char* path) {
    return path ? std::string(path) : std::string();
}

} // namespace

// ---- KitMemory ----

KitMemory& KitMemory::operator=(KitMemory&& other) noexcept {
    if (this != &other) {
        Free();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_allocate = other.m_allocate;
        m_free = other.m_free;
        m_userData = other.m_userData;
    }
    return *this;
}

bool KitMemory::Allocate(uint32_t size) {
    Free();
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.allocatorMutex);
        m_allocate = state.allocate;
        m_free = state.free;
        m_userData = state.allocatorData;
    }
    const uint32_t request = std::max<uint32_t>(size, 1);
    m_data = m_allocate ? m_allocate(m_userData, request) : std::malloc(request);
    if (m_data == nullptr) {
        return false;
    }
    m_size = size;
    state.allocatedBytes += request;
    return true;
}

void KitMemory::Free() {
    if (m_data == nullptr) {
        return;
    }
    if (m_free) {
        m_free(m_userData, m_data);
    } else {
        std::free(m_data);
    }
    KitState::Get().allocatedBytes -= std::max<uint32_t>(m_size, 1);
    m_data = nullptr;
    m_size = 0;
}

// ---- CueData ----

const Format::Cue* CueData::FindId(int32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : &sheet.cues[it->second];
}

const Format::Cue* CueData::FindName(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &sheet.cues[it->second];
}

// ---- KitState ----

namespace Detail {

KitState& KitState::Get() {
    static KitState* state = new KitState(); // lives until process exit, past static destructors
    return *state;
}

CueData* KitState::LiveCueData(CueDataHandle handle) const {
    for (const auto& data : cueData) {
        if (data.get() == handle && handle != nullptr) {
            return data.get();
        }
    }
    return nullptr;
}

VoicePool* KitState::LivePool(VoicePoolHandle handle) const {
    for (const auto& pool : pools) {
        if (pool.get() == handle && handle != nullptr) {
            return pool.get();
        }
    }
    return nullptr;
}

Player* KitState::LivePlayer(PlayerHandle handle) const {
    for (const auto& player : players) {
        if (player.get() == handle && handle != nullptr) {
            return player.get();
        }
    }
    return nullptr;
}

Playback* KitState::FindPlayback(PlaybackId id) {
    if (id == kInvalidPlayback) {
        return nullptr;
    }
    for (Playback& playback : playbacks) {
        if (playback.id == id) {
            return &playback;
        }
    }
    return nullptr;
}

int64_t KitState::ElapsedMs(const Playback& playback) const {
    return static_cast<int64_t>(playback.steps * 1000 / static_cast<uint64_t>(config.serverFrequency));
}

void KitState::Record(const Playback& playback, Harness::PlaybackEvent event) {
    Harness::PlaybackRecord record;
    record.serverStep = serverSteps;
    record.id = playback.id;
    record.event = event;
    record.sheet = playback.cueData ? playback.cueData->acbPath : std::string();
    record.cueId = playback.cue.id;
    record.cueName = playback.cue.name;
    record.status = playback.status;
    record.volume = playback.volume;
    record.elapsedMs = ElapsedMs(playback);
    record.paused = playback.paused;
    record.voicePool = playback.player ? playback.player->poolIdentifier : 0;
    log.push_back(std::move(record));
    if (log.size() > kMaxLogRecords) {
        log.pop_front();
    }
}

void KitState::ReleaseEverything() {
    StopWhere([](const Playback&) { return true; });
    players.clear();
    pools.clear();
    cueData.clear();
    budgets.clear();
    acfImage.Free();
    acfPath.clear();
    acfRegistered = false;
    initialized = false;
}

void KitState::Report(const std::vector<PendingError>& pending) {
    ErrorCallback callback;
    void* userData;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const PendingError& error : pending) {
            errors.push_back({error.id, error.message});
            if (errors.size() > kMaxErrorRecords) {
                errors.pop_front();
            }
        }
        callback = errorCallback;
        userData = errorUserData;
    }
    if (callback) {
        for (const PendingError& error : pending) {
            callback(userData, error.id, error.message.c_str());
        }
    }
}

} // namespace Detail

// ---- Product face ----

void SetErrorCallback(ErrorCallback callback, void* userData) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.errorCallback = callback;
    state.errorUserData = userData;
}

Result SetUserAllocator(AllocateFunction allocate, FreeFunction free, void* userData) {
    if ((allocate == nullptr) != (free == nullptr)) {
        return Result::InvalidArgument;
    }
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.initialized) {
        return Result::Failed;
    }
    std::lock_guard<std::mutex> allocatorLock(state.allocatorMutex);
    state.allocate = allocate;
    state.free = free;
    state.allocatorData = allocate ? userData : nullptr;
    return Result::Ok;
}

Result Initialize(const InitConfig& config) {
    KitState& state = KitState::Get();
    std::vector<PendingError> errors;
    Result result = Result::Ok;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.initialized) {
            result = Result::AlreadyInitialized;
        } else if (!ValidConfig(config)) {
            result = Result::InvalidArgument;
            errors.push_back({ErrorId::InvalidArgument, "Initialize: configuration value out of range"});
        } else {
            state.initialized = true;
            state.config = config;
            state.serverSteps = 0;
        }
    }
    if (!errors.empty()) {
        state.Report(errors);
    }
    return result;
}

Result Finalize() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    state.ReleaseEverything();
    return Result::Ok;
}

bool IsInitialized() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.initialized;
}

int32_t StreamBitrate(int32_t channels, int32_t sampleRate) {
    if (channels <= 0 || sampleRate <= 0) {
        return 0;
    }
    const int64_t bits = int64_t{channels} * sampleRate * 16;
    return static_cast<int32_t>(std::min<int64_t>(bits, INT32_MAX));
}

StreamingBudgetId CreateStreamingBudget(int32_t maxStreams, int32_t maxBitrate) {
    KitState& state = KitState::Get();
    PendingError error{ErrorId::InvalidArgument, ""};
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            error = {ErrorId::NotInitialized, "CreateStreamingBudget: not initialised"};
        } else if (maxStreams < 1 || maxBitrate < 1) {
            error = {ErrorId::InvalidArgument, "CreateStreamingBudget: stream count or bit rate below 1"};
        } else {
            const StreamingBudgetId id = state.nextBudgetId++;
            state.budgets.push_back({id, maxStreams, maxBitrate});
            return id;
        }
    }
    state.Report(error.id, error.message);
    return kNoStreamingBudget;
}

Result DestroyStreamingBudget(StreamingBudgetId id) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return Result::NotInitialized;
    }
    auto it = std::find_if(state.budgets.begin(), state.budgets.end(),
                           [id](const Harness::StreamingBudgetInfo& budget) { return budget.id == id; });
    if (it == state.budgets.end()) {
        return Result::InvalidArgument;
    }
    state.budgets.erase(it);
    return Result::Ok;
}

bool RegisterAcf(Archive::BinderHandle binder, const char* path) {
    KitState& state = KitState::Get();
    auto precondition = [&state]() -> std::optional<PendingError> {
        if (!state.initialized) {
            return PendingError{ErrorId::NotInitialized, "RegisterAcf: not initialised"};
        }
        if (state.acfRegistered) {
            return PendingError{ErrorId::AcfRegistered, "RegisterAcf: \"" + state.acfPath + "\" is registered"};
        }
        return std::nullopt;
    };
    if (path == nullptr) {
        state.Report(ErrorId::InvalidArgument, "RegisterAcf: null path");
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        if (auto error = precondition()) {
            lock.unlock();
            state.Report(error->id, error->message);
            return false;
        }
    }
    KitMemory image;
    PendingError error{ErrorId::FileUnreadable, ""};
    if (!Detail::ReadKitFile(binder, path, &image, &error)) {
        state.Report(error.id, error.message);
        return false;
    }
    std::string reason;
    if (!Format::ParseAcf(image.Data(), image.Size(), nullptr, &reason)) {
        state.Report(ErrorId::FormatInvalid, "\"" + std::string(path) + "\": " + reason);
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        if (auto failure = precondition()) {
            lock.unlock();
            state.Report(failure->id, failure->message);
            return false;
        }
        state.acfImage = std::move(image);
        state.acfPath = path;
        state.acfRegistered = true;
    }
    return true;
}

void UnregisterAcf() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.acfImage.Free();
    state.acfPath.clear();
    state.acfRegistered = false;
}

CueDataHandle LoadCueData(Archive::BinderHandle acbBinder, const char* acbPath, Archive::BinderHandle awbBinder,
                          const char* awbPath) {
    KitState& state = KitState::Get();
    if (acbPath == nullptr) {
        state.Report(ErrorId::InvalidArgument, "LoadCueData: null cue data path");
        return nullptr;
    }
    if (!IsInitialized()) {
        state.Report(ErrorId::NotInitialized, "LoadCueData: not initialised");
        return nullptr;
    }

    auto data = std::make_unique<CueData>();
    data->acbPath = acbPath;
    data->awbPath = Text(awbPath);
    PendingError error{ErrorId::FileUnreadable, ""};
    if (!Detail::ReadKitFile(acbBinder, acbPath, &data->acbImage, &error)) {
        state.Report(error.id, error.message);
        return nullptr;
    }
    std::string reason;
    if (!Format::ParseCueSheet(data->acbImage.Data(), data->acbImage.Size(), &data->sheet, &reason)) {
        state.Report(ErrorId::FormatInvalid, "\"" + data->acbPath + "\": " + reason);
        return nullptr;
    }
    if (awbPath != nullptr) {
        if (!Detail::ReadKitFile(awbBinder, awbPath, &data->awbImage, &error)) {
            state.Report(error.id, error.message);
            return nullptr;
        }
        Format::WaveBank bank;
        if (!Format::ParseWaveBank(data->awbImage.Data(), data->awbImage.Size(), &bank, &reason)) {
            state.Report(ErrorId::FormatInvalid, "\"" + data->awbPath + "\": " + reason);
            return nullptr;
        }
        if (bank.bankId != data->sheet.bankId) {
            state.Report(ErrorId::WaveBankMismatch,
                         "\"" + data->awbPath + "\" is not the wave bank of \"" + data->acbPath + "\"");
            return nullptr;
        }
    }
    for (size_t i = 0; i < data->sheet.cues.size(); ++i) {
        data->byId.emplace(data->sheet.cues[i].id, i);
        data->byName.emplace(data->sheet.cues[i].name, i);
    }

    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        lock.unlock();
        state.Report(ErrorId::NotInitialized, "LoadCueData: finalised during the load");
        return nullptr;
    }
    CueData* handle = data.get();
    state.cueData.push_back(std::move(data));
    return handle;
}

int32_t GetCueCount(CueDataHandle cueData) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const CueData* data = state.LiveCueData(cueData);
    return data ? static_cast<int32_t>(data->sheet.cues.size()) : 0;
}

bool CueExists(CueDataHandle cueData, int32_t cueId) {
    return GetCueInfoById(cueData, cueId, nullptr);
}

bool CueExistsByName(CueDataHandle cueData, const char* name) {
    return GetCueInfoByName(cueData, name, nullptr);
}

namespace {

bool CopyCue(const Format::Cue* cue, CueInfo* info) {
    if (cue == nullptr) {
        return false;
    }
    if (info) {
        info->id = cue->id;
        info->name = cue->name;
        info->lengthMs = cue->lengthMs;
        info->loop = cue->loop;
    }
    return true;
}

} // namespace

bool GetCueInfoById(CueDataHandle cueData, int32_t cueId, CueInfo* info) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const CueData* data = state.LiveCueData(cueData);
    return data && CopyCue(data->FindId(cueId), info);
}

bool GetCueInfoByName(CueDataHandle cueData, const char* name, CueInfo* info) {
    if (name == nullptr) {
        return false;
    }
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const CueData* data = state.LiveCueData(cueData);
    return data && CopyCue(data->FindName(name), info);
}

void ReleaseCueData(CueDataHandle cueData) {
    KitState& state = KitState::Get();
    std::unique_ptr<CueData> released; // destroyed after the lock is left
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        CueData* data = state.LiveCueData(cueData);
        if (data != nullptr) {
            state.StopWhere([data](const Playback& playback) { return playback.cueData == data; });
            for (auto& player : state.players) {
                if (player->cueData == data) {
                    player->cueData = nullptr;
                    player->cueId = -1;
                }
            }
            auto it = std::find_if(state.cueData.begin(), state.cueData.end(),
                                   [data](const auto& owned) { return owned.get() == data; });
            released = std::move(*it);
            state.cueData.erase(it);
        }
    }
    if (!released) {
        state.Report(ErrorId::InvalidArgument, "ReleaseCueData: null or dead handle");
    }
}

VoicePoolHandle CreateVoicePool(const VoicePoolConfig& config) {
    KitState& state = KitState::Get();
    PendingError error{ErrorId::InvalidArgument, ""};
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.initialized) {
            error = {ErrorId::NotInitialized, "CreateVoicePool: not initialised"};
        } else if (!ValidPoolConfig(config)) {
            error = {ErrorId::InvalidArgument, "CreateVoicePool: configuration value out of range"};
        } else if (state.failNextPools > 0) {
            --state.failNextPools;
            error = {ErrorId::CreationFailed, "CreateVoicePool: creation failed"};
        } else {
            auto pool = std::make_unique<VoicePool>();
            pool->config = config;
            VoicePool* handle = pool.get();
            state.pools.push_back(std::move(pool));
            return handle;
        }
    }
    state.Report(error.id, error.message);
    return nullptr;
}

void DestroyVoicePool(VoicePoolHandle pool) {
    KitState& state = KitState::Get();
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        VoicePool* live = state.LivePool(pool);
        if (live != nullptr) {
            found = true;
            state.StopWhere([live](const Playback& playback) { return playback.pool == live; });
            state.pools.erase(std::find_if(state.pools.begin(), state.pools.end(),
                                           [live](const auto& owned) { return owned.get() == live; }));
        }
    }
    if (!found) {
        state.Report(ErrorId::InvalidArgument, "DestroyVoicePool: null or dead handle");
    }
}

} // namespace Platform::Audio
