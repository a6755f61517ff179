#include "game/resource/SoundManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/data/SaveCommonData.h"

#include "platform/audio/AudioKit.h"
#include "platform/steam/Steam.h"
#include "platform/steam/Video.h"

namespace Vantor::Velk {

namespace Audio = Platform::Audio;

namespace {

constexpr const char* kLogChannel = "Resource";

constexpr int32_t kLastSeSheet = 102;
constexpr float kPercent = 0.01f;

// The "DLC" marker of add-on music starts four characters from the end of its path.
constexpr size_t kAddOnMarkerFromEnd = 4;
constexpr const char* kAddOnMarker = "DLC";

constexpr int32_t kBgmSheets[] = {kBgmSheet, kChosenBgmSheet, kAddOn1BgmSheet, kAddOn2BgmSheet};

struct SystemSheet {
    int32_t sheet;
    const char* path;
};

// The sheets loaded at start-up, in loading order.
constexpr SystemSheet kSystemSheets[] = {
    {kBgmSheet, "resource/sound/CueSheet_BGM"},
    {kSystemVoiceSheet, "resource/sound/CueSheet_BBSYS_VOICE"},
    {kSystemSoundSheet, "resource/sound/CueSheet_BBSYSSND"},
    {kCoinSheet, "resource/sound/CueSheet_BBCOIN"},
};

bool IsCueSheetNumber(int32_t sheet) {
    return sheet >= 0 && sheet < kSoundSheetCount;
}
bool IsSlotNumber(int32_t slot) {
    return slot >= 0 && slot < kSoundSlotCount;
}

bool IsBgmSheet(int32_t sheet) {
    for (int32_t bgm : kBgmSheets) {
        if (bgm == sheet) {
            return true;
        }
    }
    return false;
}

bool IsAddOnMusicPath(const std::string& path) {
    return path.size() > kAddOnMarkerFromEnd && path.compare(path.size() - kAddOnMarkerFromEnd, 3, kAddOnMarker) == 0;
}

// Holds the manager's lock for one scope.
class SoundLock {
public:
    explicit SoundLock(RecursiveLock& lock) : m_lock(lock) { m_lock.Acquire(); }
    ~SoundLock() { m_lock.Release(); }
    SoundLock(const SoundLock&) = delete;
    SoundLock& operator=(const SoundLock&) = delete;

private:
    RecursiveLock& m_lock;
};

} // namespace

class SoundManager::BroadcastCallback final : public Platform::Steam::CallbackBase {
public:
    BroadcastCallback(SoundManager* manager, bool start) : m_manager(manager), m_start(start) {}
    void Run(const void*, uint32_t) override {
        if (m_start) {
            m_manager->OnBroadcastStart();
        } else {
            m_manager->OnBroadcastStop();
        }
    }

private:
    SoundManager* m_manager;
    bool m_start;
};

SoundManager::SoundManager() : m_kitHolder(std::make_unique<SoundKitHolder>()) {
    InstanceSlot<SoundManager>::SetInstance(this);
    for (SoundSheetSlot& sheet : m_sheets) {
        sheet.path.reserve(64);
    }
    m_broadcastStart = std::make_unique<BroadcastCallback>(this, true);
    m_broadcastStop = std::make_unique<BroadcastCallback>(this, false);
    Platform::Steam::RegisterCallback(m_broadcastStart.get(), Platform::Steam::kBroadcastUploadStart);
    Platform::Steam::RegisterCallback(m_broadcastStop.get(), Platform::Steam::kBroadcastUploadStop);
}

SoundManager::~SoundManager() {
    Reset();
    for (BroadcastCallback* callback : {m_broadcastStart.get(), m_broadcastStop.get()}) {
        if (callback->RegisteredId() != 0) {
            Platform::Steam::UnregisterCallback(callback);
        }
    }
    m_broadcastStart.reset();
    m_broadcastStop.reset();
    m_kitHolder.reset();
    InstanceSlot<SoundManager>::ClearInstance(this);
}

SoundManager* SoundManager::GetInstance() {
    return InstanceSlot<SoundManager>::GetInstance();
}

// ---- Lifecycle ----

void SoundManager::LoadSystemSheets() {
    SoundLock lock(m_lock);
    Reset();
    if (const SaveCommonData* save = SaveCommonData::GetInstance()) {
        m_bgmVolume = static_cast<float>(save->GetBgmVolume()) * kPercent;
        m_seVolume = static_cast<float>(save->GetSeVolume()) * kPercent;
    }
    if (SoundKitState::Current() != nullptr && !Audio::IsInitialized()) {
        InitializeAudioKit();
    }
    ForgetCurrentBgm();
    m_bgmHeld = false;
    m_slots[kVoiceSlot].reserved = true;
    m_slots[kBgmSlot].reserved = true;
    for (const SystemSheet& entry : kSystemSheets) {
        LoadCueSheet(entry.sheet, entry.path);
    }
}

void SoundManager::Reset() {
    SoundLock lock(m_lock);
    m_bgmHeld = false;
    for (SoundPlaybackSlot& slot : m_slots) {
        slot.reserved = false;
    }
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) {
        StopSlot(slot);
    }
    ForgetCurrentBgm();
    for (int32_t sheet = 0; sheet < kSoundSheetCount; ++sheet) {
        ReleaseCueSheet(sheet);
    }
    for (SoundSheetSlot& sheet : m_sheets) {
        sheet.loaded = false;
        sheet.addOn = false;
        sheet.path.clear();
        sheet.cueCount = 0;
    }
    for (SoundPlaybackSlot& slot : m_slots) {
        ClearSlot(slot);
    }
    if (SoundKitState* state = SoundKitState::Current()) {
        ReleaseAllCueData();
        if (state->streamingBudget != Audio::kNoStreamingBudget) {
            Audio::DestroyStreamingBudget(state->streamingBudget);
            state->streamingBudget = Audio::kNoStreamingBudget;
        }
        Audio::UnregisterAcf();
        if (Audio::IsInitialized()) {
            Audio::Finalize();
        }
    }
}

