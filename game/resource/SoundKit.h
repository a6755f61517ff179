#pragma once
// The sound manager's side of the audio kit: the kit state (streaming budget and the kit objects
// of each sheet slot), its holder, and the kit calls the manager makes by sheet slot.
//
// Main-thread code except where noted; the sound manager serialises every call it makes under its
// own lock.

#include "engine/core/Heap.h"

#include <array>
#include <cstdint>
#include <string>

namespace Platform::Audio {
struct CueData;
struct VoicePool;
struct Player;
} // namespace Platform::Audio

namespace Vantor::Velk {

constexpr int32_t kSoundSheetCount = 106; // sheet slots 0..105

// The project settings file registered after the kit starts.
constexpr const char* kSoundAcfPath = "resource/sound/GPproject.acf";

// Binders the cue sheets are read through (index into the archive table).
constexpr int32_t kSoundBinder = 7;
constexpr int32_t kAddOn1Binder = 9;
constexpr int32_t kAddOn2Binder = 10;

// The kit objects of one sheet slot; null handles while the slot is not loaded.
struct SoundKitSheet {
    Platform::Audio::CueData* cueData = nullptr;
    Platform::Audio::VoicePool* voicePool = nullptr;
    Platform::Audio::Player* player = nullptr;
    float appliedVolume = 1.0f;
};

// The audio kit state. One instance at a time, reached through Current(); it exists from the
// creation of its SoundKitHolder until the holder is destroyed.
class SoundKitState : public HeapObject {
public:
    SoundKitState() = default;
    SoundKitState(const SoundKitState&) = delete;
    SoundKitState& operator=(const SoundKitState&) = delete;

    // The instance, or null when none exists.
    static SoundKitState* Current();

    int32_t streamingBudget = -1; // kit streaming budget, -1 none
    std::array<SoundKitSheet, kSoundSheetCount> sheets{};
    // Master volume written each frame by the game root from the cabinet speaker volume (0..1).
    float masterVolume = 1.0f;

private:
    friend class SoundKitHolder;
    static SoundKitState* s_current;
};

// Creates the kit state when none exists and destroys it again when this holder made it.
class SoundKitHolder : public HeapObject {
public:
    SoundKitHolder();
    ~SoundKitHolder();
    SoundKitHolder(const SoundKitHolder&) = delete;
    SoundKitHolder& operator=(const SoundKitHolder&) = delete;

private:
    SoundKitState* m_owned = nullptr; // the state this holder created, null when it found one
};

// Initialises the kit (error callback that ignores everything, engine-heap allocator, 60 server
// steps per second, 6 output channels, 8 buses), creates the streaming budget and registers the
// project settings file through the sound binder. True when the settings file was registered.
bool InitializeAudioKit();

// Loads a sheet slot's cue data with its wave bank (binder 10 for sheet 105, 9 for 104, 7
// otherwise; the full path without a binder when that binder is absent), then creates its voice
// pool (identifier = the sheet) and player. False when the kit state is missing, the sheet is
// outside 0..105 or any object could not be made; objects already made stay in the kit state
// until the slot is released.
bool LoadCueData(int32_t sheet, const std::string& cueDataPath, const std::string& waveBankPath);

// Releases the cue data, voice pool and player of one sheet slot (nothing outside 0..105).
void ReleaseSheetCueData(int32_t sheet);
// Releases the kit objects of all 106 sheet slots.
void ReleaseAllCueData();

// Starts a cue of a sheet slot: the kit playback id, or -1 without kit state, for a sheet outside
// 0..105, a sheet without cue data or a cue id the cue data lacks.
int32_t StartCue(int32_t sheet, int32_t cue);

// Clamps the volume to 0..1, stores it as the sheet's applied volume and sets it on the sheet's
// player (running playbacks included). Nothing without kit state or outside 0..105.
void SetSheetVolume(int32_t sheet, float volume);

// Number of cues of a sheet slot's cue data (0 when none).
int32_t SheetCueCount(int32_t sheet);

// The kit's per-frame server step; nothing while the kit is not initialised.
void RunAudioKitServer();

// Stops a kit playback; -1 is ignored.
void StopKitPlayback(int32_t playbackId);
// Whether a kit playback has ended (-1 counts as ended).
bool IsKitPlaybackEnded(int32_t playbackId);

} // namespace Vantor::Velk
