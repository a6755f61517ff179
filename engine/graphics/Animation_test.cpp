#include "engine/graphics/Animation.h"

#include "engine/graphics/AnimationImage.h"
#include "engine/graphics/HalfToFloat.h"
#include "tools/AnimationImageWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::AnimationImageClip;
using Velk::Tools::AnimationImageTrack;
using Velk::Tools::AnimationImageWriter;
namespace Ema = AnimationImage;

TEST(HalfToFloatTest, ConvertsSignExponentAndMantissaWithoutSpecialCases) {
    struct Case {
        uint16_t half;
        float value;
    };
    const Case cases[] = {
        {0x0000, 0.0f},     {0x3C00, 1.0f},   {0xC000, -2.0f}, {0x3800, 0.5f},
        {0x3E00, 1.5f},     {0x7C00, 65536.0f}, // exponent 31 is an ordinary exponent
        {0x0001, std::ldexp(1.0f + 1.0f / 1024.0f, -15)}, // exponent 0 too
    };
    std::vector<uint16_t> halves;
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, HalfToFloat(c.half)) << std::hex << c.half;
        halves.push_back(c.half);
    }
    const float negativeZero = HalfToFloat(0x8000);
    EXPECT_EQ(0.0f, negativeZero);
    EXPECT_TRUE(std::signbit(negativeZero));

    std::vector<float> floats(halves.size(), -1.0f);
    HalfToFloatArray(floats.data(), halves.data(), static_cast<uint32_t>(halves.size())); // four, then three
    for (size_t i = 0; i < halves.size(); ++i) {
        EXPECT_EQ(cases[i].value, floats[i]) << i;
    }
}

// One track of bone 0, translation x, with plain key indices (value i for key i).
AnimationImageTrack PlainTrack(uint8_t flags, std::vector<uint16_t> frames, uint16_t firstValue = 0) {
    AnimationImageTrack track;
    track.flags = flags;
    track.frames = std::move(frames);
    for (size_t k = 0; k < track.frames.size(); ++k) {
        track.keyIndices.push_back(firstValue + static_cast<uint32_t>(k));
    }
    return track;
}

struct LoadedAnimation {
    std::vector<uint8_t> image;
    std::unique_ptr<Animation> animation{Animation::Create()};
    int32_t result = 0;

    explicit LoadedAnimation(const AnimationImageWriter& writer) : image(writer.Write()) {
        result = animation->Load(image.data(), image.size());
    }
    float At(uint32_t time, int32_t bone = 0, int32_t component = 0, int lane = 0) {
        animation->SetTime(time);
        animation->Evaluate();
        return animation->GetPose()->Component(bone, component)[lane];
    }
};

AnimationImageWriter OneClip(AnimationImageClip clip) {
    AnimationImageWriter writer;
    writer.clips.push_back(std::move(clip));
    return writer;
}

TEST(AnimationTest, InterpolatesBetweenTheKeysAroundTheTime) {
    struct Case {
        const char* what;
        uint8_t mode;
        std::vector<uint16_t> frames;
        std::vector<float> values;
        uint32_t time;
        float expected;
    };
    const Case cases[] = {
        {"linear halfway", Ema::Interpolation::kLinear, {0, 10}, {0, 10}, 5u << 16, 5.0f},
        {"step holds the earlier key", Ema::Interpolation::kStep, {0, 10}, {0, 10}, (9u << 16) | 0xFFFF, 0.0f},
        {"the fraction divides by 65535", Ema::Interpolation::kLinear, {0, 10}, {0, 10}, 0xFFFF, 1.0f},
        {"hermite without tangents", Ema::Interpolation::kHermite, {0, 10}, {0, 1}, 5u << 16, 0.5f},
        {"exactly on a middle key", Ema::Interpolation::kLinear, {0, 5, 10}, {0, 3, 10}, 5u << 16, 3.0f},
        {"between later keys", Ema::Interpolation::kLinear, {0, 5, 10, 20}, {0, 3, 10, 30}, 15u << 16, 20.0f},
        {"on the last key", Ema::Interpolation::kLinear, {0, 10}, {0, 10}, 10u << 16, 10.0f},
        {"hermite on the last key", Ema::Interpolation::kHermite, {0, 10}, {0, 7}, 10u << 16, 7.0f},
        {"past the last key holds it", Ema::Interpolation::kLinear, {0, 10}, {0, 10}, 30u << 16, 10.0f},
        {"before the first key holds it", Ema::Interpolation::kLinear, {4, 10}, {2, 10}, 1u << 16, 2.0f},
        {"one key", Ema::Interpolation::kHermite, {3}, {6}, 3u << 16, 6.0f},
    };
    for (const Case& c : cases) {
        AnimationImageClip clip;
        clip.frameCount = 31;
        clip.values = c.values;
        clip.tracks.push_back(PlainTrack(c.mode, c.frames));
        LoadedAnimation loaded(OneClip(clip));
        ASSERT_EQ(0, loaded.result) << c.what;
        EXPECT_FLOAT_EQ(c.expected, loaded.At(c.time)) << c.what;
    }
}