// ---- Sheets ----

bool SoundManager::LoadCueSheet(int32_t sheet, const std::string& path) {
    if (!IsCueSheetNumber(sheet)) {
        return false;
    }
    SoundLock lock(m_lock);
    SoundSheetSlot& slot = m_sheets[static_cast<size_t>(sheet)];
    if (slot.path == path) {
        return true;
    }
    if (slot.loaded) {
        ReleaseCueSheet(sheet);
    }
    if (SoundKitState::Current() != nullptr && LoadCueData(sheet, path + ".acb", path + ".awb")) {
        slot.loaded = true;
        slot.emptyPlayLogged = false;
        slot.path = path;
        slot.cueCount = SheetCueCount(sheet);
        slot.addOn = IsBgmSheet(sheet) && IsAddOnMusicPath(path);
    } else {
        LogPrint(kLogChannel, "SoundManager: cue sheet %s could not be loaded into sheet slot %d", path.c_str(),
                   static_cast<int>(sheet));
        ReleaseCueSheet(sheet);
    }
    const float volume = IsBgmSheet(sheet) ? m_bgmVolume : m_seVolume;
    SetSheetVolume(sheet, m_muted ? 0.0f : volume);
    return true;
}

void SoundManager::ReleaseCueSheet(int32_t sheet) {
    if (!IsCueSheetNumber(sheet)) {
        return;
    }
    SoundLock lock(m_lock);
    StopSheet(sheet);
    if (sheet == m_currentBgmSheet) {
        ForgetCurrentBgm();
    }
    ReleaseSheetCueData(sheet);
    SoundSheetSlot& slot = m_sheets[static_cast<size_t>(sheet)];
    slot.loaded = false;
    slot.addOn = false;
    slot.path.clear();
    slot.cueCount = 0;
}

// ---- Playing ----

