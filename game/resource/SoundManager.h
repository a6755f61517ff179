#pragma once
// The sound manager: the one place through which the game plays sound. It numbers the audio kit's
// cue sheets by sheet slot (0..105) and the started cues by playback slot (0..31; 30 is the music
// slot and 31 the voice slot), with a request queue per playback slot.
//
// Thread-safety: every operation takes the manager's re-entrant lock, so Play may be called from
// any thread while the main thread runs Update, the stops, the loads and the volume changes.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"
#include "game/resource/SoundKit.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Vantor::Velk {

constexpr int32_t kSoundSlotCount = 32; // playback slots 0..31
constexpr int32_t kBgmSlot = 30;
constexpr int32_t kVoiceSlot = 31;
// Automatic slot choice (slot -1) picks from the slots before the reserved ones.
constexpr int32_t kAnySlot = -1;

// Sheet slots the manager itself gives a meaning.
constexpr int32_t kBgmSheet = 0;
constexpr int32_t kSystemVoiceSheet = 2;
constexpr int32_t kMenuSeSheet = 4;
constexpr int32_t kSystemSoundSheet = 10;
constexpr int32_t kCoinSheet = 11;
constexpr int32_t kChosenBgmSheet = 103;
constexpr int32_t kAddOn1BgmSheet = 104;
constexpr int32_t kAddOn2BgmSheet = 105;

// Cues of the menu sound-effect sheet.
constexpr int32_t kMenuSeCancel = 3;

// Play modes (any other value behaves as kPlayRestart).
constexpr int32_t kPlayIfIdle = -1;   // start only when the slot is idle
constexpr int32_t kPlayRestart = 0;   // stop the slot, then start
constexpr int32_t kPlayDuplicate = 1; // as kPlayRestart, without the duplicate guard
constexpr int32_t kPlayQueue = 2;     // queue behind a busy slot

// A cue started within this many Update steps cannot be started again (except by kPlayDuplicate).
constexpr int32_t kDuplicateGuardFrames = 5;

struct SoundRequest {
    int32_t sheet = -1;
    int32_t cue = -1;
};

struct SoundSheetSlot {
    bool loaded = false;
    bool addOn = false; // add-on music (a BGM sheet whose path ends in "DLC" and one more character)
    std::string path;   // without extension; empty when free
    int32_t cueCount = 0;
    bool emptyPlayLogged = false; // a cue was asked of the slot while it was empty (logged once)
};

struct SoundPlaybackSlot {
    int32_t playbackId = -1;
    bool reserved = false; // excluded from automatic slot choice
    bool characterMark = false; // the slot speaks for a battle character
    int32_t framesPlayed = 0;
    int32_t sheet = -1;
    int32_t cue = -1;
    std::deque<SoundRequest> queue;
};

class SoundManager : public HeapObject {
public:
    // Becomes the process-wide instance, creates the kit state (through its holder) and registers
    // for the platform's broadcast start and stop callbacks.
    SoundManager();
    // Resets, unregisters the callbacks, destroys the kit state and clears the process-wide instance.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The process-wide instance, or null.
    static SoundManager* GetInstance();

    // Resets, takes the volumes from the common save block, initialises the kit when needed,
    // reserves slots 30 and 31 and loads the four start-up sheets (0, 2, 10, 11).
    void LoadSystemSheets();
    // Stops and releases everything and finalises the kit; nothing plays until LoadSystemSheets.
    void Reset();

    // Loads "<path>.acb" with "<path>.awb" into a sheet slot (nothing when that path is loaded
    // there). False only for a sheet outside 0..105; a failed load is logged, leaves the slot
    // empty and still answers true.
    bool LoadCueSheet(int32_t sheet, const std::string& path);
    // Stops what the sheet plays or queues and releases it (nothing outside 0..105).
    void ReleaseCueSheet(int32_t sheet);