// 0x80000005 (32-bit) and 0x4003 (16-bit) name value 5 with its tangent at 7, and value 3 with
// its tangent at 4; the later key's incoming tangent is the value after its own.
TEST(AnimationTest, KeyIndexEntriesNameTheValueAndItsTangents) {
    struct Case {
        const char* what;
        uint8_t flags;
        std::vector<uint32_t> indices;
        float expected;
    };
    // Pool: 0, 10, 0, 1, 1, 0, 0, 1 (values 3 and 5 are 1 and 0; 4 and 7 are tangents 1).
    const std::vector<float> pool = {0, 10, 0, 1, 1, 0, 0, 1};
    const Case cases[] = {
        // 5 -> 1 over 10 frames, outgoing tangent 1: 0 + 0.5 (1 - 0) ... evaluated at s = 0.5.
        {"32-bit", Ema::TrackFlag::kWideIndices, {0x80000005u, 3}, 0.5f + 5 * 0.25f},
        {"16-bit", 0, {0x4005u & 0x3FFF, 3}, 0.5f},
        {"16-bit with tangent", 0, {0x8005u, 3}, 0.5f + 5 * 0.25f},
        // Later key 3 with a tangent: its incoming tangent is value 4 (1).
        {"incoming tangent", 0, {5, 0x4003u}, 0.5f - 5 * 0.25f},
    };
    for (const Case& c : cases) {
        AnimationImageClip clip;
        clip.frameCount = 11;
        clip.values = pool;
        AnimationImageTrack track;
        track.flags = c.flags;
        track.frames = {0, 10};
        track.keyIndices = c.indices;
        clip.tracks.push_back(track);
        LoadedAnimation loaded(OneClip(clip));
        ASSERT_EQ(0, loaded.result) << c.what;
        EXPECT_FLOAT_EQ(c.expected, loaded.At(5u << 16)) << c.what;
    }
}

TEST(AnimationTest, TracksOfOneBoneAndComponentShareAChannel) {
    AnimationImageWriter writer;
    Velk::Tools::ModelSkeletonDescription skeleton;
    skeleton.bones.resize(2);
    skeleton.bones[1].parent = 0;
    skeleton.keptBone = 1;
    writer.skeleton = skeleton;
    AnimationImageClip clip;
    clip.frameCount = 11;
    clip.halves = true;
    clip.halfValues = {0x0000, 0x4900, 0x3C00, 0x4000, 0xC000, 0x4400}; // 0, 10, 1, 2, -2, 4
    AnimationImageTrack x = PlainTrack(Ema::Interpolation::kLinear | 0, {0, 10}, 0);
    AnimationImageTrack y = PlainTrack(1, {0, 10}, 2);
    AnimationImageTrack scale = PlainTrack(Ema::TrackFlag::kAbsolute | Ema::TrackFlag::kWideFrames, {0, 10}, 4);
    x.bone = y.bone = scale.bone = 1;
    scale.component = 2;
    clip.tracks = {x, y, scale};
    writer.clips.push_back(clip);
    LoadedAnimation loaded(writer);
    ASSERT_EQ(0, loaded.result);
    Animation& animation = *loaded.animation;
    EXPECT_EQ(2, animation.GetBoneCount());
    EXPECT_EQ(1, animation.GetKeptBone());
    EXPECT_EQ(Ema::Interpolation::kLinear, animation.GetInterpolation()); // the first track decides
    EXPECT_FLOAT_EQ(5.0f, loaded.At(5u << 16, 1, 0, 0));
    EXPECT_EQ(2, animation.GetChannelCount());
    AnimationPose& pose = *animation.GetPose();
    EXPECT_FLOAT_EQ(1.5f, pose.Component(1, 0)[1]);
    EXPECT_FLOAT_EQ(0.0f, pose.Component(1, 0)[2]); // unfilled lanes keep (0, 0, 0, 1)
    EXPECT_FLOAT_EQ(1.0f, pose.Component(1, 0)[3]);
    EXPECT_FLOAT_EQ(1.0f, pose.Component(1, 2)[0]);
    EXPECT_EQ(0x1u | (0x10000u << 2), pose.Flags(1));
    EXPECT_EQ(1u, pose.Written(1));
    EXPECT_EQ(0u, pose.Written(0));
    EXPECT_EQ(0u, pose.Flags(0));
}