int32_t SoundManager::Play(int32_t slot, int32_t sheet, int32_t cue, int32_t mode) {
    if (slot < kAnySlot || slot >= kSoundSlotCount || !IsCueSheetNumber(sheet)) {
        return -1;
    }
    SoundLock lock(m_lock);
    if (mode != kPlayDuplicate) {
        for (const SoundPlaybackSlot& playing : m_slots) {
            if (playing.sheet == sheet && playing.cue == cue && playing.framesPlayed < kDuplicateGuardFrames) {
                return -1;
            }
        }
    } else {
        mode = kPlayRestart;
    }

    if (slot == kAnySlot) {
        for (int32_t candidate = 0; candidate < kSoundSlotCount && slot == kAnySlot; ++candidate) {
            const SoundPlaybackSlot& entry = m_slots[static_cast<size_t>(candidate)];
            if (!entry.reserved && !IsSlotBusy(entry)) {
                slot = candidate;
            }
        }
        if (slot == kAnySlot) {
            if (mode != kPlayRestart) {
                return -1;
            }
            slot = 0;
            for (int32_t candidate = 0; candidate < kSoundSlotCount; ++candidate) {
                if (!m_slots[static_cast<size_t>(candidate)].reserved) {
                    slot = candidate;
                    break;
                }
            }
        }
    }

    SoundPlaybackSlot& target = m_slots[static_cast<size_t>(slot)];
    if (mode == kPlayQueue) {
        if (IsSlotBusy(target)) {
            target.queue.push_back(SoundRequest{sheet, cue});
            return slot;
        }
    } else if (mode == kPlayIfIdle) {
        if (IsSlotBusy(target)) {
            return slot;
        }
    } else {
        StopSlot(slot);
    }

    SoundSheetSlot& sheetSlot = m_sheets[static_cast<size_t>(sheet)];
    if (!sheetSlot.loaded && !sheetSlot.emptyPlayLogged) {
        sheetSlot.emptyPlayLogged = true;
        LogPrint(kLogChannel, "SoundManager: cue %d asked of sheet slot %d, which holds no cue sheet",
                 static_cast<int>(cue), static_cast<int>(sheet));
    }
    const int32_t playbackId = StartCue(sheet, cue);
    if (playbackId == Audio::kInvalidPlayback) {
        target.playbackId = Audio::kInvalidPlayback;
        return -1;
    }
    target.playbackId = playbackId;
    target.sheet = sheet;
    target.cue = cue;
    target.framesPlayed = 0;
    if (m_sheets[static_cast<size_t>(sheet)].addOn && Platform::Steam::IsBroadcasting(nullptr)) {
        m_broadcastSilenced = true;
        ApplyBgmVolume();
    }
    return slot;
}

int32_t SoundManager::PlayBgm(int32_t sheet, int32_t cue) {
    SoundLock lock(m_lock);
    if (m_bgmHeld) {
        return -1;
    }
    if (sheet == m_currentBgmSheet && cue == m_currentBgmCue) {
        return kBgmSlot;
    }
    const int32_t result = Play(kBgmSlot, sheet, cue, kPlayRestart);
    if (result != -1) {
        m_currentBgmSheet = sheet;
        m_currentBgmCue = cue;
    }
    return result;
}

// ---- Stopping ----

void SoundManager::StopSlot(int32_t slot) {
    if (!IsSlotNumber(slot)) {
        return;
    }
    SoundLock lock(m_lock);
    if (slot == kBgmSlot) {
        if (m_bgmHeld) {
            return;
        }
        m_broadcastSilenced = false;
        ApplyBgmVolume();
    }
    SoundPlaybackSlot& entry = m_slots[static_cast<size_t>(slot)];
    if (SoundKitState::Current() != nullptr) {
        StopKitPlayback(entry.playbackId);
    }
    ClearSlot(entry);
}

