#include "game/resource/timeline/CameraInfo.h"

#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::CurveChild;
using TestSupport::ExpectSameClip;
using TestSupport::ExpectSameCurve;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

using Vector = CameraVector;

void ExpectSameState(const CameraState& expected, const CameraState& actual) {
    EXPECT_EQ(expected.Pos, actual.Pos);
    EXPECT_EQ(expected.LookAt, actual.LookAt);
    EXPECT_EQ(expected.Up, actual.Up);
    EXPECT_EQ(expected.Roll, actual.Roll);
    EXPECT_EQ(expected.FovY, actual.FovY);
    EXPECT_EQ(expected.NearClip, actual.NearClip);
    EXPECT_EQ(expected.FarClip, actual.FarClip);
}

TEST(CameraInfoTest, CameraKeysReadClipMergeAndOffset) {
    WrittenTimeline timeline(
        "Camera", {{"CameraInfo", {{"End", "5"}, {"Ean", "never"}}},
                   {"CameraInfo",
                    {{"Start", "0"},
                     {"End", "30"},
                     {"Ean", "cam.ean"},
                     {"EanAnimId", "2"},
                     {"RewindAnim", "4"},
                     {"PrevKeyMerge", "1"},
                     TimelineChild::Group("Merge", {{"Ean", "merge.ean"},
                                                    TimelineChild::Group("Key", {{"Frame", "0"}, {"Rate", "0"}}),
                                                    TimelineChild::Group("Key", {{"Frame", "0"}, {"Rate", "0.5"}}),
                                                    TimelineChild::Group("Key", {{"Frame", "9"}})}),
                     TimelineChild::Group("Merge", {{"Ean", "second.ean"}}),
                     {"SpeedLine", "speed"},
                     {"OptionLine", "shake"},
                     {"Offset_Y", "2"},
                     {"Offset_X", "x"}}},
                   {"CameraInfo", {{"Start", "40"}, {"PrevKeyMerge", "x"}}}});
    ASSERT_EQ(0, timeline.result);
    ASSERT_EQ(2u, timeline.Line().KeyCount()); // the start-less element adds no key
    const CameraInfo* camera = timeline.At<CameraInfo>(0);
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ("cam.ean", camera->Clip.Ean);
    EXPECT_EQ(2, camera->Clip.EanAnimId);
    EXPECT_EQ(4.0f, camera->Clip.RewindAnim.frames);
    EXPECT_EQ(1, camera->PrevKeyMerge);
    EXPECT_EQ("merge.ean", camera->Merge.Clip.Ean); // only the first "Merge"
    ExpectSameCurve({RateKey(FrameTime(0.0f), 0.0f), RateKey(FrameTime(0.0f), 0.5f)}, camera->Merge.Rate);
    EXPECT_EQ("speed", camera->SpeedLine);
    EXPECT_EQ("shake", camera->OptionLine);
    EXPECT_EQ((Vector{-1.0f, 2.0f, 0.0f, 1.0f}), camera->Offset);

    const CameraInfo* plain = timeline.At<CameraInfo>(40);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(-1, plain->PrevKeyMerge);
    EXPECT_EQ("", plain->Clip.Ean);
    EXPECT_EQ("CMN_TAIL_FW01_S", plain->Clip.TailAnimName);
    EXPECT_TRUE(plain->Merge.Rate.empty());
    EXPECT_EQ((Vector{0.0f, 0.0f, 0.0f, 1.0f}), plain->Offset);
}

