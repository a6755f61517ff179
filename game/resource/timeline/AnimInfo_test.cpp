#include "game/resource/timeline/AnimInfo.h"

#include "game/resource/timeline/LodInfo.h"
#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::ExpectSameClip;
using TestSupport::ExpectSameCurve;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

using Four = std::array<float, 4>;

TimelineChild Package(const std::vector<TimelineChild>& children) {
    return TimelineChild::Group("Package", children);
}

TEST(AnimInfoTest, LodPackagesAppendInDocumentOrder) {
    WrittenTimeline timeline("Lod", {{"LodInfo",
                                      {{"Start", "4"},
                                       {"End", "9"},
                                       Package({{"Group", "lhand"}, {"Pattern", "_default"}}),
                                       Package({{"Group", "no pattern"}}),
                                       Package({{"Pattern", "open"}, {"Group", "rhand"}, {"Group", "later"}})}},
                                     {"LodInfo", {{"Start", "4"}, Package({{"Group", "face"}, {"Pattern", "smile"}})}},
                                     {"LodInfo", {{"Start", "8"}}},
                                     {"LodInfo", {Package({{"Group", "g"}, {"Pattern", "p"}})}}});
    ASSERT_EQ(2u, timeline.Line().KeyCount()); // the start-less element adds nothing
    const TimelineKey& key = *timeline.Line().FindKey(4);
    EXPECT_EQ(-1.0f, key.endFrame.frames); // "End" is not read
    const std::vector<std::shared_ptr<LodInfo>>& list = key.GetLodList();
    ASSERT_EQ(3u, list.size());
    const char* const groups[] = {"lhand", "rhand", "face"};
    const char* const patterns[] = {"_default", "open", "smile"};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(i), list[i]->Index);
        EXPECT_EQ(groups[i], list[i]->Group);
        EXPECT_EQ(patterns[i], list[i]->Pattern);
        EXPECT_EQ(LineType::Lod, list[i]->type);
    }
    // A key without packages exists and is empty; it covers its start only.
    ASSERT_NE(nullptr, timeline.Line().FindKey(8));
    EXPECT_TRUE(timeline.Line().FindKey(8)->GetLodList().empty());
    FrameTime start;
    FrameTime end;
    ASSERT_EQ(0, timeline.data.GetKey("L", 1, start, end));
    EXPECT_EQ(9.0f, end.frames);

    std::shared_ptr<KeyInfo> record;
    ASSERT_EQ(0, timeline.data.GetLineKeyInfo("L", FrameTime(4.0f), record, 1));
    EXPECT_EQ(list[1], record);
    // A moved key copies every entry.
    ASSERT_EQ(0, timeline.data.MoveFirstKey("L", FrameTime(2.0f), FrameTime(3.0f)));
    const std::vector<std::shared_ptr<LodInfo>>& moved = timeline.Line().FindKey(2)->GetLodList();
    ASSERT_EQ(3u, moved.size());
    EXPECT_NE(record, moved[1]); // new records; the one handed out lives on
    EXPECT_EQ("rhand", static_cast<LodInfo&>(*record).Group);
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(groups[i], moved[i]->Group);
        EXPECT_EQ(patterns[i], moved[i]->Pattern);
        EXPECT_EQ(static_cast<int32_t>(i), moved[i]->Index);
    }
}

TEST(AnimInfoTest, AnimationValuesAndPresets) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        int32_t baseType;
        float motionFrame;
        int32_t prevKeyMerge;
    };
    const Case cases[] = {
        {"defaults", {}, 0, 0.0f, 0},
        {"keyword in other case", {{"BaseType", "nodestart"}, {"MotionFrame", "abc"}}, 0, -1.0f, 0},
        {"keyword with a blank",
         {{"BaseType", "NodeEnd "}, {"MotionFrame", "12.5"}, {"PrevKeyMerge", "1x"}},
         0,
         12.5f,
         1},
        {"ground", {{"BaseType", "Ground"}, {"PrevKeyMerge", "x"}}, 3, 0.0f, -1},
        {"frame", {{"BaseType", "NodeFrame"}, {"BaseType", "NodeEnd"}}, 2, 0.0f, 0},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "0"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("Animation", {{"AnimInfo", children}});
        const AnimInfo* anim = timeline.At<AnimInfo>(0);
        ASSERT_NE(nullptr, anim) << c.what;
        EXPECT_EQ(c.baseType, anim->BaseType) << c.what;
        EXPECT_EQ(c.motionFrame, anim->MotionFrame) << c.what;
        EXPECT_EQ(c.prevKeyMerge, anim->PrevKeyMerge) << c.what;
    }
}