void SoundManager::StopSheet(int32_t sheet) {
    if (!IsCueSheetNumber(sheet)) {
        return;
    }
    SoundLock lock(m_lock);
    if (sheet == kBgmSheet) {
        StopSlot(kBgmSlot);
        return;
    }
    if (sheet == kSystemVoiceSheet) {
        StopSlot(kVoiceSlot);
        return;
    }
    const bool kit = SoundKitState::Current() != nullptr;
    for (SoundPlaybackSlot& entry : m_slots) {
        if (entry.sheet == sheet) {
            if (kit) {
                StopKitPlayback(entry.playbackId);
            }
            entry.playbackId = Audio::kInvalidPlayback;
            entry.framesPlayed = 0;
            entry.sheet = -1;
            entry.cue = -1;
        }
        std::erase_if(entry.queue, [sheet](const SoundRequest& request) { return request.sheet == sheet; });
    }
}

void SoundManager::StopBgm() {
    SoundLock lock(m_lock);
    StopSlot(kBgmSlot);
    ForgetCurrentBgm();
}

void SoundManager::StopVoice() {
    StopSlot(kVoiceSlot);
}

void SoundManager::StopAll() {
    SoundLock lock(m_lock);
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) {
        StopSlot(slot);
    }
    ForgetCurrentBgm();
}

void SoundManager::PauseAll() {
    SoundLock lock(m_lock);
    for (const SoundPlaybackSlot& entry : m_slots) {
        if (IsSlotBusy(entry)) {
            Audio::PausePlayback(entry.playbackId, true);
        }
    }
}

// ---- Queries ----

bool SoundManager::IsSlotIdle(int32_t slot) {
    if (!IsSlotNumber(slot)) {
        return true;
    }
    SoundLock lock(m_lock);
    const SoundPlaybackSlot& entry = m_slots[static_cast<size_t>(slot)];
    return !IsSlotBusy(entry) && entry.queue.empty();
}

bool SoundManager::IsSlotPlaying(int32_t slot) {
    if (!IsSlotNumber(slot)) {
        return false;
    }
    SoundLock lock(m_lock);
    return IsSlotBusy(m_slots[static_cast<size_t>(slot)]);
}

bool SoundManager::IsCueFinished(int32_t sheet, int32_t slot) {
    if (!IsSlotNumber(slot)) {
        return true;
    }
    SoundLock lock(m_lock);
    SoundKitState* state = SoundKitState::Current();
    if (state == nullptr) {
        return false;
    }
    const SoundPlaybackSlot& entry = m_slots[static_cast<size_t>(slot)];
    if (entry.playbackId != Audio::kInvalidPlayback) {
        return IsKitPlaybackEnded(entry.playbackId);
    }
    if (!IsCueSheetNumber(sheet)) {
        return false;
    }
    Audio::PlayerHandle player = state->sheets[static_cast<size_t>(sheet)].player;
    if (player == nullptr) {
        return false;
    }
    const Audio::PlayerStatus status = Audio::GetPlayerStatus(player);
    return status == Audio::PlayerStatus::Stop || status == Audio::PlayerStatus::PlayEnd;
}

bool SoundManager::IsAnyPlaying() {
    SoundLock lock(m_lock);
    if (SoundKitState::Current() == nullptr) {
        return false;
    }
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) {
        const SoundPlaybackSlot& entry = m_slots[static_cast<size_t>(slot)];
        if (slot == kBgmSlot && entry.reserved) {
            continue;
        }
        if (IsSlotBusy(entry)) {
            return true;
        }
    }
    return false;
}

// ---- Volumes, mute and broadcast silence ----

void SoundManager::SetBgmVolume(float volume) {
    SoundLock lock(m_lock);
    m_bgmVolume = volume;
    ApplyBgmVolume();
}

void SoundManager::SetSeVolume(float volume) {
    SoundLock lock(m_lock);
    m_seVolume = volume;
    ApplySeVolume();
}

float SoundManager::GetBgmVolume() {
    SoundLock lock(m_lock);
    return m_bgmVolume;
}

float SoundManager::GetSeVolume() {
    SoundLock lock(m_lock);
    return m_seVolume;
}

void SoundManager::SetMuted(bool muted) {
    SoundLock lock(m_lock);
    m_muted = muted;
    ApplySeVolume();
    ApplyBgmVolume();
}

bool SoundManager::IsMuted() {
    SoundLock lock(m_lock);
    return m_muted;
}

