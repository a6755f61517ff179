// Players, playbacks and the server step of the audio kit.

#include "platform/audio/AudioKit.h"

#include "platform/audio/AudioState.h"

#include <algorithm>

namespace Platform::Audio {

using Detail::KitState;
using Detail::PendingError;
using Harness::PlaybackEvent;

namespace {

constexpr const char* kDeadPlayer = ": null or dead player";

} // namespace

PlayerHandle CreatePlayer() {
    KitState& state = KitState::Get();
    PendingError error{ErrorId::NotInitialized, "CreatePlayer: not initialised"};
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.initialized) {
            if (state.failNextPlayers > 0) {
                --state.failNextPlayers;
                error = {ErrorId::CreationFailed, "CreatePlayer: creation failed"};
            } else {
                state.players.push_back(std::make_unique<Player>());
                return state.players.back().get();
            }
        }
    }
    state.Report(error.id, error.message);
    return nullptr;
}

void DestroyPlayer(PlayerHandle player) {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            state.StopWhere([live](const Playback& playback) { return playback.player == live; });
            state.players.erase(std::find_if(state.players.begin(), state.players.end(),
                                             [live](const auto& owned) { return owned.get() == live; }));
            return;
        }
    }
    state.Report(ErrorId::InvalidArgument, std::string("DestroyPlayer") + kDeadPlayer);
}

void SetVoicePoolIdentifier(PlayerHandle player, int32_t identifier) {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            live->poolIdentifier = identifier;
            return;
        }
    }
    state.Report(ErrorId::InvalidArgument, std::string("SetVoicePoolIdentifier") + kDeadPlayer);
}

namespace {

// Sets the cue found by `find` on the player; clears it when there is none.
template <typename Find>
bool SetCue(const char* call, PlayerHandle player, CueDataHandle cueData, const std::string& what, Find find) {
    KitState& state = KitState::Get();
    PendingError error{ErrorId::InvalidArgument, std::string(call) + kDeadPlayer};
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            live->cueData = nullptr;
            live->cueId = -1;
            CueData* data = state.LiveCueData(cueData);
            const Format::Cue* cue = data ? find(*data) : nullptr;
            if (cue != nullptr) {
                live->cueData = data;
                live->cueId = cue->id;
                return true;
            }
            error = data ? PendingError{ErrorId::CueNotFound,
                                        std::string(call) + ": no cue " + what + " in \"" + data->acbPath + "\""}
                         : PendingError{ErrorId::InvalidArgument, std::string(call) + ": null or dead cue data"};
        }
    }
    state.Report(error.id, error.message);
    return false;
}

} // namespace

bool SetCueId(PlayerHandle player, CueDataHandle cueData, int32_t cueId) {
    return SetCue("SetCueId", player, cueData, std::to_string(cueId),
                  [cueId](const CueData& data) { return data.FindId(cueId); });
}

bool SetCueName(PlayerHandle player, CueDataHandle cueData, const char* name) {
    const std::string text = name ? name : "";
    return SetCue("SetCueName", player, cueData, "\"" + text + "\"",
                  [&text](const CueData& data) { return data.FindName(text); });
}

PlaybackId Start(PlayerHandle player) {
    KitState& state = KitState::Get();
    PendingError error{ErrorId::InvalidArgument, std::string("Start") + kDeadPlayer};
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            const Format::Cue* cue = live->cueData ? live->cueData->FindId(live->cueId) : nullptr;
            auto pool = std::find_if(state.pools.begin(), state.pools.end(), [live](const auto& candidate) {
                return candidate->config.identifier == live->poolIdentifier;
            });
            if (cue == nullptr) {
                error = {ErrorId::NoCue, "Start: the player has no cue"};
            } else if (pool == state.pools.end()) {
                error = {ErrorId::NoVoicePool,
                         "Start: no voice pool with identifier " + std::to_string(live->poolIdentifier)};
            } else if (state.playbacks.size() >= static_cast<size_t>(state.config.maxVirtualVoices)) {
                error = {ErrorId::TooManyPlaybacks, "Start: every virtual voice is in use"};
            } else {
                Playback playback;
                playback.id = state.nextPlaybackId;
                state.nextPlaybackId = state.nextPlaybackId == INT32_MAX ? 1 : state.nextPlaybackId + 1;
                playback.player = live;
                playback.pool = pool->get();
                playback.cueData = live->cueData;
                playback.cue = *cue;
                playback.volume = live->volume;
                state.playbacks.push_back(playback);
                state.Record(playback, PlaybackEvent::Started);
                live->mode = Player::Mode::Started;
                live->newest = playback.id;
                return playback.id;
            }
            live->mode = Player::Mode::Error;
        }
    }
    state.Report(error.id, error.message);
    return kInvalidPlayback;
}