    // Starts or queues a cue (modes above): the playback slot used, or -1 when nothing was started
    // or queued. Slots outside -1..31 and sheets outside 0..105 give -1. A cue asked of an empty
    // sheet slot starts nothing and is logged once per slot until a sheet is loaded there. Any thread.
    int32_t Play(int32_t slot, int32_t sheet, int32_t cue, int32_t mode);
    int32_t PlaySe(int32_t sheet, int32_t cue, int32_t mode) { return Play(kAnySlot, sheet, cue, mode); }
    int32_t PlayVoice(int32_t sheet, int32_t cue, int32_t mode) { return Play(kVoiceSlot, sheet, cue, mode); }
    int32_t PlayCancelSe() { return Play(kAnySlot, kMenuSeSheet, kMenuSeCancel, kPlayRestart); }
    // Music in slot 30: 30, also without restarting when the sheet and cue are the current music;
    // -1 while the music is held or when it cannot start.
    int32_t PlayBgm(int32_t sheet, int32_t cue);

    // Stops one playback slot and empties its queue (nothing outside 0..31; slot 30 not while the
    // music is held).
    void StopSlot(int32_t slot);
    void StopSheet(int32_t sheet);
    void StopBgm();
    void StopVoice();
    void StopAll();
    void PauseAll();

    bool IsSlotIdle(int32_t slot);
    bool IsBgmIdle() { return IsSlotIdle(kBgmSlot); }
    bool IsVoiceIdle() { return IsSlotIdle(kVoiceSlot); }
    bool IsSlotPlaying(int32_t slot);
    bool IsVoicePlaying() { return IsSlotPlaying(kVoiceSlot); }
    bool IsCueFinished(int32_t sheet, int32_t slot);
    bool IsAnyPlaying();

    void SetBgmVolume(float volume);
    void SetSeVolume(float volume);
    float GetBgmVolume();
    float GetSeVolume();

    // Set by the window listener: true while the window is inactive or minimised.
    void SetMuted(bool muted);
    bool IsMuted();
    // Set by the battle music choosers while the player's chosen music plays.
    void SetBgmHeld(bool held);
    bool IsBgmHeld();
    bool IsBroadcastSilenced();
    // The audio flag word (bit 0 set at start); callers clear bits around calls of their own.
    uint32_t GetFlagWord();
    void SetFlagWord(uint32_t flags);

    // The platform's broadcast callbacks (main thread).
    void OnBroadcastStart();
    void OnBroadcastStop();

    // Once per game step.
    void Update();

    // Snapshots of the tables (empty/idle records outside the tables).
    SoundSheetSlot GetSheet(int32_t sheet);
    SoundPlaybackSlot GetSlot(int32_t slot);
    // Marks a playback slot (0..31) as a battle character's slot or clears the mark.
    void SetCharacterMark(int32_t slot, bool on);
    int32_t GetCurrentBgmSheet();
    int32_t GetCurrentBgmCue();

private:
    class BroadcastCallback;

    bool IsSlotBusy(const SoundPlaybackSlot& slot) const;
    void ClearSlot(SoundPlaybackSlot& slot);
    void ApplyBgmVolume();
    void ApplySeVolume();
    void ForgetCurrentBgm();

    std::unique_ptr<SoundKitHolder> m_kitHolder;
    RecursiveLock m_lock;
    std::array<SoundSheetSlot, kSoundSheetCount> m_sheets;
    std::array<SoundPlaybackSlot, kSoundSlotCount> m_slots;
    int32_t m_currentBgmCue = -1;
    int32_t m_currentBgmSheet = -1;
    bool m_bgmHeld = false;
    uint32_t m_flagWord = 1;
    float m_seVolume = 1.0f;
    float m_bgmVolume = 1.0f;
    bool m_muted = false;
    bool m_broadcastSilenced = false;
    std::unique_ptr<BroadcastCallback> m_broadcastStart;
    std::unique_ptr<BroadcastCallback> m_broadcastStop;
};

} // namespace Vantor::Velk