void SoundManager::SetBgmHeld(bool held) {
    SoundLock lock(m_lock);
    m_bgmHeld = held;
}

bool SoundManager::IsBgmHeld() {
    SoundLock lock(m_lock);
    return m_bgmHeld;
}

uint32_t SoundManager::GetFlagWord() {
    SoundLock lock(m_lock);
    return m_flagWord;
}

void SoundManager::SetFlagWord(uint32_t flags) {
    SoundLock lock(m_lock);
    m_flagWord = flags;
}

bool SoundManager::IsBroadcastSilenced() {
    SoundLock lock(m_lock);
    return m_broadcastSilenced;
}

void SoundManager::OnBroadcastStart() {
    SoundLock lock(m_lock);
    if (IsCueSheetNumber(m_currentBgmSheet) && m_sheets[static_cast<size_t>(m_currentBgmSheet)].addOn) {
        m_broadcastSilenced = true;
        ApplyBgmVolume();
    }
}

void SoundManager::OnBroadcastStop() {
    SoundLock lock(m_lock);
    m_broadcastSilenced = false;
    ApplyBgmVolume();
}

// ---- Per-frame step ----

void SoundManager::Update() {
    SoundLock lock(m_lock);
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) {
        SoundPlaybackSlot& entry = m_slots[static_cast<size_t>(slot)];
        if (IsSlotBusy(entry)) {
            ++entry.framesPlayed;
        } else if (!entry.queue.empty()) {
            const SoundRequest request = entry.queue.front();
            Play(slot, request.sheet, request.cue, kPlayIfIdle);
            if (!entry.queue.empty()) {
                entry.queue.pop_front();
            }
        } else if (entry.playbackId != Audio::kInvalidPlayback) {
            StopSlot(slot);
        }
    }
}

// ---- Snapshots ----

SoundSheetSlot SoundManager::GetSheet(int32_t sheet) {
    if (!IsCueSheetNumber(sheet)) {
        return {};
    }
    SoundLock lock(m_lock);
    return m_sheets[static_cast<size_t>(sheet)];
}

SoundPlaybackSlot SoundManager::GetSlot(int32_t slot) {
    if (!IsSlotNumber(slot)) {
        return {};
    }
    SoundLock lock(m_lock);
    return m_slots[static_cast<size_t>(slot)];
}

void SoundManager::SetCharacterMark(int32_t slot, bool on) {
    if (!IsSlotNumber(slot)) {
        return;
    }
    SoundLock lock(m_lock);
    m_slots[static_cast<size_t>(slot)].characterMark = on;
}

int32_t SoundManager::GetCurrentBgmSheet() {
    SoundLock lock(m_lock);
    return m_currentBgmSheet;
}

int32_t SoundManager::GetCurrentBgmCue() {
    SoundLock lock(m_lock);
    return m_currentBgmCue;
}

// ---- Helpers (called with the lock held) ----

bool SoundManager::IsSlotBusy(const SoundPlaybackSlot& slot) const {
    return SoundKitState::Current() != nullptr && !IsKitPlaybackEnded(slot.playbackId);
}

void SoundManager::ClearSlot(SoundPlaybackSlot& slot) {
    slot.playbackId = Audio::kInvalidPlayback;
    slot.framesPlayed = 0;
    slot.sheet = -1;
    slot.cue = -1;
    slot.queue.clear();
}

void SoundManager::ApplyBgmVolume() {
    const float effective = m_muted || m_broadcastSilenced ? 0.0f : m_bgmVolume;
    for (int32_t sheet : kBgmSheets) {
        SetSheetVolume(sheet, effective);
    }
}

void SoundManager::ApplySeVolume() {
    const float effective = m_muted ? 0.0f : m_seVolume;
    for (int32_t sheet = 1; sheet <= kLastSeSheet; ++sheet) {
        SetSheetVolume(sheet, effective);
    }
}

void SoundManager::ForgetCurrentBgm() {
    m_currentBgmSheet = -1;
    m_currentBgmCue = -1;
}

} // namespace Vantor::Velk