TEST(CameraInfoTest, ManualCameraStatesAndVectors) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        Vector beforePos;
        Vector afterPos;
        Vector addPos;
        float beforeFovY;
    };
    const Vector eye{0.0f, 0.0f, -1.0f, 1.0f};
    const Vector zero{0.0f, 0.0f, 0.0f, 1.0f};
    const Case cases[] = {
        {"no set-ups", {}, eye, eye, zero, 27.0f},
        {"only Z of the eye",
         {TimelineChild::Group("Before", {TimelineChild::Group("Pos", {{"Z", "5"}})})},
         {0.0f, 0.0f, 5.0f, 1.0f},
         eye,
         zero,
         27.0f},
        {"unparsable component and field",
         {TimelineChild::Group("After", {TimelineChild::Group("Pos", {{"X", "x"}, {"W", "9"}})}),
          TimelineChild::Group("Before", {{"FovY", "wide"}})},
         eye,
         {-1.0f, 0.0f, -1.0f, 1.0f},
         zero,
         -1.0f},
        {"offset group without children", {TimelineChild("AddPos/", "")}, eye, eye, zero, 27.0f},
        {"offset components",
         {TimelineChild::Group("AddPos", {{"Y", "3"}})},
         eye,
         eye,
         {0.0f, 3.0f, 0.0f, 1.0f},
         27.0f},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "0"}, {"End", "10"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("ManualCamera", {{"ManualCameraInfo", children}});
        const ManualCameraInfo* manual = timeline.At<ManualCameraInfo>(0);
        ASSERT_NE(nullptr, manual) << c.what;
        EXPECT_EQ(c.beforePos, manual->Before.Pos) << c.what;
        EXPECT_EQ(c.afterPos, manual->After.Pos) << c.what;
        EXPECT_EQ(c.addPos, manual->AddPos) << c.what;
        EXPECT_EQ(c.beforeFovY, manual->Before.FovY) << c.what;
        EXPECT_EQ(zero, manual->AddLookAt) << c.what;
        EXPECT_EQ((Vector{0.0f, 1.0f, 0.0f, 1.0f}), manual->After.Up) << c.what;
        EXPECT_EQ(0.1f, manual->After.NearClip) << c.what;
        EXPECT_EQ(10000.0f, manual->After.FarClip) << c.what;
        EXPECT_EQ(0.0f, manual->After.Roll) << c.what;
    }
}

TEST(CameraInfoTest, OptionKeysAndOtherKindsOnACameraLine) {
    WrittenTimeline timeline(
        "Camera", {{"CameraInfo", {{"Start", "0"}, {"End", "20"}, {"Ean", "cam.ean"}}},
                   {"ManualCameraInfo", {{"Start", "0"}, {"PosLine", "chara"}, {"Ean", "not read"}}},
                   {"CameraOptionInfo", {{"Start", "5"}, {"End", "9"}, {"StartAttenuate", "x"}, {"Pow", "0.5"}}},
                   {"CameraOptionInfo", {{"Start", "6"}}}});
    const ManualCameraInfo* manual = timeline.At<ManualCameraInfo>(0);
    ASSERT_NE(nullptr, manual);
    EXPECT_EQ("chara", manual->PosLine);
    EXPECT_EQ("", manual->Merge.Clip.Ean); // no clip of its own
    std::shared_ptr<KeyInfo> record;
    ASSERT_EQ(0, timeline.data.GetLineKeyInfo("L", FrameTime(3.0f), record, 0));
    EXPECT_EQ(timeline.At<CameraInfo>(0), record.get());

    const CameraOptionInfo* shake = timeline.At<CameraOptionInfo>(5);
    ASSERT_NE(nullptr, shake);
    EXPECT_EQ(-1, shake->StartAttenuate);
    EXPECT_EQ(0.5f, shake->Pow);
    EXPECT_EQ(0.0f, shake->Coefficient);
    EXPECT_EQ(9.0f, timeline.Line().FindKey(5)->endFrame.frames);
    const CameraOptionInfo* still = timeline.At<CameraOptionInfo>(6);
    ASSERT_NE(nullptr, still);
    EXPECT_EQ(0, still->StartAttenuate);
    EXPECT_EQ(0.0f, still->Pow);
}