TEST(AnimInfoTest, TransformsReadOnlyAnAfterThatFollowsBefore) {
    const Four origin{0.0f, 0.0f, 0.0f, 0.0f};
    const Four unit{1.0f, 1.0f, 1.0f, 1.0f};
    WrittenTimeline timeline(
        "TransformTarget", {{"TransformTargetInfo",
                             {{"Start", "0"},
                              TimelineChild::Group("After", {TimelineChild::Group("Translate", {{"X", "9"}})}),
                              TimelineChild::Group("Before", {TimelineChild::Group("Scale", {{"X", ""}, {"Y", "2"}})}),
                              {"IsNoFlipTransX", "2"}}},
                            {"TransformTargetInfo",
                             {{"Start", "5"},
                              TimelineChild::Group("Before", {TimelineChild::Group("Translate", {{"Y", "1"}})}),
                              TimelineChild::Group("After", {TimelineChild::Group("Rotate", {{"Z", "90"}})}),
                              TimelineChild::Group("After", {TimelineChild::Group("Rotate", {{"X", "45"}})})}}});
    const TransformTargetInfo* reversed = timeline.At<TransformTargetInfo>(0);
    ASSERT_NE(nullptr, reversed);
    EXPECT_EQ((Four{-1.0f, 2.0f, 1.0f, 1.0f}), reversed->Transforms[0].Scale);
    EXPECT_EQ(origin, reversed->Transforms[1].Translate);
    EXPECT_EQ(origin, reversed->Transforms[1].Rotate);
    EXPECT_EQ(unit, reversed->Transforms[1].Scale);
    EXPECT_EQ(2, reversed->IsNoFlipTransX); // stored as written: only 1 keeps the sign
    EXPECT_EQ(0, reversed->IsNoFlipRotateY);

    const TransformTargetInfo* ordered = timeline.At<TransformTargetInfo>(5);
    ASSERT_NE(nullptr, ordered);
    EXPECT_EQ((Four{0.0f, 1.0f, 0.0f, 0.0f}), ordered->Transforms[0].Translate);
    EXPECT_EQ((Four{0.0f, 0.0f, 90.0f, 0.0f}), ordered->Transforms[1].Rotate);
    EXPECT_EQ(LineType::None, ordered->Transforms[1].type);
}

TEST(AnimInfoTest, CopiesKeepEveryField) {
    WrittenTimeline timeline(
        {{"A",
          "Animation",
          {{"AnimInfo",
            {{"Start", "1"},
             {"BaseType", "NodeFrame"},
             {"NodeName", "waist"},
             {"MotionFrame", "3.5"},
             {"UseLipSync", "1"},
             {"PrevKeyMerge", "1"},
             {"PrevWaistPos", "2"},
             {"TransformRotFlag", "1"},
             {"Ean", "chara.ean"},
             {"StartAnim", "4"},
             {"EndAnim", "40"},
             TimelineChild::Group("Key", {{"Frame", "0"}, {"Rate", "0"}}),
             TimelineChild::Group("Key", {{"Frame", "10"}, {"Rate", "1"}}),
             {"TransformLine", "t"},
             {"SpeedLine", "s"},
             {"FadeLine", "f"}}}}},
         {"N", "Null", {{"NullInfo", {{"Start", "1"}, {"Ean", "null.ean"}, {"TransformLine", "t"}}}}},
         {"T",
          "TransformTarget",
          {{"TransformTargetInfo",
            {{"Start", "1"},
             TimelineChild::Group("Before", {TimelineChild::Group("Rotate", {{"Y", "30"}})}),
             TimelineChild::Group("After", {TimelineChild::Group("Scale", {{"Z", "2"}})}),
             {"IsNoFlipRotateY", "1"}}}}}});

    AnimInfo anim = *timeline.At<AnimInfo>(1, "A");
    anim.Clip.TailFrame = FrameTime(5.0f);
    anim.Clip.WingFrame = FrameTime(6.0f);
    anim.FollowUp = 1; // set in code only
    anim.FollowUpClip.Ean = "next.ean";
    auto animCopy = CopiedThroughKeys(anim);
    ASSERT_NE(nullptr, animCopy);
    EXPECT_EQ(LineType::Animation, animCopy->type);
    EXPECT_EQ(2, animCopy->BaseType);
    EXPECT_EQ("waist", animCopy->NodeName);
    EXPECT_EQ(3.5f, animCopy->MotionFrame);
    EXPECT_EQ(1, animCopy->UseLipSync);
    EXPECT_EQ(1, animCopy->PrevKeyMerge);
    EXPECT_EQ(2, animCopy->PrevWaistPos);
    EXPECT_EQ(1, animCopy->TransformRotFlag);
    ExpectSameClip(anim.Clip, animCopy->Clip);
    EXPECT_EQ(5.0f, animCopy->Clip.TailFrame.frames);
    ExpectSameClip(anim.Merge.Clip, animCopy->Merge.Clip);
    ExpectSameCurve({RateKey(FrameTime(0.0f), 0.0f), RateKey(FrameTime(10.0f), 1.0f)}, animCopy->Merge.Rate);
    EXPECT_EQ("t", animCopy->TransformLine);
    EXPECT_EQ("s", animCopy->SpeedLine);
    EXPECT_EQ("f", animCopy->FadeLine);
    EXPECT_EQ(1, animCopy->FollowUp);
    ExpectSameClip(anim.FollowUpClip, animCopy->FollowUpClip);

    auto nullCopy = CopiedThroughKeys(*timeline.At<NullInfo>(1, "N"));
    ASSERT_NE(nullptr, nullCopy);
    EXPECT_EQ(LineType::Null, nullCopy->type);
    EXPECT_EQ("null.ean", nullCopy->Clip.Ean);
    EXPECT_EQ("t", nullCopy->TransformLine);

    const TransformTargetInfo& place = *timeline.At<TransformTargetInfo>(1, "T");
    auto placeCopy = CopiedThroughKeys(place);
    ASSERT_NE(nullptr, placeCopy);
    EXPECT_EQ(LineType::TransformTarget, placeCopy->type);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(place.Transforms[i].Translate, placeCopy->Transforms[i].Translate);
        EXPECT_EQ(place.Transforms[i].Rotate, placeCopy->Transforms[i].Rotate);
        EXPECT_EQ(place.Transforms[i].Scale, placeCopy->Transforms[i].Scale);
    }
    EXPECT_EQ((Four{1.0f, 1.0f, 2.0f, 1.0f}), placeCopy->Transforms[1].Scale);
    EXPECT_EQ(30.0f, placeCopy->Transforms[0].Rotate[1]);
    EXPECT_EQ(1, placeCopy->IsNoFlipRotateY);
}

} // namespace
} // namespace Vantor::Velk
