#pragma once
// Harness face of the audio kit, for tests: reset, injected failures, and what the kit did — the
// playback log (sheet, cue, state, volume, time) and the objects alive. Thread-safe like the
// product face; Reset must not run while another thread uses the kit.

#include "platform/audio/AudioKit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Audio::Harness {

// Finalises the kit when it is initialised, then forgets every record and fault, the error
// callback and the user allocator.
void Reset();

// ---- Faults ----

// Every later read of a file whose path ends with pathSuffix (compared with "\" and "/" alike and
// without regard to ASCII case) fails as if the file were missing: settings, cue data and wave
// banks alike.
void InjectReadFault(const std::string& pathSuffix);
// The next `count` file reads fail as if the file were missing.
void FailNextReads(int count);
// The next `count` voice pool or player creations return null.
void FailNextVoicePoolCreations(int count);
void FailNextPlayerCreations(int count);
// Removes every injected fault.
void ClearFaults();

// Runs `count` server steps.
void RunServerSteps(int count);
// Server steps run since the kit was initialised.
uint64_t ServerSteps();

// ---- The playback log ----

enum class PlaybackEvent {
    Started,       // Start made the playback (status Prep)
    Playing,       // the first server step after the start
    Paused,        // PausePlayback(id, true) on a running playback
    Resumed,       // PausePlayback(id, false) or ResumePlayer on a paused one
    VolumeChanged, // UpdatePlayerAll gave it another volume
    Ended,         // a cue that does not loop reached its length
    Stopped,       // stopped by a call (playback, player, release of its cue data, pool or player)
};

struct PlaybackRecord {
    uint64_t serverStep = 0; // ServerSteps() when it happened
    PlaybackId id = kInvalidPlayback;
    PlaybackEvent event = PlaybackEvent::Started;
    std::string sheet; // the cue data path as given to LoadCueData
    int32_t cueId = -1;
    std::string cueName;
    PlaybackStatus status = PlaybackStatus::Prep; // after the event
    float volume = 1.0f;
    int64_t elapsedMs = 0; // played time at the event
    bool paused = false;
    int32_t voicePool = 0; // the player's voice pool identifier
};

// The most recent records (the oldest are dropped past 10,000), oldest first.
std::vector<PlaybackRecord> PlaybackLog();
void ClearPlaybackLog();

// ---- Objects alive ----

struct PlaybackInfo {
    PlaybackId id = kInvalidPlayback;
    PlayerHandle player = nullptr;
    std::string sheet;
    int32_t cueId = -1;
    std::string cueName;
    uint32_t lengthMs = 0;
    bool loop = false;
    PlaybackStatus status = PlaybackStatus::Prep;
    bool paused = false;
    float volume = 1.0f;
    int64_t elapsedMs = 0;
};
// Playbacks not yet removed, in start order.
std::vector<PlaybackInfo> LivePlaybacks();

struct CueDataInfo {
    CueDataHandle handle = nullptr;
    std::string acbPath;
    std::string awbPath; // empty when loaded without a wave bank
    int32_t cueCount = 0;
};
std::vector<CueDataInfo> LoadedCueData();

struct PlayerInfo {
    PlayerHandle handle = nullptr;
    float volume = 1.0f;
    int32_t voicePoolIdentifier = 0;
    CueDataHandle cueData = nullptr; // of the cue set, null when none
    int32_t cueId = -1;
    PlayerStatus status = PlayerStatus::Stop;
};
std::vector<PlayerInfo> Players();

struct VoicePoolInfo {
    VoicePoolHandle handle = nullptr;
    VoicePoolConfig config;
};
std::vector<VoicePoolInfo> VoicePools();

struct StreamingBudgetInfo {
    StreamingBudgetId id = kNoStreamingBudget;
    int32_t maxStreams = 0;
    int32_t maxBitrate = 0;
};
std::vector<StreamingBudgetInfo> StreamingBudgets();

// The configuration of the initialised kit; nullopt when not initialised.
std::optional<InitConfig> CurrentConfig();
// The path of the registered settings file as given; empty when none.
std::string RegisteredAcf();

struct ErrorRecord {
    ErrorId id = ErrorId::InvalidArgument;
    std::string message;
};
// Every error reported (the latest 1,000), oldest first.
std::vector<ErrorRecord> Errors();
void ClearErrors();

// Bytes of kit memory not yet freed (from the user allocator or the C heap).
uint64_t AllocatedBytes();

} // namespace Platform::Audio::Harness
