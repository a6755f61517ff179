#include "game/resource/SoundKit.h"

#include "game/resource/CpkBinderManager.h"

#include "platform/audio/AudioKit.h"

#include <algorithm>

namespace Vantor::Velk {

namespace Audio = Platform::Audio;

SoundKitState* SoundKitState::s_current = nullptr;

namespace {

constexpr int32_t kServerFrequency = 60;
constexpr int32_t kOutputSampleRate = 48000;
constexpr int32_t kOutputChannels = 6;
constexpr int32_t kBusCount = 8;
constexpr int32_t kMaxStreams = 32;
constexpr int32_t kStreamBudgetFactor = 8;
constexpr int32_t kStreamChannels = 2;
constexpr int32_t kVoicesPerSheet = 8;
constexpr int32_t kVoiceMaxChannels = 6;
constexpr int32_t kVoiceMaxSamplingRate = 48000;
constexpr int32_t kVoiceRendererType = 2;
constexpr uint64_t kKitAlignment = 16;

void IgnoreKitError(void*, Audio::ErrorId, const char*) {}

void* KitAllocate(void*, uint32_t size) {
    return Vantor::Allocate(size, kKitAlignment, 0, -1, 0);
}

void KitFree(void*, void* memory) {
    Vantor::Free(memory);
}

// The binder a sheet slot's files are read through and the path to give it.
struct BoundPath {
    Platform::Archive::BinderHandle binder = nullptr;
    std::string path;
};

BoundPath BindPath(int32_t binderIndex, const std::string& path) {
    BoundPath bound{nullptr, path};
    CpkBinderManager* manager = CpkBinderManager::GetInstance();
    if (manager == nullptr) {
        return bound;
    }
    Platform::Archive::Binder* binder = manager->GetBinder(binderIndex);
    if (binder != nullptr) {
        bound.binder = binder;
        bound.path = std::string(CpkBinderManager::RelativePath(path, binderIndex));
    }
    return bound;
}

int32_t BinderForSheet(int32_t sheet) {
    if (sheet == 105) {
        return kAddOn2Binder;
    }
    if (sheet == 104) {
        return kAddOn1Binder;
    }
    return kSoundBinder;
}

bool IsSheetNumber(int32_t sheet) {
    return sheet >= 0 && sheet < kSoundSheetCount;
}

} // namespace

SoundKitState* SoundKitState::Current() {
    return s_current;
}

SoundKitHolder::SoundKitHolder() {
    if (SoundKitState::s_current == nullptr) {
        m_owned = new SoundKitState();
        SoundKitState::s_current = m_owned;
    }
}

SoundKitHolder::~SoundKitHolder() {
    if (m_owned != nullptr) {
        if (SoundKitState::s_current == m_owned) {
            SoundKitState::s_current = nullptr;
        }
        delete m_owned;
    }
}

bool InitializeAudioKit() {
    Audio::SetErrorCallback(&IgnoreKitError, nullptr);
    Audio::SetUserAllocator(&KitAllocate, &KitFree, nullptr);
    Audio::InitConfig config;
    config.serverFrequency = kServerFrequency;
    config.outputSampleRate = kOutputSampleRate;
    config.outputChannels = kOutputChannels;
    config.numBuses = kBusCount;
    Audio::Initialize(config);
    if (SoundKitState* state = SoundKitState::Current()) {
        state->streamingBudget = Audio::CreateStreamingBudget(
            kMaxStreams, kStreamBudgetFactor * Audio::StreamBitrate(kStreamChannels, kOutputSampleRate));
    }
    const BoundPath acf = BindPath(kSoundBinder, kSoundAcfPath);
    return Audio::RegisterAcf(acf.binder, acf.path.c_str());
}

bool LoadCueData(int32_t sheet, const std::string& cueDataPath, const std::string& waveBankPath) {
    SoundKitState* state = SoundKitState::Current();
    if (state == nullptr || !IsSheetNumber(sheet)) {
        return false;
    }
    SoundKitSheet& kit = state->sheets[static_cast<size_t>(sheet)];
    const int32_t binderIndex = BinderForSheet(sheet);
    const BoundPath cueData = BindPath(binderIndex, cueDataPath);
    const BoundPath waveBank = BindPath(binderIndex, waveBankPath);
    kit.cueData = Audio::LoadCueData(cueData.binder, cueData.path.c_str(), waveBank.binder, waveBank.path.c_str());
    if (kit.cueData == nullptr) {
        return false;
    }
    Audio::VoicePoolConfig pool;
    pool.identifier = sheet;
    pool.numVoices = kVoicesPerSheet;
    pool.maxChannels = kVoiceMaxChannels;
    pool.maxSamplingRate = kVoiceMaxSamplingRate;
    pool.streamingAllowed = true;
    pool.rendererType = kVoiceRendererType;
    kit.voicePool = Audio::CreateVoicePool(pool);
    if (kit.voicePool == nullptr) {
        return false;
    }
    kit.player = Audio::CreatePlayer();
    if (kit.player == nullptr) {
        return false;
    }
    Audio::SetVoicePoolIdentifier(kit.player, sheet);
    return true;
}

void ReleaseSheetCueData(int32_t sheet) {
    SoundKitState* state = SoundKitState::Current();
    if (state == nullptr || !IsSheetNumber(sheet)) {
        return;
    }
    SoundKitSheet& kit = state->sheets[static_cast<size_t>(sheet)];
    if (kit.cueData != nullptr) {
        Audio::ReleaseCueData(kit.cueData);
        kit.cueData = nullptr;
    }
    if (kit.voicePool != nullptr) {
        Audio::DestroyVoicePool(kit.voicePool);
        kit.voicePool = nullptr;
    }
    if (kit.player != nullptr) {
        Audio::DestroyPlayer(kit.player);
        kit.player = nullptr;
    }
}

void ReleaseAllCueData() {
    for (int32_t sheet = 0; sheet < kSoundSheetCount; ++sheet) {
        ReleaseSheetCueData(sheet);
    }
}

int32_t StartCue(int32_t sheet, int32_t cue) {
    SoundKitState* state = SoundKitState::Current();
    if (state == nullptr || !IsSheetNumber(sheet)) {
        return Audio::kInvalidPlayback;
    }
    SoundKitSheet& kit = state->sheets[static_cast<size_t>(sheet)];
    if (kit.cueData == nullptr || kit.player == nullptr || !Audio::CueExists(kit.cueData, cue)) {
        return Audio::kInvalidPlayback;
    }
    if (!Audio::SetCueId(kit.player, kit.cueData, cue)) {
        return Audio::kInvalidPlayback;
    }
    return Audio::Start(kit.player);
}

void SetSheetVolume(int32_t sheet, float volume) {
    SoundKitState* state = SoundKitState::Current();
    if (state == nullptr || !IsSheetNumber(sheet)) {
        return;
    }
    SoundKitSheet& kit = state->sheets[static_cast<size_t>(sheet)];
    kit.appliedVolume = std::clamp(volume, 0.0f, 1.0f);
    if (kit.player != nullptr) {
        Audio::SetPlayerVolume(kit.player, kit.appliedVolume);
        Audio::UpdatePlayerAll(kit.player);
    }
}

int32_t SheetCueCount(int32_t sheet) {
    SoundKitState* state = SoundKitState::Current();
    if (state == nullptr || !IsSheetNumber(sheet)) {
        return 0;
    }
    return Audio::GetCueCount(state->sheets[static_cast<size_t>(sheet)].cueData);
}

void RunAudioKitServer() {
    Audio::ExecuteServer();
}

void StopKitPlayback(int32_t playbackId) {
    if (playbackId != Audio::kInvalidPlayback) {
        Audio::StopPlayback(playbackId);
    }
}

bool IsKitPlaybackEnded(int32_t playbackId) {
    return playbackId == Audio::kInvalidPlayback ||
           Audio::GetPlaybackStatus(playbackId) == Audio::PlaybackStatus::Removed;
}

} // namespace Vantor::Velk
