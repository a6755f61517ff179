#include "engine/graphics/Animation.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/graphics/AnimationImage.h"
#include "engine/graphics/HalfToFloat.h"
#include "engine/graphics/ModelImage.h"
#include "engine/graphics/SkeletonBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Vantor {

namespace {

namespace Ema = AnimationImage;

constexpr const char* kAnimationLogChannel = "Model";

template <class T> T ReadEma(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

uint64_t RaiseEma16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

bool RefuseAnimationImage(const char* what) {
    LogPrint(kAnimationLogChannel, "animation image refused: %s", what);
    return false;
}

// The value index and tangent distance of key `key` of a track.
struct KeyIndex {
    uint32_t value;
    uint32_t distance;
};

KeyIndex ReadKeyIndex(const uint8_t* indices, bool wide, uint32_t key) {
    if (wide) {
        const uint32_t entry = ReadEma<uint32_t>(indices + 4 * key);
        return {entry & 0x3FFFFFFFu, entry >> 30};
    }
    const uint16_t entry = ReadEma<uint16_t>(indices + 2 * key);
    return {entry & 0x3FFFu, static_cast<uint32_t>(entry >> 14)};
}

// Checks one clip: its header and track table, each track's key frames and key indices, and
// every value and tangent a key index names against the image. Returns the track count, or -1.
int32_t CheckClip(const ImageBytes& bytes, uint64_t clip) {
    if (!bytes.Fits(clip, Ema::kClipTracks)) {
        return RefuseAnimationImage("clip outside the image") ? 0 : -1;
    }
    const uint8_t* base = bytes.Data() + clip;
    const uint16_t tracks = ReadEma<uint16_t>(base + Ema::kClipTrackCount);
    const uint64_t pool = clip + ReadEma<uint32_t>(base + Ema::kClipValuePool);
    const uint64_t valueBytes = (base[Ema::kClipEncoding] & 1) != 0 ? 2 : 4;
    if (!bytes.FitsArray(clip + Ema::kClipTracks, tracks, 4)) {
        return RefuseAnimationImage("track table outside the image") ? 0 : -1;
    }
    for (uint32_t t = 0; t < tracks; ++t) {
        const uint64_t track = clip + ReadEma<uint32_t>(base + Ema::kClipTracks + 4 * t);
        if (!bytes.Fits(track, Ema::kTrackKeyFrames)) {
            return RefuseAnimationImage("track outside the image") ? 0 : -1;
        }
        const uint8_t* at = bytes.Data() + track;
        const uint8_t flags = at[Ema::kTrackFlags];
        const uint16_t keys = ReadEma<uint16_t>(at + Ema::kTrackKeyCount);
        const uint64_t indices = track + ReadEma<uint16_t>(at + Ema::kTrackKeyIndices);
        const bool wideIndices = (flags & Ema::TrackFlag::kWideIndices) != 0;
        if (!bytes.FitsArray(track + Ema::kTrackKeyFrames, keys, (flags & Ema::TrackFlag::kWideFrames) != 0 ? 2 : 1) ||
            !bytes.FitsArray(indices, keys, wideIndices ? 4 : 2)) {
            return RefuseAnimationImage("key frames or key indices outside the image") ? 0 : -1;
        }
        for (uint32_t k = 0; k < keys; ++k) {
            const KeyIndex index = ReadKeyIndex(bytes.Data() + indices, wideIndices, k);
            // The key's value, its outgoing tangent and (for the later key) its incoming tangent.
            const uint64_t last = uint64_t{index.value} + index.distance;
            if (!bytes.FitsArray(pool, last + 1, valueBytes)) {
                return RefuseAnimationImage("key index past the value pool") ? 0 : -1;
            }
        }
    }
    return tracks;
}

// Checks the whole image; `maxTracks` gets the largest track count of its clips.
bool CheckAnimationImage(const ImageBytes& bytes, int32_t* maxTracks) {
    if (!bytes.Fits(0, Ema::kHeaderBytes)) {
        return RefuseAnimationImage("shorter than its header");
    }
    const uint8_t* image = bytes.Data();
    if (std::memcmp(image, Ema::kMagic, sizeof(Ema::kMagic)) != 0 ||
        ReadEma<uint16_t>(image + Ema::kMarkerOffset) != Ema::kMarker) {
        return RefuseAnimationImage("not an animation image (magic or marker)");
    }
    const int32_t skeleton = ReadEma<int32_t>(image + Ema::kSkeleton);
    if (skeleton < 0) {
        return RefuseAnimationImage("negative skeleton offset");
    }
    if (skeleton != 0 && !CheckSkeletonBlock(bytes, static_cast<uint64_t>(skeleton), kAnimationLogChannel, nullptr)) {
        return false;
    }
    const uint64_t table = ReadEma<uint16_t>(image + Ema::kClipTable);
    const uint16_t clips = ReadEma<uint16_t>(image + Ema::kClipCount);
    if (!bytes.FitsArray(table, clips, 4)) {
        return RefuseAnimationImage("clip table outside the image");
    }
    *maxTracks = 0;
    for (uint32_t c = 0; c < clips; ++c) {
        const int32_t tracks = CheckClip(bytes, ReadEma<uint32_t>(image + table + 4 * c));
        if (tracks < 0) {
            return false;
        }
        *maxTracks = std::max(*maxTracks, tracks);
    }
    return true;
}

} // namespace

Animation* Animation::Create() {
    return new Animation();
}

Animation::~Animation() {
    Clear();
}

int32_t Animation::Load(const uint8_t* image, uint64_t size) {
    if (image != m_image) {
        Clear();
        if (image != nullptr) {
            int32_t maxTracks = 0;
            if (!CheckAnimationImage(ImageBytes(image, size), &maxTracks)) {
                return -4;
            }
            m_image = image;
            m_imageBytes = size;
            Bind();
            AllocateWork(maxTracks);
        }
    }
    SelectClip(0);
    return 0;
}

void Animation::Bind() {
    m_clipTable = m_image + ReadEma<uint16_t>(m_image + Ema::kClipTable);
    m_clip = GetClipCount() > 0 ? m_image + ReadEma<uint32_t>(m_clipTable) : nullptr;
    const int32_t skeleton = ReadEma<int32_t>(m_image + Ema::kSkeleton);
    m_skeleton = skeleton != 0 ? m_image + skeleton : nullptr;
    if (m_skeleton != nullptr) {
        const uint32_t records = ReadEma<uint32_t>(m_skeleton + ModelImage::kSkeletonBoneRecords);
        m_boneRecords = records != 0 ? m_skeleton + records : nullptr;
        m_hasBoneTable = ReadEma<uint32_t>(m_skeleton + ModelImage::kSkeletonBoneTable) != 0;
        m_keptBone = ReadEma<int16_t>(m_skeleton + ModelImage::kSkeletonKeptBone);
        m_boneCount = ReadEma<int16_t>(m_skeleton + ModelImage::kSkeletonBoneCount);
    } else {
        m_boneRecords = nullptr;
        m_hasBoneTable = false;
        m_keptBone = -1;
        m_boneCount = 1;
    }
    const uint16_t components = ReadEma<uint16_t>(m_image + Ema::kComponents);
    m_components = components < 2 ? 1 : components;
    m_clipKind = m_clip != nullptr ? m_clip[Ema::kClipKind] : -1;
}

void Animation::AllocateWork(int32_t maxTracks) {
    const uint64_t stride = static_cast<uint64_t>(m_components) + 1;
    const uint64_t bones = static_cast<uint64_t>(std::max(m_boneCount, 0));
    const uint64_t poseCount = m_hasBoneTable ? 2 : 1;
    const uint64_t poseBytes = (bones * stride + 2) * 16;
    // One channel per bone and component; a clip whose tracks come back to a bone after another
    // opens more, so the largest track count is the floor.
    const uint64_t channels = std::max<uint64_t>(bones * static_cast<uint64_t>(m_components), maxTracks);
    const uint64_t total = poseBytes * poseCount + RaiseEma16(channels * sizeof(AnimationChannel));
    auto* block = static_cast<uint8_t*>(Allocate(total, 16, 0, -1, 0));
    if (block == nullptr) {
        LogPrint(kAnimationLogChannel, "animation: no memory for the work block");
        return;
    }
    std::memset(block, 0, total);
    m_work = block;
    for (uint64_t p = 0; p < poseCount; ++p) {
        uint8_t* at = block + p * poseBytes;
        auto* pose = new (at) AnimationPose();
        pose->data = reinterpret_cast<float(*)[4]>(at + 32);
        pose->boneCount = static_cast<int32_t>(bones);
        pose->stride = static_cast<int32_t>(stride);
        m_poses[p] = pose;
    }
    m_channels = reinterpret_cast<AnimationChannel*>(block + poseBytes * poseCount);
    m_channelCapacity = static_cast<int32_t>(channels);
    m_poseIndex = 0;
}

void Animation::Clear() {
    m_image = nullptr;
    m_imageBytes = 0;
    m_clipTable = nullptr;
    m_clip = nullptr;
    m_skeleton = nullptr;
    m_boneRecords = nullptr;
    m_hasBoneTable = false;
    Free(m_work);
    m_work = nullptr;
    m_poses[0] = m_poses[1] = nullptr;
    m_channels = nullptr;
    m_channelCapacity = 0;
    m_pose = nullptr;
}

int32_t Animation::GetClipCount() const {
    return m_image != nullptr ? ReadEma<uint16_t>(m_image + Ema::kClipCount) : 0;
}

int32_t Animation::GetFrameCount() const {
    return m_clip != nullptr ? ReadEma<uint16_t>(m_clip + Ema::kClipFrameCount) : 0;
}

void Animation::SetTime(uint32_t time) {
    if (time != m_time) {
        m_time = time;
        m_evaluated = 0;
    }
}

int32_t Animation::SelectClip(int32_t index) {
    if (m_image == nullptr) {
        return 0;
    }
    if (index >= 0 && index < GetClipCount()) {
        m_clipIndex = index;
        m_clip = m_image + ReadEma<uint32_t>(m_clipTable + 4 * static_cast<uint32_t>(index));
    } else {
        m_clipIndex = -1;
        m_clip = nullptr;
    }
    m_evaluated = 0;
    m_clipKind = m_clip != nullptr ? m_clip[Ema::kClipKind] : -1;
    m_interpolation = 0;
    if (m_clip != nullptr) {
        if (ReadEma<uint16_t>(m_clip + Ema::kClipTrackCount) != 0) {
            const uint8_t* track = m_clip + ReadEma<uint32_t>(m_clip + Ema::kClipTracks);
            m_interpolation = track[Ema::kTrackFlags] & Ema::TrackFlag::kInterpolationMask;
        }
        SetTime(0);
    }
    return 1;
}

int32_t Animation::Evaluate() {
    if (m_evaluated != 0) {
        return 1;
    }
    m_pose = m_poses[m_poseIndex];
    if (m_pose == nullptr) {
        return 1;
    }
    std::memset(m_pose->data, 0, sizeof(float[4]) * static_cast<size_t>(m_pose->boneCount * m_pose->stride));
    m_channelCount = -1;
    if (m_clip != nullptr) {
        TrackPass();
        InterpolationPass();
    }
    if (m_clipKind == Ema::ClipKind::kPoseWithPoint && m_pose->boneCount > 0 && m_pose->stride > 2 &&
        (m_pose->Flags(0) & 0x20002u) != 0) {
        float* rotation = m_pose->Component(0, 1);
        const float* translation = m_pose->Component(0, 0);
        for (int lane = 0; lane < 4; ++lane) {
            rotation[lane] -= translation[lane];
        }
    }
    m_evaluated = 1;
    return 1;
}

void Animation::TrackPass() {
    const uint16_t tracks = ReadEma<uint16_t>(m_clip + Ema::kClipTrackCount);
    const uint8_t* pool = m_clip + ReadEma<uint32_t>(m_clip + Ema::kClipValuePool);
    const bool halves = (m_clip[Ema::kClipEncoding] & 1) != 0;
    const int32_t frame = static_cast<int32_t>(m_time >> 16);
    const float time = static_cast<float>(frame) + static_cast<float>(m_time & 0xFFFFu) / 65535.0f;
    auto value = [&](uint32_t index) {
        return halves ? HalfToFloat(ReadEma<uint16_t>(pool + 2 * uint64_t{index}))
                      : ReadEma<float>(pool + 4 * uint64_t{index});
    };

    AnimationChannel* channel = nullptr;
    for (uint32_t t = 0; t < tracks; ++t) {
        const uint8_t* track = m_clip + ReadEma<uint32_t>(m_clip + Ema::kClipTracks + 4 * t);
        const int16_t bone = ReadEma<int16_t>(track + Ema::kTrackBone);
        const uint8_t component = track[Ema::kTrackComponent];
        const uint8_t flags = track[Ema::kTrackFlags];
        const int32_t keys = ReadEma<uint16_t>(track + Ema::kTrackKeyCount);
        if (channel == nullptr || channel->bone != bone || channel->component != component) {
            if (m_channelCount + 1 >= m_channelCapacity) {
                break;
            }
            channel = &m_channels[++m_channelCount];
            for (int lane = 0; lane < 4; ++lane) {
                channel->valueA[lane] = channel->valueB[lane] = lane == 3 ? 1.0f : 0.0f;
                channel->tangentA[lane] = channel->tangentB[lane] = 0.0f;
                channel->frameA[lane] = channel->frameB[lane] = 65536.0f;
            }
            channel->time = time;
            channel->bone = bone;
            channel->component = component;
            channel->flags = 0;
        }
        if (keys == 0) {
            continue;
        }
        const bool wideFrames = (flags & Ema::TrackFlag::kWideFrames) != 0;
        auto keyFrame = [&](int32_t k) -> int64_t {
            k = std::min(k, keys - 1);
            return wideFrames ? ReadEma<uint16_t>(track + Ema::kTrackKeyFrames + 2 * k)
                              : track[Ema::kTrackKeyFrames + k];
        };
        // Bisection for the pair of keys around the frame; a frame outside the keys holds the
        // nearest end key.
        int32_t lo = 0;
        int32_t hi = keys;
        int32_t k = (keys - 1) >> 1;
        bool held = false;
        for (;;) {
            const int64_t a = keyFrame(k);
            const int64_t b = keyFrame(k + 1);
            if ((b - frame) * (a - frame) < 0 || a == frame) {
                break;
            }
            if (a < frame) {
                lo = k + 1;
            } else {
                hi = k;
            }
            if (lo >= hi) {
                k = frame < keyFrame(0) ? 0 : keys - 1;
                held = true;
                break;
            }
            k = lo + ((hi - lo - 1) >> 1);
        }
        // At the last key, or held, one key serves as both ends.
        const int32_t second = held || k == keys - 1 ? k : k + 1;

        const uint8_t* indices = track + ReadEma<uint16_t>(track + Ema::kTrackKeyIndices);
        const bool wideIndices = (flags & Ema::TrackFlag::kWideIndices) != 0;
        const KeyIndex first = ReadKeyIndex(indices, wideIndices, static_cast<uint32_t>(k));
        const KeyIndex next = ReadKeyIndex(indices, wideIndices, static_cast<uint32_t>(second));
        const int lane = flags & Ema::TrackFlag::kLaneMask;
        channel->frameA[lane] = static_cast<float>(keyFrame(k));
        channel->frameB[lane] = static_cast<float>(keyFrame(second));
        channel->valueA[lane] = value(first.value);
        channel->valueB[lane] = value(next.value);
        channel->tangentA[lane] = first.distance != 0 ? value(first.value + first.distance) : 0.0f;
        channel->tangentB[lane] = next.distance != 0 ? value(next.value + 1) : 0.0f;
        channel->flags |= flags;
    }
    ++m_channelCount;
}

void Animation::InterpolationPass() {
    if (m_channelCount <= 0) {
        return;
    }
    const float t = m_channels[0].time;
    for (int32_t c = 0; c < m_channelCount; ++c) {
        const AnimationChannel& channel = m_channels[c];
        if (channel.bone < 0 || channel.bone >= m_pose->boneCount || channel.component >= m_pose->stride - 1) {
            continue;
        }
        float* out = m_pose->Component(channel.bone, channel.component);
        for (int lane = 0; lane < 4; ++lane) {
            const float a = channel.valueA[lane];
            const float b = channel.valueB[lane];
            const float span = channel.frameB[lane] - channel.frameA[lane];
            const float d = t - channel.frameA[lane];
            if (m_interpolation == Ema::Interpolation::kStep || span == 0.0f) {
                out[lane] = a; // one key at both ends holds its value
            } else if (m_interpolation == Ema::Interpolation::kLinear) {
                out[lane] = a + (b - a) * d / span;
            } else {
                const float s = d / span;
                out[lane] = a + (2.0f * s - 3.0f) * s * s * (a - b) + d * (s - 1.0f) * (s - 1.0f) * channel.tangentA[lane] +
                            d * s * (s - 1.0f) * channel.tangentB[lane];
            }
        }
        const uint32_t bit = (channel.flags & Ema::TrackFlag::kAbsolute) != 0 ? 0x10000u : 1u;
        m_pose->Flags(channel.bone) |= bit << channel.component;
        m_pose->Written(channel.bone) = 1;
    }
}

} // namespace Vantor
