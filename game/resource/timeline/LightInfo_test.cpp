#include "game/resource/timeline/LightInfo.h"

#include "game/resource/timeline/BgInfo.h"
#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::ExpectSameClip;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

using Four = std::array<float, 4>;

TEST(LightInfoTest, PresentGroupsSetMissingComponentsToMinusOne) {
    const Four white{1.0f, 1.0f, 1.0f, 1.0f};
    const Four none{0.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        Four direction0;
        Four diffuse0;
        Four specular0;
        Four diffuse1;
    };
    const Case cases[] = {
        {"no lights", {}, none, white, white, white},
        {"diffuse with only red",
         {TimelineChild::Group("Light0", {TimelineChild::Group("Diffuse", {{"R", "0.5"}})})},
         none,
         {0.5f, -1.0f, -1.0f, -1.0f},
         white,
         white},
        {"light without diffuse",
         {TimelineChild::Group("Light0", {TimelineChild::Group("Specular", {{"Intensity", "2"}})})},
         none,
         white,
         {-1.0f, -1.0f, -1.0f, 2.0f},
         white},
        {"only the second light",
         {TimelineChild::Group(
             "Light1", {TimelineChild::Group("Diffuse", {{"R", "0"}, {"G", "0"}, {"B", "x"}, {"Intensity", "3"}})})},
         none,
         white,
         white,
         {0.0f, 0.0f, -1.0f, 3.0f}},
        {"direction keeps w",
         {TimelineChild::Group("Light0", {TimelineChild::Group("Direction", {{"Y", "-1"}})})},
         {-1.0f, -1.0f, -1.0f, 0.0f},
         white,
         white,
         white},
        {"empty group",
         {TimelineChild::Group("Light0", {TimelineChild("Direction/", "")})},
         {-1.0f, -1.0f, -1.0f, 0.0f},
         white,
         white,
         white},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "0"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("Light", {{"LightInfo", children}});
        const LightInfo* light = timeline.At<LightInfo>(0);
        ASSERT_NE(nullptr, light) << c.what;
        EXPECT_EQ(c.direction0, light->Lights[0].Direction) << c.what;
        EXPECT_EQ(c.diffuse0, light->Lights[0].Diffuse) << c.what;
        EXPECT_EQ(c.specular0, light->Lights[0].Specular) << c.what;
        EXPECT_EQ(c.diffuse1, light->Lights[1].Diffuse) << c.what;
        EXPECT_EQ(none, light->Lights[1].Direction) << c.what;
    }
}

TEST(LightInfoTest, KeysFlagsAndCopies) {
    WrittenTimeline timeline(
        "Light",
        {{"LightInfo", {{"AnimationEnable", "1"}, {"Ean", "no start"}}},
         {"LightInfo", {{"Start", "10"}, {"End", "40"}, {"AnimationEnable", "yes"}}},
         {"LightInfo",
          {{"Start", "10"},
           {"Ean", "light.ean"},
           {"WingAnimName", "W"},
           {"CameraDirection", "1"},
           {"SpeedLine", "speed"},
           TimelineChild::Group("Light1", {TimelineChild::Group("Direction", {{"X", "1"}, {"Y", "2"}, {"Z", "3"}})})}},
         {"LightInfo", {{"Start", "x"}, {"End", "4"}}}});
    ASSERT_EQ(2u, timeline.Line().KeyCount()); // 10, and -1 for the unparsable start
    EXPECT_NE(nullptr, timeline.At<LightInfo>(-1));
    EXPECT_EQ(4.0f, timeline.Line().FindKey(-1)->endFrame.frames);
    // The second record at 10 replaces the first; the end stays the first one's.
    const LightInfo* light = timeline.At<LightInfo>(10);
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(0, light->AnimationEnable);
    EXPECT_EQ(40.0f, timeline.Line().FindKey(10)->endFrame.frames);
    WrittenTimeline word("Light", {{"LightInfo", {{"Start", "0"}, {"AnimationEnable", "yes"}}}});
    EXPECT_EQ(-1, word.At<LightInfo>(0)->AnimationEnable);

    LightInfo source = *light;
    source.Clip.TailFrame = FrameTime(2.0f);
    auto copy = CopiedThroughKeys(source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::Light, copy->type);
    EXPECT_EQ(source.AnimationEnable, copy->AnimationEnable);
    ExpectSameClip(source.Clip, copy->Clip);
    EXPECT_EQ("light.ean", copy->Clip.Ean);
    EXPECT_EQ(1, copy->CameraDirection);
    for (size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(source.Lights[n].Direction, copy->Lights[n].Direction);
        EXPECT_EQ(source.Lights[n].Diffuse, copy->Lights[n].Diffuse);
        EXPECT_EQ(source.Lights[n].Specular, copy->Lights[n].Specular);
    }
    EXPECT_EQ((Four{1.0f, 2.0f, 3.0f, 0.0f}), copy->Lights[1].Direction);
    EXPECT_EQ("speed", copy->SpeedLine);
}

