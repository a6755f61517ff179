#pragma once
// The audio kit: initialisation, the project settings file (ACF), streaming budgets, cue data
// (cue sheets: an ".acb" cue file with its ".awb" wave bank, see CueSheetFormat.h), voice pools,
// players and their playbacks, and the server step that moves time on.
//
// Call order the kit expects:
//   SetErrorCallback, SetUserAllocator (optional, before Initialize) -> Initialize(config)
//   CreateStreamingBudget; RegisterAcf(binder, path)
//   LoadCueData -> CreateVoicePool -> CreatePlayer -> SetVoicePoolIdentifier
//   SetCueId / SetCueName -> Start -> GetPlaybackStatus until Removed (3)
//   once per frame: ExecuteServer
//   DestroyStreamingBudget, UnregisterAcf, Finalize (every handle is dead afterwards; calls on
//   dead handles do nothing and answer as for a missing object).
//
// Time: nothing moves between server steps. Each ExecuteServer advances every playback that is
// not paused by 1 / serverFrequency seconds (1/60 s by default). A started playback is in Prep
// until the next server step; in that step it turns Playing and its time begins to run. A cue
// that does not loop ends (Removed) in the step in which its played time reaches its length; a
// looping cue plays until stopped.
//
// Mixing is null: nothing is heard. Volumes, pauses and states are kept and reported exactly.
//
// Files are read through the file-system kit (platform/archive): a binder handle and a path
// relative to it, or a null binder and a path of the operating system's file system. Reads are
// synchronous; in the file-system kit's manual-server mode the read drives its server itself.
// The kit's memory for file images comes from the user allocator when one is set.
//
// Every function may be called from any thread. The error callback runs on the calling thread,
// never under the kit's lock, and may call the kit.

#include "platform/archive/FileSystem.h"

#include <cstdint>
#include <string>