void StopPlayer(PlayerHandle player) {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            state.StopWhere([live](const Playback& playback) { return playback.player == live; });
            live->mode = Player::Mode::Stopped;
            return;
        }
    }
    state.Report(ErrorId::InvalidArgument, std::string("StopPlayer") + kDeadPlayer);
}

void ResumePlayer(PlayerHandle player) {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            for (Playback& playback : state.playbacks) {
                if (playback.player == live && playback.paused) {
                    playback.paused = false;
                    state.Record(playback, PlaybackEvent::Resumed);
                }
            }
            return;
        }
    }
    state.Report(ErrorId::InvalidArgument, std::string("ResumePlayer") + kDeadPlayer);
}

PlayerStatus GetPlayerStatus(PlayerHandle player) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const Player* live = state.LivePlayer(player);
    if (live == nullptr) {
        return PlayerStatus::Error;
    }
    switch (live->mode) {
    case Player::Mode::Stopped:
        return PlayerStatus::Stop;
    case Player::Mode::Error:
        return PlayerStatus::Error;
    case Player::Mode::Started:
        break;
    }
    if (const Playback* newest = state.FindPlayback(live->newest); newest && newest->status == PlaybackStatus::Prep) {
        return PlayerStatus::Prep;
    }
    const bool any = std::any_of(state.playbacks.begin(), state.playbacks.end(),
                                 [live](const Playback& playback) { return playback.player == live; });
    return any ? PlayerStatus::Playing : PlayerStatus::PlayEnd;
}

void SetPlayerVolume(PlayerHandle player, float volume) {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            live->volume = volume;
            return;
        }
    }
    state.Report(ErrorId::InvalidArgument, std::string("SetPlayerVolume") + kDeadPlayer);
}

void UpdatePlayerAll(PlayerHandle player) {
    KitState& state = KitState::Get();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Player* live = state.LivePlayer(player)) {
            for (Playback& playback : state.playbacks) {
                if (playback.player == live && playback.volume != live->volume) {
                    playback.volume = live->volume;
                    state.Record(playback, PlaybackEvent::VolumeChanged);
                }
            }
            return;
        }
    }
    state.Report(ErrorId::InvalidArgument, std::string("UpdatePlayerAll") + kDeadPlayer);
}

PlaybackStatus GetPlaybackStatus(PlaybackId id) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const Playback* playback = state.FindPlayback(id);
    return playback ? playback->status : PlaybackStatus::Removed;
}

void StopPlayback(PlaybackId id) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.StopWhere([id](const Playback& playback) { return playback.id == id; });
}

void PausePlayback(PlaybackId id, bool paused) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    Playback* playback = state.FindPlayback(id);
    if (playback != nullptr && playback->paused != paused) {
        playback->paused = paused;
        state.Record(*playback, paused ? PlaybackEvent::Paused : PlaybackEvent::Resumed);
    }
}

bool IsPlaybackPaused(PlaybackId id) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const Playback* playback = state.FindPlayback(id);
    return playback != nullptr && playback->paused;
}

int64_t GetPlaybackTimeMs(PlaybackId id) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    const Playback* playback = state.FindPlayback(id);
    return playback ? state.ElapsedMs(*playback) : -1;
}

void ExecuteServer() {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return;
    }
    ++state.serverSteps;
    const uint64_t frequency = static_cast<uint64_t>(state.config.serverFrequency);
    for (auto it = state.playbacks.begin(); it != state.playbacks.end();) {
        Playback& playback = *it;
        if (playback.status == PlaybackStatus::Prep) {
            playback.status = PlaybackStatus::Playing;
            state.Record(playback, PlaybackEvent::Playing);
        }
        if (!playback.paused) {
            ++playback.steps;
            if (!playback.cue.loop && playback.steps * 1000 >= uint64_t{playback.cue.lengthMs} * frequency) {
                playback.status = PlaybackStatus::Removed;
                state.Record(playback, PlaybackEvent::Ended);
                it = state.playbacks.erase(it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace Platform::Audio