TEST(AnimationTest, PointClipsHoldTheRotationMinusTheTranslation) {
    AnimationImageClip clip;
    clip.frameCount = 2;
    clip.kind = Ema::ClipKind::kPoseWithPoint;
    clip.values = {3, 3, 10, 10};
    AnimationImageTrack translation = PlainTrack(Ema::Interpolation::kStep, {0, 1}, 0);
    AnimationImageTrack rotation = PlainTrack(Ema::Interpolation::kStep, {0, 1}, 2);
    rotation.component = 1;
    clip.tracks = {translation, rotation};
    LoadedAnimation loaded(OneClip(clip));
    ASSERT_EQ(0, loaded.result);
    EXPECT_FLOAT_EQ(7.0f, loaded.At(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(0.0f, loaded.animation->GetPose()->Component(0, 1)[3]); // 1 - 1
}

TEST(AnimationTest, ClipSelectionResetsTheTimeAndOutOfRangeSelectsNone) {
    AnimationImageWriter writer;
    for (uint8_t mode : {Ema::Interpolation::kStep, Ema::Interpolation::kLinear}) {
        AnimationImageClip clip;
        clip.frameCount = static_cast<uint16_t>(20 + mode);
        clip.values = {1, 2};
        clip.tracks.push_back(PlainTrack(mode, {0, 10}));
        writer.clips.push_back(clip);
    }
    LoadedAnimation loaded(writer);
    ASSERT_EQ(0, loaded.result);
    Animation& animation = *loaded.animation;
    EXPECT_EQ(0, animation.GetClipIndex());
    EXPECT_EQ(2, animation.GetClipCount());
    EXPECT_EQ(24, animation.GetFrameCount());
    EXPECT_EQ(Ema::Interpolation::kStep, animation.GetInterpolation());
    animation.SetTime(3u << 16);
    animation.Evaluate();
    EXPECT_TRUE(animation.IsEvaluated());
    EXPECT_EQ(1, animation.SelectClip(1));
    EXPECT_EQ(0u, animation.GetTime());
    EXPECT_FALSE(animation.IsEvaluated());
    EXPECT_EQ(Ema::Interpolation::kLinear, animation.GetInterpolation());
    EXPECT_EQ(1, animation.SelectClip(2));
    EXPECT_EQ(-1, animation.GetClipIndex());
    EXPECT_EQ(-1, animation.GetClipKind());
    EXPECT_EQ(1, animation.Evaluate());
    EXPECT_EQ(0.0f, animation.GetPose()->Component(0, 0)[3]); // cleared only

    // Tracks naming a bone or component the pose buffer lacks are skipped.
    AnimationImageClip far;
    far.frameCount = 2;
    far.values = {5, 5};
    AnimationImageTrack track = PlainTrack(0, {0, 1});
    track.bone = 3;
    AnimationImageTrack component = PlainTrack(0, {0, 1});
    component.component = 7;
    far.tracks = {track, component};
    LoadedAnimation skipped(OneClip(far));
    ASSERT_EQ(0, skipped.result);
    EXPECT_EQ(0.0f, skipped.At(0));
    EXPECT_EQ(0u, skipped.animation->GetPose()->Written(0));

    std::unique_ptr<Animation> empty(Animation::Create());
    EXPECT_EQ(0, empty->SelectClip(0)); // no image
    EXPECT_EQ(0, empty->Load(nullptr, 0));
    EXPECT_EQ(-1, empty->GetClipIndex());
}

// Every offset, count and key index is checked: cuts and patched fields are refused (-4) and the
// player stays cleared.
TEST(AnimationTest, ImagesReachingOutsideThemselvesAreRefused) {
    AnimationImageWriter writer;
    Velk::Tools::ModelSkeletonDescription skeleton;
    skeleton.bones.resize(1);
    writer.skeleton = skeleton;
    AnimationImageClip clip;
    clip.frameCount = 11;
    clip.values = {0, 1, 10, 0};
    AnimationImageTrack track = PlainTrack(Ema::TrackFlag::kWideIndices, {0, 10});
    track.keyIndices[0] = 0x40000000u; // value 0, outgoing tangent at value 1
    track.keyIndices[1] = 0x40000002u; // value 2, incoming tangent at value 3, the pool's last
    clip.tracks.push_back(track);
    writer.clips.push_back(clip);
    const std::vector<uint8_t> whole = writer.Write();
    {
        LoadedAnimation loaded(writer);
        ASSERT_EQ(0, loaded.result);
    }
    uint16_t table = 0;
    std::memcpy(&table, whole.data() + Ema::kClipTable, 2);
    uint32_t clipAt = 0;
    std::memcpy(&clipAt, whole.data() + table, 4);
    uint32_t poolOffset = 0;
    std::memcpy(&poolOffset, whole.data() + clipAt + Ema::kClipValuePool, 4);
    const size_t poolEnd = clipAt + poolOffset + 16; // the last thing the reader needs
    ASSERT_LE(poolEnd, whole.size());
    for (size_t cut = 4; cut < poolEnd; cut += 4) {
        std::vector<uint8_t> shorter(whole.begin(), whole.begin() + static_cast<long>(cut));
        std::unique_ptr<Animation> animation(Animation::Create());
        EXPECT_EQ(-4, animation->Load(shorter.data(), shorter.size())) << "cut at " << cut;
        EXPECT_EQ(nullptr, animation->GetImage());
    }

    uint32_t trackOffset = 0;
    std::memcpy(&trackOffset, whole.data() + clipAt + Ema::kClipTracks, 4);
    const uint64_t trackAt = uint64_t{clipAt} + trackOffset;
    uint16_t indicesOffset = 0;
    std::memcpy(&indicesOffset, whole.data() + trackAt + Ema::kTrackKeyIndices, 2);
    struct Patch {
        const char* what;
        uint64_t at;
        std::vector<uint8_t> bytes;
    };
    const Patch patches[] = {
        {"old model header", 0, {'V', 'M', 'D', 'L'}},
        {"marker", Ema::kMarkerOffset, {0xFE, 0xFE}},
        {"negative skeleton", Ema::kSkeleton, {0, 0, 0, 0x80}},
        {"skeleton past the end", Ema::kSkeleton, {0, 0, 0, 0x10}},
        {"clip table", Ema::kClipTable, {0xF0, 0xFF}},
        {"clip count", Ema::kClipCount, {0xFF, 0x0F}},
        {"clip offset", table, {0, 0, 0, 0x10}},
        {"track count", clipAt + Ema::kClipTrackCount, {0xFF, 0x0F}},
        {"track offset", clipAt + Ema::kClipTracks, {0, 0, 0, 0x10}},
        {"value pool", clipAt + Ema::kClipValuePool, {0, 0, 0, 0x10}},
        {"key count", trackAt + Ema::kTrackKeyCount, {0xFF, 0x7F}},
        {"key index array", trackAt + Ema::kTrackKeyIndices, {0xF0, 0xFF}},
        {"key index past the pool", trackAt + indicesOffset + 4, {0, 0, 0, 0x10}},
    };
    for (const Patch& patch : patches) {
        std::vector<uint8_t> image = whole;
        std::copy(patch.bytes.begin(), patch.bytes.end(), image.begin() + static_cast<long>(patch.at));
        std::unique_ptr<Animation> animation(Animation::Create());
        EXPECT_EQ(-4, animation->Load(image.data(), image.size())) << patch.what;
        EXPECT_EQ(nullptr, animation->GetPose()) << patch.what;
        EXPECT_EQ(-1, animation->GetClipIndex()) << patch.what;
    }
}

} // namespace
} // namespace Vantor
