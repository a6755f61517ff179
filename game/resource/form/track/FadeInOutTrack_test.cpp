#include "game/resource/form/track/FadeInOutTrack.h"

#include "game/resource/form/FormTestSupport.h"
#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/FadeInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

RateCurve Curve(std::initializer_list<std::pair<float, float>> points) {
    RateCurve curve;
    for (const auto& [frame, rate] : points) {
        curve.emplace_back(FrameTime(frame), rate);
    }
    return curve;
}

TEST(KeyCurveTest, CurveValueAcrossItsPoints) {
    struct Case {
        RateCurve points;
        float t;
        float value;
    };
    const Case cases[] = {
        {Curve({}), 3.0f, 0.0f},
        {Curve({{0.0f, 0.7f}}), -5.0f, 0.7f},
        {Curve({{0.0f, 0.7f}}), 50.0f, 0.7f},
        {Curve({{0.0f, 0.0f}, {10.0f, 1.0f}}), 5.0f, 0.5f},
        {Curve({{0.0f, 0.0f}, {10.0f, 1.0f}}), 10.0f, 1.0f},
        {Curve({{0.0f, 0.0f}, {10.0f, 1.0f}}), 12.0f, 1.0f},
        {Curve({{5.0f, 0.2f}, {10.0f, 1.0f}}), 2.0f, 1.0f}, // before the first point: the last rate
        {Curve({{0.0f, 1.0f}, {4.0f, 0.0f}, {8.0f, 0.5f}}), 6.0f, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.value, TimelineData::CurveValue(c.points, c.t)) << c.t;
    }
}

TEST(KeyCurveTest, KeyProgressInsideTheCoveringKey) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("F", LineType::FadeInOut));
    data.AddKey("F", FrameTime(100.0f), FrameTime(120.0f));
    data.AddKey("F", FrameTime(130.0f), FrameTime(130.0f));
    EXPECT_FLOAT_EQ(0.0f, data.KeyProgress(FrameTime(100.0f), "F"));
    EXPECT_FLOAT_EQ(0.5f, data.KeyProgress(FrameTime(110.0f), "F"));
    EXPECT_FLOAT_EQ(0.0f, data.KeyProgress(FrameTime(125.0f), "F")); // no key
    EXPECT_FLOAT_EQ(0.0f, data.KeyProgress(FrameTime(110.0f), "missing"));
}

// A FadeInOut line "F" (or BlackOut) with a grey key from 100 to 120 whose opacity rises 0 -> 1.
template <class Info> std::shared_ptr<FormResource> MakeFadeResource(int32_t type) {
    auto resource = std::make_shared<FormResource>();
    TimelineData& data = *resource->GetData();
    EXPECT_EQ(0, data.AddLine("F", type));
    data.AddKey("F", FrameTime(100.0f), FrameTime(120.0f));
    Info info;
    info.Color = {0.5f, 1.0f, 0.0f, 1.0f};
    info.Fade = Curve({{0.0f, 0.0f}, {20.0f, 1.0f}});
    EXPECT_EQ(0, data.SetKeyInfo("F", FrameTime(100.0f), info));
    return resource;
}

struct Fill {
    std::vector<uint64_t> blends;
    std::vector<uint32_t> colours;
    std::vector<uint64_t> depthTests;
};

Fill FillOf(const RecordingDrawContext& recording) {
    Fill fill;
    for (const TestSupport::RecordedPacket& packet : TestSupport::RecordedPackets(recording)) {
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetBlend)) {
            fill.blends.push_back(packet.words[2]);
        } else if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetDepthTest)) {
            fill.depthTests.push_back(packet.words[1]);
        } else if (packet.opcode == static_cast<uint32_t>(PacketOpcode::DrawUser)) {
            uint32_t colour = 0;
            std::memcpy(&colour, reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(packet.words[5])) + 12, 4);
            fill.colours.push_back(colour);
        }
    }
    return fill;
}

TEST(FadeTrackTest, FillFollowsTheKeyCurveInsideTheKey) {
    auto resource = MakeFadeResource<FadeInOutInfo>(LineType::FadeInOut);
    FadeInOutTrack track;
    ASSERT_EQ(1, track.Bind(0, resource));
    EXPECT_EQ(1, track.IsReady(0, 0));
    struct Case {
        float frame;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {110.0f, {0x7F7FFF00u}}, // half-opaque
        {100.0f, {0x007FFF00u}},
        {99.0f, {}},
        {120.0f, {}}, // the key's end is exclusive
    };
    for (const Case& c : cases) {
        RecordingDrawContext recording{4096};
        track.Update(resource.get(), FrameTime(c.frame), FormPlacement());
        track.Draw(recording.draw, resource.get(), FormPlacement());
        const Fill fill = FillOf(recording);
        EXPECT_EQ(c.colours, fill.colours) << c.frame;
        if (!c.colours.empty()) {
            EXPECT_EQ((std::vector<uint64_t>{kFadeBlendWord, kFadeRestoredBlendWord}), fill.blends);
            EXPECT_TRUE(fill.depthTests.empty());
        }
    }
}

TEST(FadeTrackTest, BlackOutClearsTheDepthPairAroundItsFill) {
    auto resource = MakeFadeResource<BlackOutInfo>(LineType::BlackOut);
    BlackOutTrack track;
    track.Bind(0, resource);
    RecordingDrawContext recording{4096};
    track.Update(resource.get(), FrameTime(110.0f), FormPlacement());
    track.Draw(recording.draw, resource.get(), FormPlacement());
    const Fill fill = FillOf(recording);
    EXPECT_EQ((std::vector<uint32_t>{0x7F7FFF00u}), fill.colours);
    EXPECT_EQ((std::vector<uint64_t>{kFadeBlendWord, kFadeBlendWord, kFadeRestoredBlendWord, kFadeRestoredBlendWord}),
              fill.blends);
    EXPECT_EQ((std::vector<uint64_t>{0, 1}), fill.depthTests);
    EXPECT_EQ(1, recording.draw.commandContext.GetState().depthTest);
}

} // namespace
} // namespace Vantor::Velk