TEST(CameraInfoTest, CopiesKeepEveryField) {
    WrittenTimeline timeline(
        {{"C",
          "Camera",
          {{"CameraInfo",
            {{"Start", "1"},
             {"Ean", "cam.ean"},
             {"TailAnimName", "TAIL"},
             {"FingerEmb", "hand.emb"},
             TimelineChild::Group(
                 "Merge", {{"WingAnimName", "WING"}, TimelineChild::Group("Key", {{"Frame", "3"}, {"Rate", "1"}})}),
             {"OptionLine", "shake"},
             {"Offset_Z", "7"}}}}},
         {"M",
          "ManualCamera",
          {{"ManualCameraInfo",
            {{"Start", "1"},
             {"PosLine", "p"},
             {"PosNode", "pn"},
             {"LookAtLine", "l"},
             {"LookAtNode", "ln"},
             TimelineChild::Group("AddLookAt", {{"X", "1"}}),
             TimelineChild::Group("Before", {{"Roll", "3"}, TimelineChild::Group("Up", {{"X", "1"}})}),
             TimelineChild::Group("After", {{"FarClip", "50"}}),
             {"PrevKeyMerge", "1"},
             CurveChild("Merge", {{"0", "0.25"}})}}}},
         {"O",
          "CameraOption",
          {{"CameraOptionInfo", {{"Start", "1"}, {"StartAttenuate", "4"}, {"Coefficient", "2"}}}}}});

    CameraInfo camera = *timeline.At<CameraInfo>(1, "C");
    camera.Clip.TailFrame = FrameTime(3.5f); // running frames are copied too
    camera.Clip.WingFrame = FrameTime(1.5f);
    auto cameraCopy = CopiedThroughKeys(camera);
    ASSERT_NE(nullptr, cameraCopy);
    EXPECT_EQ(LineType::Camera, cameraCopy->type);
    ExpectSameClip(camera.Clip, cameraCopy->Clip);
    EXPECT_EQ(3.5f, cameraCopy->Clip.TailFrame.frames);
    EXPECT_EQ(camera.PrevKeyMerge, cameraCopy->PrevKeyMerge);
    ExpectSameClip(camera.Merge.Clip, cameraCopy->Merge.Clip);
    EXPECT_EQ("WING", cameraCopy->Merge.Clip.WingAnimName);
    ExpectSameCurve(camera.Merge.Rate, cameraCopy->Merge.Rate);
    EXPECT_EQ(1u, cameraCopy->Merge.Rate.size());
    EXPECT_EQ("shake", cameraCopy->OptionLine);
    EXPECT_EQ(camera.SpeedLine, cameraCopy->SpeedLine);
    EXPECT_EQ((Vector{0.0f, 0.0f, 7.0f, 1.0f}), cameraCopy->Offset);

    const ManualCameraInfo& manual = *timeline.At<ManualCameraInfo>(1, "M");
    auto manualCopy = CopiedThroughKeys(manual);
    ASSERT_NE(nullptr, manualCopy);
    EXPECT_EQ(LineType::ManualCamera, manualCopy->type);
    EXPECT_EQ("p", manualCopy->PosLine);
    EXPECT_EQ("pn", manualCopy->PosNode);
    EXPECT_EQ("l", manualCopy->LookAtLine);
    EXPECT_EQ("ln", manualCopy->LookAtNode);
    EXPECT_EQ(1, manualCopy->PrevKeyMerge);
    ExpectSameClip(manual.Merge.Clip, manualCopy->Merge.Clip);
    ExpectSameCurve({RateKey(FrameTime(0.0f), 0.25f)}, manualCopy->Merge.Rate);
    ExpectSameState(manual.Before, manualCopy->Before);
    EXPECT_EQ(3.0f, manualCopy->Before.Roll);
    EXPECT_EQ((Vector{1.0f, 1.0f, 0.0f, 1.0f}), manualCopy->Before.Up);
    ExpectSameState(manual.After, manualCopy->After);
    EXPECT_EQ(50.0f, manualCopy->After.FarClip);
    EXPECT_EQ(manual.OptionLine, manualCopy->OptionLine);
    EXPECT_EQ((Vector{1.0f, 0.0f, 0.0f, 1.0f}), manualCopy->AddLookAt);
    EXPECT_EQ(manual.AddPos, manualCopy->AddPos);

    auto optionCopy = CopiedThroughKeys(*timeline.At<CameraOptionInfo>(1, "O"));
    ASSERT_NE(nullptr, optionCopy);
    EXPECT_EQ(LineType::CameraOption, optionCopy->type);
    EXPECT_EQ(4, optionCopy->StartAttenuate);
    EXPECT_EQ(0.0f, optionCopy->Pow);
    EXPECT_EQ(2.0f, optionCopy->Coefficient);
}

} // namespace
} // namespace Vantor::Velk
