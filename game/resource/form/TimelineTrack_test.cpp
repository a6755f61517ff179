#include "game/resource/form/TimelineTrack.h"

#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Vantor::Velk {
namespace {

// A Flag line "L" with keys [0, 10) and [10, 30) and a Speed line "S".
std::shared_ptr<FormResource> MakeTrackResource() {
    auto resource = std::make_shared<FormResource>();
    TimelineData& data = *resource->GetData();
    EXPECT_EQ(0, data.AddLine("L", LineType::Flag));
    EXPECT_EQ(0, data.AddLine("S", LineType::Speed));
    for (const auto& [start, end] : {std::pair{0.0f, 10.0f}, std::pair{10.0f, 30.0f}}) {
        data.AddKey("L", FrameTime(start), FrameTime(end));
        EXPECT_EQ(0, data.SetKeyInfo("L", FrameTime(start), FlagInfo()));
    }
    return resource;
}

void AddSpeedKey(FormResource& resource, float start, float speed) {
    SpeedInfo info;
    info.Speed = FrameTime(speed);
    resource.GetData()->AddKey("S", FrameTime(start), FrameTime(start + 1.0f));
    ASSERT_EQ(0, resource.GetData()->SetKeyInfo("S", FrameTime(start), info));
}

TEST(TimelineTrackTest, CurrentKeyEndsOneWholeFrameBeforeTheKeyEnd) {
    auto resource = MakeTrackResource();
    TimelineTrack track;
    track.BindLine(0, resource.get());
    EXPECT_EQ("L", track.label);
    EXPECT_EQ(2, track.keyCount);
    struct Case {
        float frame;
        int32_t key;
        int32_t changed;
    };
    const Case cases[] = {{9.0f, 0, 1}, {9.5f, -1, 0}, {10.0f, 1, 1}, {29.0f, 1, 0}, {30.0f, -1, 0}, {12.0f, 1, 1}};
    for (const Case& c : cases) {
        track.Update(resource.get(), FrameTime(c.frame), FormPlacement());
        EXPECT_EQ(c.changed, track.FindCurrentKey(*resource)) << c.frame;
        EXPECT_EQ(c.key, track.currentKey) << c.frame;
    }
    EXPECT_EQ(10.0f, track.keyStart.frames);
    EXPECT_EQ(30.0f, track.keyEnd.frames);
}

TEST(TimelineTrackTest, AnUnknownLineHasNoKeys) {
    auto resource = MakeTrackResource();
    TimelineTrack track;
    track.BindLine(7, resource.get());
    EXPECT_EQ("", track.label);
    EXPECT_EQ(-1, track.keyCount);
    track.Update(resource.get(), FrameTime(5.0f), FormPlacement());
    EXPECT_EQ(0, track.FindCurrentKey(*resource));
    EXPECT_EQ(-1, track.currentKey);
    EXPECT_EQ(0.0f, track.ComputeLocalTime(*resource, "missing", "S", FrameTime(5.0f)));
}

TEST(TimelineTrackTest, BaseBindTakesTheLabelAndUpdateEvaluates) {
    struct Evaluating : TimelineTrack {
        void Evaluate(const FormResource*, FrameTime frame, const FormPlacement&) override {
            evaluated.push_back(frame.frames);
        }
        std::vector<float> evaluated;
    };
    auto resource = MakeTrackResource();
    Evaluating track;
    EXPECT_EQ(1, track.Bind(1, resource));
    EXPECT_EQ("S", track.label);
    EXPECT_EQ(1, track.Bind(9, resource)); // outside the list: the label stays
    EXPECT_EQ("S", track.label);
    track.Update(resource.get(), FrameTime(4.5f), FormPlacement());
    EXPECT_EQ(4.5f, track.GetFrame().frames);
    EXPECT_EQ(std::vector<float>{4.5f}, track.evaluated);

    SpriteTrack sprite;
    EXPECT_EQ(1, sprite.Bind(0, resource));
    EXPECT_EQ("", sprite.label);
    PlainTrack plain;
    EXPECT_EQ(1, plain.Bind(0, resource));
    EXPECT_EQ("L", plain.label);
    EXPECT_EQ(1, plain.IsReady(0, 1));
}

TEST(TimelineTrackTest, LocalTimeFollowsTheSpeedLineAndRestartsAtKeyBoundaries) {
    auto resource = MakeTrackResource();
    AddSpeedKey(*resource, 21.0f, 0.5f);
    AddSpeedKey(*resource, 22.0f, 0.5f);
    TimelineTrack track;
    EXPECT_EQ(20.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(20.0f)));
    EXPECT_EQ(20.5f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(21.0f)));
    EXPECT_EQ(21.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(22.0f)));
    EXPECT_EQ(22.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(23.0f))); // rate 1 again
    EXPECT_EQ(10.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(10.0f))); // key boundary
    EXPECT_EQ(0.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(0.5f)));   // below frame 1
    EXPECT_EQ(4.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(4.0f)));   // from frame 0 on
    EXPECT_EQ(28.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(29.0f)));
    EXPECT_EQ(30.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(30.0f))); // the key ends: a boundary
    EXPECT_EQ(30.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(31.0f))); // no key: rate 0

    // The cache answers a repeated query even after the timeline changed.
    resource->GetData()->FindLine("L")->EraseKey(10);
    EXPECT_EQ(20.5f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(21.0f)));
    EXPECT_EQ(1u, track.GetLocalTimeCache().count(21));
}

TEST(TimelineTrackTest, LocalTimeOfFramesThatCannotBeSteppedBackEnds) {
    auto resource = MakeTrackResource();
    TimelineTrack track;
    EXPECT_EQ(0.0f, track.ComputeLocalTime(*resource, "L", "S", FrameTime(std::nanf(""))));
    const float huge = std::numeric_limits<float>::infinity();
    EXPECT_EQ(huge, track.ComputeLocalTime(*resource, "L", "S", FrameTime(huge)));
}

} // namespace
} // namespace Vantor::Velk