TEST(LightInfoTest, FogBlocksKeepMissingValuesAndCopies) {
    WrittenTimeline timeline(
        "Bg", {{"BgInfo",
                {{"Start", "0"},
                 {"Path", ""},
                 {"FogEnable", "1"},
                 TimelineChild::Group("FogSky", {{"Enable", "1"}, {"Far", "x"}}),
                 TimelineChild::Group("FogGround", {TimelineChild::Group("MultiColor", {{"G", "0.5"}})})}},
               {"BgInfo", {{"Start", "5"}, TimelineChild::Group("FogSky", {{"Near", "3"}})}}});
    const BgInfo* bg = timeline.At<BgInfo>(0);
    ASSERT_NE(nullptr, bg);
    EXPECT_EQ("", bg->Path);
    EXPECT_EQ(0, bg->Fogs[0].Enable);
    EXPECT_EQ((Four{1.0f, 0.5f, 1.0f, 1.0f}), bg->Fogs[0].MultiColor);
    EXPECT_EQ(1, bg->Fogs[1].Enable);
    EXPECT_EQ(-1.0f, bg->Fogs[1].Far);
    EXPECT_EQ((Four{1.0f, 1.0f, 1.0f, 1.0f}), bg->Fogs[1].AddColor);
    // Without "FogGround" the ground block keeps every default.
    const BgInfo* sky = timeline.At<BgInfo>(5);
    ASSERT_NE(nullptr, sky);
    EXPECT_EQ(0, sky->Fogs[0].Enable);
    EXPECT_EQ(3.0f, sky->Fogs[1].Near);
    EXPECT_EQ((Four{1.0f, 1.0f, 1.0f, 1.0f}), sky->Fogs[0].MultiColor);
    EXPECT_EQ((Four{0.0f, 0.0f, 0.0f, 0.0f}), sky->Fogs[0].AddColor);

    BgInfo source = *bg;
    source.Path = "stage/bg.emo";
    source.CubeMapPath = "stage/cube.dds";
    source.Clip.Ean = "bg.ean";
    source.Clip.WingFrame = FrameTime(2.0f);
    source.TransformLine = "place";
    source.SpeedLine = "speed";
    auto copy = CopiedThroughKeys(source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::Bg, copy->type);
    EXPECT_EQ("stage/bg.emo", copy->Path);
    EXPECT_EQ("stage/cube.dds", copy->CubeMapPath);
    ExpectSameClip(source.Clip, copy->Clip);
    EXPECT_EQ("place", copy->TransformLine);
    EXPECT_EQ("speed", copy->SpeedLine);
    EXPECT_EQ(1, copy->FogEnable);
    for (size_t n = 0; n < 2; ++n) {
        const FogBlock& from = source.Fogs[n];
        const FogBlock& to = copy->Fogs[n];
        EXPECT_EQ(from.Enable, to.Enable);
        EXPECT_EQ((std::array<float, 6>{from.Near, from.Far, from.HeightFogTop, from.HeightFogBottom,
                                        from.HeightFogBegin, from.HeightFogEnd}),
                  (std::array<float, 6>{to.Near, to.Far, to.HeightFogTop, to.HeightFogBottom, to.HeightFogBegin,
                                        to.HeightFogEnd}));
        EXPECT_EQ(from.MultiColor, to.MultiColor);
        EXPECT_EQ(from.AddColor, to.AddColor);
    }
}

} // namespace
} // namespace Vantor::Velk
