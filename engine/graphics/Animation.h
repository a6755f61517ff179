#pragma once
// The clip player of effect packages, menus and stage props: binds an animation image, selects a
// clip, holds the playback time (16.16 frames) and evaluates the clip into a pose buffer of
// per-bone transform components, which a model then applies. Owners set the time directly and
// clear the evaluated flag whenever they change it. The image must outlive the binding. One
// thread at a time.

#include "engine/core/Heap.h"

#include <cstdint>

namespace Vantor {

// The evaluated pose: per bone, `stride` vectors: vector 0 holds {flags, written, 0, 0}, vector
// c + 1 component c (translation, rotation as Euler degrees, scale; eight material values in
// material clips). Flag bit c marks component c written relative to the parent, bit 16 + c
// absolute (model space).
struct AnimationPose {
    float (*data)[4] = nullptr;
    int32_t boneCount = 0;
    int32_t stride = 0;
    int32_t owned = 0;

    uint32_t& Flags(int32_t bone) { return reinterpret_cast<uint32_t*>(data[bone * stride])[0]; }
    uint32_t& Written(int32_t bone) { return reinterpret_cast<uint32_t*>(data[bone * stride])[1]; }
    float* Component(int32_t bone, int32_t component) { return data[bone * stride + 1 + component]; }
};

// One run of tracks of the same bone and component: the two keys around the time, per lane.
struct AnimationChannel {
    float valueA[4];
    float tangentA[4]; // the earlier key's outgoing tangent
    float frameA[4];
    float valueB[4];
    float tangentB[4]; // the later key's incoming tangent
    float frameB[4];
    float time;
    int16_t bone;
    uint8_t component;
    uint8_t flags;
    uint8_t reserved[8];
};
static_assert(sizeof(AnimationChannel) == 112);

class Animation : public HeapObject {
public:
    // An empty player (no clip, kind, kept bone and channel count -1, time 0); null when memory
    // runs out. Destroyed with delete.
    static Animation* Create();

    Animation() = default;
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Binds an image and selects clip 0 at time 0. Another image than the bound one clears first.
    // Returns 0 (also for null); -4 (logged, the player left cleared) when the magic or marker is
    // wrong or any offset, count, track, key frame array or key index reaches past `size`. When the
    // work block cannot be allocated the player has no pose buffer (GetPose answers null).
    int32_t Load(const uint8_t* image, uint64_t size);
    // Selects a clip (an index out of range selects none) and resets the time to 0: 1, or 0
    // without a bound image.
    int32_t SelectClip(int32_t index);
    // Evaluates the current clip at the current time into the current pose buffer (once per time
    // change): 1. Tracks naming a bone or component the pose buffer does not have are skipped.
    int32_t Evaluate();
    // Forgets the image and frees the work block.
    void Clear();

    // The time in 16.16 frames; setting it clears the evaluated flag when it changes.
    uint32_t GetTime() const { return m_time; }
    void SetTime(uint32_t time);
    int32_t GetFrameCount() const;
    int32_t GetClipIndex() const { return m_clipIndex; }
    int32_t GetClipCount() const;
    int32_t GetClipKind() const { return m_clipKind; }
    int32_t GetInterpolation() const { return m_interpolation; }
    int32_t GetKeptBone() const { return m_keptBone; }
    int32_t GetBoneCount() const { return m_boneCount; }
    int32_t GetChannelCount() const { return m_channelCount; }
    bool IsEvaluated() const { return m_evaluated != 0; }
    // The pose of the last Evaluate (the current buffer), or null without a work block.
    AnimationPose* GetPose() { return m_pose; }
    const AnimationChannel* GetChannels() const { return m_channels; }
    const uint8_t* GetImage() const { return m_image; }
    // The skeleton block of the image (layout in ModelImage.h), or null.
    const uint8_t* GetSkeleton() const { return m_skeleton; }
    const uint8_t* GetBoneRecords() const { return m_boneRecords; }
    bool HasBoneTable() const { return m_hasBoneTable; }

private:
    void Bind();
    void AllocateWork(int32_t maxTracks);
    void TrackPass();
    void InterpolationPass();

    const uint8_t* m_image = nullptr;
    uint64_t m_imageBytes = 0;
    const uint8_t* m_clipTable = nullptr;
    const uint8_t* m_clip = nullptr;
    const uint8_t* m_skeleton = nullptr;
    const uint8_t* m_boneRecords = nullptr;
    bool m_hasBoneTable = false;
    void* m_work = nullptr;
    AnimationPose* m_poses[2] = {};
    AnimationChannel* m_channels = nullptr;
    int32_t m_channelCapacity = 0;
    AnimationPose* m_pose = nullptr;
    int32_t m_clipKind = -1;
    int32_t m_interpolation = 0;
    int32_t m_clipIndex = -1;
    uint32_t m_time = 0;
    int32_t m_keptBone = -1;
    int32_t m_boneCount = 1;
    int32_t m_components = 1;
    int32_t m_channelCount = -1;
    int32_t m_poseIndex = 0;
    int32_t m_evaluated = 0;
};

} // namespace Vantor
