#include "game/resource/model/LipSync.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/MotionPlayer.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/PrepareImage.h"
#include "game/resource/layout/FrameTime.h"
#include "game/resource/model/AuraDefinition.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kLipSyncLogChannel = "Model";
constexpr uint32_t kTrackBytes = 16;
constexpr uint32_t kKeyBytes = 4;

uint32_t ReadU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

int32_t ReadI32(const uint8_t* at) {
    return static_cast<int32_t>(ReadU32(at));
}

float GameClockStep() {
    Application* application = Application::GetInstance();
    return application != nullptr ? application->GetGameClock().GetDelta() : 0.0f;
}

LipSync::FrameStepSource& StepSource() {
    static LipSync::FrameStepSource source = &GameClockStep;
    return source;
}

// The header, the track table and every key table inside the image.
bool CheckKeyImage(const uint8_t* image, size_t size) {
    if (size < 28) {
        return false;
    }
    const int32_t count = ReadI32(image + 20);
    const uint32_t table = ReadU32(image + 24);
    if (count < 0 || table > size || (size - table) / kTrackBytes < static_cast<uint64_t>(count)) {
        return false;
    }
    for (int32_t n = 0; n < count; ++n) {
        const uint8_t* track = image + table + kTrackBytes * static_cast<uint32_t>(n);
        const int32_t keys = ReadI32(track + 4);
        const uint32_t offset = ReadU32(track + 12);
        if (keys > 0 && (offset > size || (size - offset) / kKeyBytes < static_cast<uint64_t>(keys))) {
            return false;
        }
    }
    return true;
}

} // namespace

LipSync::LipSync() = default;

LipSync::~LipSync() {
    Reset();
}

void LipSync::SetFrameStepSource(FrameStepSource source) {
    StepSource() = source != nullptr ? source : &GameClockStep;
}

void LipSync::SetKeyImage(uint8_t* image, size_t size) {
    if (m_keyRequest != nullptr) {
        FileLoader::GetInstance().Release(m_keyRequest);
        m_keyRequest->Destroy();
        m_keyRequest = nullptr;
    }
    m_image = nullptr;
    m_size = 0;
    if (image == nullptr) {
        return;
    }
    PrepareImage(image, size);
    if (!CheckKeyImage(image, size)) {
        LogPrint(kLipSyncLogChannel, "mouth key image of %zu bytes is damaged and not used", size);
        return;
    }
    m_image = image;
    m_size = size;
}

void LipSync::Bind(std::shared_ptr<MotionPlayer> player, const uint8_t* animation, uint64_t animationSize) {
    m_current = std::move(player);
    if (m_current && animation != nullptr) {
        MotionPlayer* previous = MotionPlayer::Create(animation, animationSize);
        m_previous = previous != nullptr ? std::shared_ptr<MotionPlayer>(previous, MotionPlayer::Destroy) : nullptr;
    } else {
        m_previous.reset();
    }
}

bool LipSync::ReadTrack(int32_t index, Track* out) const {
    if (m_image == nullptr || index < 0 || index >= ReadI32(m_image + 20)) {
        return false;
    }
    const uint8_t* track = m_image + ReadU32(m_image + 24) + kTrackBytes * static_cast<uint32_t>(index);
    *out = Track{ReadI32(track), ReadI32(track + 4), ReadU32(track + 12)};
    return true;
}

void LipSync::StartTrack(int32_t track) {
    Track record{};
    if (m_image == nullptr || ReadI32(m_image + 4) == 0 || !ReadTrack(track, &record) || record.keyCount <= 0) {
        return;
    }
    m_track = track;
    m_trackFrame = 0.0f;
    m_playing = 1;
    m_duration = static_cast<float>(record.frameCount) / GetGameLoopRate();
    m_elapsed = 0.0f;
    m_timing = 1;
    stepped = 1;
}

void LipSync::Select(MotionPlayer& player, int32_t motion) {
    player.SetMotion(static_cast<uint32_t>(motion));
    player.Apply();
}

void LipSync::Update() {
    if (!m_current) {
        return;
    }
    int32_t row = idleMouth / 6;
    int32_t column = idleMouth % 6;
    Track record{};
    if (m_image != nullptr && m_playing != 0 && ReadTrack(m_track, &record) && record.keyCount > 0) {
        const uint8_t* keys = m_image + record.keys;
        auto keyFrame = [keys](int32_t k) {
            int16_t frame;
            std::memcpy(&frame, keys + kKeyBytes * static_cast<uint32_t>(k), sizeof(frame));
            return static_cast<float>(frame);
        };
        const int32_t last = record.keyCount - 1;
        const int32_t key = keyFrame(last) - 1.0f > m_trackFrame
                                ? FindKeyIndex(m_image, m_size, record.keys, record.keyCount, m_trackFrame)
                                : last;
        column = static_cast<int8_t>(keys[kKeyBytes * static_cast<uint32_t>(key) + 2]);
        row = static_cast<int8_t>(keys[kKeyBytes * static_cast<uint32_t>(key) + 3]);
        if (stepped == 0) {
            if (m_timing == 1) {
                m_elapsed += StepSource()();
                if (m_elapsed >= m_duration) {
                    m_elapsed = m_duration;
                    m_timing = 0;
                }
            }
            stepped = 1;
        }
        const float ratio = m_duration != 0.0f ? m_elapsed / m_duration : 1.0f;
        m_trackFrame = static_cast<float>(record.frameCount) * ratio;
        if (m_trackFrame >= static_cast<float>(record.frameCount)) {
            idleMouth = 0;
            m_trackFrame = 0.0f;
            m_playing = 0;
        }
    }
    m_mouth = row * 6 + column;
    if (m_mouth != m_current->GetMotionIndex()) {
        if (m_previous) {
            m_previous->SetMotion(static_cast<uint32_t>(m_current->GetMotionIndex()));
            m_previous->SetFrame(m_current->GetFrame());
            m_previous->Apply();
        }
        Select(*m_current, m_mouth);
    }
    if (blend == 1 && m_previous && m_current->GetMotionIndex() != 0 &&
        m_previous->GetMotionIndex() != m_current->GetMotionIndex() && m_previous->GetMotionIndex() != -1) {
        MotionBlendDesc desc;
        desc.first = m_current.get();
        desc.second = m_previous.get();
        desc.weight = 0.5f;
        MotionPlayer::Blend(m_current.get(), &desc);
    }
}

void LipSync::Reset() {
    m_image = nullptr;
    m_size = 0;
    m_current.reset();
    m_previous.reset();
    if (m_keyRequest != nullptr) {
        FileLoader::GetInstance().Release(m_keyRequest);
        m_keyRequest->Destroy();
        m_keyRequest = nullptr;
    }
}

} // namespace Vantor::Velk
