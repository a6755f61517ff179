#include "platform/audio/AudioHarness.h"

#include "platform/audio/AudioState.h"

namespace Platform::Audio::Harness {

using Detail::KitState;

void Reset() {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.ReleaseEverything();
        state.serverSteps = 0;
        state.readFaults.clear();
        state.failNextReads = 0;
        state.failNextPools = 0;
        state.failNextPlayers = 0;
        state.log.clear();
        state.errors.clear();
        state.errorCallback = nullptr;
        state.errorUserData = nullptr;
    }
    std::lock_guard<std::mutex> allocatorLock(state.allocatorMutex);
    state.allocate = nullptr;
    state.free = nullptr;
    state.allocatorData = nullptr;
}

void InjectReadFault(const std::string& pathSuffix) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.readFaults.push_back(Detail::NormalizeFaultPath(pathSuffix));
}

void FailNextReads(int count) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failNextReads = count;
}

void FailNextVoicePoolCreations(int count) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failNextPools = count;
}

void FailNextPlayerCreations(int count) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failNextPlayers = count;
}

void ClearFaults() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.readFaults.clear();
    state.failNextReads = 0;
    state.failNextPools = 0;
    state.failNextPlayers = 0;
}

void RunServerSteps(int count) {
    for (int i = 0; i < count; ++i) {
        ExecuteServer();
    }
}

uint64_t ServerSteps() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.serverSteps;
}

std::vector<PlaybackRecord> PlaybackLog() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.log.begin(), state.log.end()};
}

void ClearPlaybackLog() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.log.clear();
}

std::vector<PlaybackInfo> LivePlaybacks() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<PlaybackInfo> out;
    for (const Playback& playback : state.playbacks) {
        PlaybackInfo info;
        info.id = playback.id;
        info.player = playback.player;
        info.sheet = playback.cueData ? playback.cueData->acbPath : std::string();
        info.cueId = playback.cue.id;
        info.cueName = playback.cue.name;
        info.lengthMs = playback.cue.lengthMs;
        info.loop = playback.cue.loop;
        info.status = playback.status;
        info.paused = playback.paused;
        info.volume = playback.volume;
        info.elapsedMs = state.ElapsedMs(playback);
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<CueDataInfo> LoadedCueData() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<CueDataInfo> out;
    for (const auto& data : state.cueData) {
        out.push_back({data.get(), data->acbPath, data->awbPath, static_cast<int32_t>(data->sheet.cues.size())});
    }
    return out;
}

std::vector<PlayerInfo> Players() {
    KitState& state = KitState::Get();
    std::vector<PlayerInfo> out;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        for (const auto& player : state.players) {
            out.push_back({player.get(), player->volume, player->poolIdentifier, player->cueData, player->cueId,
                           PlayerStatus::Stop});
        }
    }
    for (PlayerInfo& info : out) {
        info.status = GetPlayerStatus(info.handle);
    }
    return out;
}

std::vector<VoicePoolInfo> VoicePools() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<VoicePoolInfo> out;
    for (const auto& pool : state.pools) {
        out.push_back({pool.get(), pool->config});
    }
    return out;
}

std::vector<StreamingBudgetInfo> StreamingBudgets() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.budgets;
}

std::optional<InitConfig> CurrentConfig() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return std::nullopt;
    }
    return state.config;
}

std::string RegisteredAcf() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.acfPath;
}

std::vector<ErrorRecord> Errors() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.errors.begin(), state.errors.end()};
}

void ClearErrors() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.errors.clear();
}

uint64_t AllocatedBytes() {
    return KitState::Get().allocatedBytes.load();
}

} // namespace Platform::Audio::Harness