namespace Platform::Audio {

struct CueData;
struct VoicePool;
struct Player;
using CueDataHandle = CueData*;     // owned by the kit; null on failure
using VoicePoolHandle = VoicePool*; // owned by the kit; null on failure
using PlayerHandle = Player*;       // owned by the kit; null on failure

// Playback ids are positive and come round again only after 2^31 - 1 starts.
using PlaybackId = int32_t;
constexpr PlaybackId kInvalidPlayback = -1;

using StreamingBudgetId = int32_t;
constexpr StreamingBudgetId kNoStreamingBudget = -1;

enum class Result : int32_t {
    Ok = 0,
    Failed = -1,
    InvalidArgument = -2,
    NotInitialized = -3,
    AlreadyInitialized = -4,
};

enum class PlayerStatus : int32_t {
    Stop = 0,    // never started, or stopped through StopPlayer
    Prep = 1,    // its newest playback waits for the next server step
    Playing = 2, // a playback of the player plays (paused ones count)
    PlayEnd = 3, // every playback it started has ended or was stopped one by one
    Error = 4,   // its last Start failed
};

enum class PlaybackStatus : int32_t {
    Prep = 1,
    Playing = 2,
    Removed = 3, // ended or stopped; also the answer for kInvalidPlayback and unknown ids
};

enum class ErrorId : int32_t {
    NotInitialized = 1,   // a call that needs the kit initialised
    InvalidArgument = 2,  // a null or dead handle, a bad configuration or value
    FileUnreadable = 3,   // a file is missing or cannot be read
    FormatInvalid = 4,    // a file is not in the kit's format
    WaveBankMismatch = 5, // the wave bank does not belong to the cue data
    AcfRegistered = 6,    // a settings file is registered already
    CueNotFound = 7,      // no cue of that id or name in the cue data
    NoCue = 8,            // Start on a player without a cue
    NoVoicePool = 9,      // Start on a player whose voice pool identifier names no pool
    OutOfMemory = 10,     // the allocator returned null
    CreationFailed = 11,  // a voice pool or player could not be created
    TooManyPlaybacks = 12 // Start with maxVirtualVoices playbacks alive
};

using ErrorCallback = void (*)(void* userData, ErrorId id, const char* message);

// Installs the error callback (null removes it).
void SetErrorCallback(ErrorCallback callback, void* userData);

using AllocateFunction = void* (*)(void* userData, uint32_t size);
using FreeFunction = void (*)(void* userData, void* memory);

// Sets where the kit's memory comes from (both null: the C heap). Failed while initialised;
// InvalidArgument when only one function is given.
Result SetUserAllocator(AllocateFunction allocate, FreeFunction free, void* userData);

struct InitConfig {
    int32_t serverFrequency = 60;  // server steps per second, 1..1000
    int32_t maxVirtualVoices = 64; // playbacks alive at once, 1 or more
    int32_t outputSampleRate = 48000;
    int32_t outputChannels = 2; // 1..8
    int32_t numBuses = 8;       // 1..64
};

// AlreadyInitialized when initialised; InvalidArgument for a value outside its range.
Result Initialize(const InitConfig& config);
// Stops every playback, releases every object and budget, unregisters the settings file. The kit
// can be initialised again afterwards. NotInitialized when not initialised.
Result Finalize();
bool IsInitialized();

// One server step (see the time rules above). Nothing happens when not initialised.
void ExecuteServer();

// Bits per second of one uncompressed 16-bit stream.
int32_t StreamBitrate(int32_t channels, int32_t sampleRate);

// A budget for streamed playback: at most maxStreams streams using at most maxBitrate bits per
// second together. kNoStreamingBudget when not initialised or for values below 1.
StreamingBudgetId CreateStreamingBudget(int32_t maxStreams, int32_t maxBitrate);
Result DestroyStreamingBudget(StreamingBudgetId id);

// Reads and registers the settings file. False when not initialised, when one is registered
// already, or when the file cannot be read or is not valid.
bool RegisterAcf(Archive::BinderHandle binder, const char* path);
// Forgets the registered settings file (nothing when none).
void UnregisterAcf();

// Reads a cue data file and its wave bank (awbPath null: none). Null when not initialised, when a
// file cannot be read or is not valid, or when the wave bank belongs to other cue data.
CueDataHandle LoadCueData(Archive::BinderHandle acbBinder, const char* acbPath, Archive::BinderHandle awbBinder,
                          const char* awbPath);
// Stops every playback of the cue data and clears it from players that have one of its cues set.
void ReleaseCueData(CueDataHandle cueData);

// Cues in the cue data; 0 for a dead handle.
int32_t GetCueCount(CueDataHandle cueData);
bool CueExists(CueDataHandle cueData, int32_t cueId);
bool CueExistsByName(CueDataHandle cueData, const char* name);

struct CueInfo {
    int32_t id = -1;
    std::string name;
    uint32_t lengthMs = 0;
    bool loop = false;
};
// False (info untouched) when the cue data is dead or has no such cue.
bool GetCueInfoById(CueDataHandle cueData, int32_t cueId, CueInfo* info);
bool GetCueInfoByName(CueDataHandle cueData, const char* name, CueInfo* info);

struct VoicePoolConfig {
    int32_t identifier = 0;          // players choose pools by this value; several pools may share it
    int32_t numVoices = 8;           // 1 or more
    int32_t maxChannels = 2;         // 1..8
    int32_t maxSamplingRate = 48000; // 1 or more
    bool streamingAllowed = false;
    int32_t rendererType = 0; // 0 or more
};
// Null when not initialised or for a value outside its range.
VoicePoolHandle CreateVoicePool(const VoicePoolConfig& config);
// Stops the playbacks that use the pool.
void DestroyVoicePool(VoicePoolHandle pool);

// A player with default settings: volume 1, voice pool identifier 0, no cue. Null when not
// initialised.
PlayerHandle CreatePlayer();
// Stops the player's playbacks.
void DestroyPlayer(PlayerHandle player);

void SetVoicePoolIdentifier(PlayerHandle player, int32_t identifier);

// Sets the cue the next Start plays. False (and the player's cue cleared) when the cue data is
// dead or has no such cue.
bool SetCueId(PlayerHandle player, CueDataHandle cueData, int32_t cueId);
bool SetCueName(PlayerHandle player, CueDataHandle cueData, const char* name);

// Starts the player's cue as a new playback, with the player's volume; several playbacks of one
// player may run at once. kInvalidPlayback (player status Error) without a cue, without a voice
// pool of the player's identifier, or with maxVirtualVoices playbacks alive.
PlaybackId Start(PlayerHandle player);
// Stops every playback of the player; its status becomes Stop.
void StopPlayer(PlayerHandle player);
// Resumes the paused playbacks of the player.
void ResumePlayer(PlayerHandle player);
// Error for a dead handle.
PlayerStatus GetPlayerStatus(PlayerHandle player);

// The volume of the player's later playbacks (any value; 1 is the original level). Playbacks
// already running keep theirs until UpdatePlayerAll.
void SetPlayerVolume(PlayerHandle player, float volume);
// Applies the player's volume to its running playbacks.
void UpdatePlayerAll(PlayerHandle player);

PlaybackStatus GetPlaybackStatus(PlaybackId id);
// Ends the playback at once (nothing for an ended or unknown id).
void StopPlayback(PlaybackId id);
void PausePlayback(PlaybackId id, bool paused);
bool IsPlaybackPaused(PlaybackId id);
// Milliseconds played (time stands still while paused); -1 once removed.
int64_t GetPlaybackTimeMs(PlaybackId id);

} // namespace Platform::Audio
