#include "game/resource/timeline/PostEffectInfo.h"

#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::ExpectSameCurve;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

// Every value of the record but the curve, in field order.
std::vector<float> PostEffectValues(const PostEffectInfo& info) {
    return {static_cast<float>(info.DepthEnable),
            info.DepthStartBgin,
            info.DepthStartEnd,
            info.DepthGoalBgin,
            info.DepthGoalEnd,
            static_cast<float>(info.GlareEnable),
            info.GlareThreshold,
            info.GlareColorR,
            info.GlareColorG,
            info.GlareColorB,
            info.GlareColorIntensity,
            info.GlareWidth,
            info.GlareIntensity,
            info.GlareRate,
            static_cast<float>(info.BlurEnable),
            static_cast<float>(info.BlurStretchEnable),
            info.BlurThreshold,
            info.BlurCharaIntensity,
            info.BlurStretchIntensity,
            info.BlurAlpha,
            info.BlurWidth,
            info.BlurBlendScale,
            static_cast<float>(info.BlurRadialEnable),
            info.BlurRadialX,
            info.BlurRadialY,
            info.BlurRadialZ,
            info.BlurRadialIntensity,
            static_cast<float>(info.BlurFeedbackEnable),
            info.BlurFeedbackAlpha,
            info.BlurFeedbackScale,
            static_cast<float>(info.FishEyeEnable),
            static_cast<float>(info.FishEyeReverse),
            info.FishEyeDistortion};
}

// Bytes from one field to a later one.
template <class A, class B> std::ptrdiff_t Distance(const A& first, const B& later) {
    return reinterpret_cast<const char*>(&later) - reinterpret_cast<const char*>(&first);
}

const std::vector<float> kDefaults = {0,     0.1f, 20, 0.1f, 20, 0, 0.1f, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0.1f,
                                      0.75f, 0.5f, 1,  2,    5,  0, 0,    0, 0, 1, 0, 0, 0, 0, 0, 1};

TEST(PostEffectInfoTest, ValuesAreReadOnlyUnderTheirGroups) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        std::vector<std::pair<size_t, float>> changed; // (position in field order, value)
    };
    const Case cases[] = {
        {"only the start", {}, {}},
        {"blur with only its switch", {TimelineChild::Group("Blur", {{"BlurEnable", "1"}})}, {{14, 1.0f}}},
        {"values outside their group", {{"DepthEnable", "1"}, {"GlareThreshold", "5"}}, {}},
        {"depth goal and glare",
         {TimelineChild::Group("Depth", {{"DepthGoalEnd", "50"}, {"DepthStartBgin", "0.5"}}),
          TimelineChild::Group("Glare", {{"GlareColor_G", "-0.5"}, {"GlareThreshold", "x"}, {"GlareRate", "3"}})},
         {{1, 0.5f}, {4, 50.0f}, {6, -1.0f}, {8, -0.5f}, {13, 3.0f}}},
        {"fish-eye and feedback",
         {TimelineChild::Group("FishEye",
                               {{"FishEyeEnable", "1"}, {"FishEyeReverse", "x"}, {"FishEyeDistortion", "0.25"}}),
          TimelineChild::Group("Blur",
                               {{"BlurFeedbackScale", "4"}, {"BlurRadial_Y", "2"}, {"BlurStretchEnable", "0"}})},
         {{30, 1.0f}, {31, -1.0f}, {32, 0.25f}, {29, 4.0f}, {24, 2.0f}, {15, 0.0f}}},
        {"only the first group",
         {TimelineChild::Group("Glare", {{"GlareWidth", "3"}}), TimelineChild::Group("Glare", {{"GlareEnable", "1"}})},
         {{11, 3.0f}}},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "0"}, {"End", "9"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("PostEffect", {{"PostEffectInfo", children}});
        const PostEffectInfo* info = timeline.At<PostEffectInfo>(0);
        ASSERT_NE(nullptr, info) << c.what;
        std::vector<float> expected = kDefaults;
        for (const auto& [index, value] : c.changed) {
            expected[index] = value;
        }
        EXPECT_EQ(expected, PostEffectValues(*info)) << c.what;
        EXPECT_TRUE(info->Rate.empty()) << c.what;
    }
}

TEST(PostEffectInfoTest, FieldsKeepTheirOrderAndCopiesKeepEveryField) {
    // The blocks handed on together are consecutive fields.
    const PostEffectInfo info;
    EXPECT_EQ(4, Distance(info.GlareThreshold, info.GlareColorR));
    EXPECT_EQ(12, Distance(info.GlareColorIntensity, info.GlareRate));
    EXPECT_EQ(12, Distance(info.BlurStretchEnable, info.BlurStretchIntensity));
    EXPECT_EQ(12, Distance(info.BlurAlpha, info.BlurRadialEnable));
    EXPECT_EQ(12, Distance(info.BlurRadialX, info.BlurRadialIntensity));
    EXPECT_EQ(8, Distance(info.BlurFeedbackEnable, info.BlurFeedbackScale));
    EXPECT_EQ(4, Distance(info.FishEyeReverse, info.FishEyeDistortion));

    WrittenTimeline timeline(
        "PostEffect",
        {{"PostEffectInfo", {{"Start", "3"}, TimelineChild::Group("Blur", {{"BlurEnable", "1"}, {"BlurWidth", "4"}})}},
         {"PostEffectInfo", {{"Start", "3"}, TimelineChild::Group("Depth", {{"DepthEnable", "1"}})}}});
    ASSERT_EQ(1u, timeline.Line().KeyCount());
    PostEffectInfo source = *timeline.At<PostEffectInfo>(3); // the second record
    EXPECT_EQ(1, source.DepthEnable);
    EXPECT_EQ(0, source.BlurEnable);
    source.Rate = {RateKey(FrameTime(0.0f), 0.0f), RateKey(FrameTime(10.0f), 1.0f)}; // set in code only
    source.FishEyeDistortion = 0.5f;
    auto copy = CopiedThroughKeys(source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::PostEffect, copy->type);
    EXPECT_EQ(PostEffectValues(source), PostEffectValues(*copy));
    ExpectSameCurve(source.Rate, copy->Rate);
}

} // namespace
} // namespace Vantor::Velk
