#include "game/resource/timeline/FadeInfo.h"

#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::CurveChild;
using TestSupport::ExpectSameCurve;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

using Color = std::array<float, 4>;

TEST(FadeInfoTest, OverlayChannelsAreReadOneByOne) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        Color color;
    };
    const Case cases[] = {
        {"no colour", {}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"colour without children", {TimelineChild("Color/", "")}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"only green", {TimelineChild::Group("Color", {{"G", "1.0"}})}, {0.0f, 1.0f, 0.0f, 1.0f}},
        {"all three, alpha never read",
         {TimelineChild::Group("Color", {{"B", "0.25"}, {"R", "0.5"}, {"G", "0.75"}, {"A", "0.1"}})},
         {0.5f, 0.75f, 0.25f, 1.0f}},
        {"unparsable red", {TimelineChild::Group("Color", {{"R", "x"}, {"G", "2"}})}, {-1.0f, 2.0f, 0.0f, 1.0f}},
        {"first colour only",
         {TimelineChild::Group("Color", {{"R", "0.5"}, {"R", "0.9"}}), TimelineChild::Group("Color", {{"B", "1"}})},
         {0.5f, 0.0f, 0.0f, 1.0f}},
        {"channels directly under the element are not read", {{"R", "1"}}, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        for (const char* type : {"FadeInOut", "BlackOut"}) {
            const bool fade = std::string(type) == "FadeInOut";
            std::vector<TimelineChild> children = {{"Start", "10"}, {"End", "40"}};
            children.insert(children.end(), c.children.begin(), c.children.end());
            WrittenTimeline timeline(type, {{fade ? "FadeInOutInfo" : "BlackOutInfo", children}});
            ASSERT_EQ(0, timeline.result);
            const FadeOverlayInfo* info = fade ? static_cast<const FadeOverlayInfo*>(timeline.At<FadeInOutInfo>(10))
                                               : timeline.At<BlackOutInfo>(10);
            ASSERT_NE(nullptr, info) << c.what << " " << type;
            EXPECT_EQ(c.color, info->Color) << c.what << " " << type;
            EXPECT_TRUE(info->Fade.empty()) << c.what;
            EXPECT_EQ(40.0f, timeline.Line().FindKey(10)->endFrame.frames);
        }
    }
}

TEST(FadeInfoTest, TargetColourNeedsAllThreeAndBlendStandsAlone) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        Color color;
        uint32_t blend;
    };
    const Case cases[] = {
        {"no colour", {}, {0.0f, 0.0f, 0.0f, 1.0f}, 0x06250625u},
        {"only green", {TimelineChild::Group("Color", {{"G", "1.0"}})}, {0.0f, 0.0f, 0.0f, 1.0f}, 0x06250625u},
        {"only blend", {TimelineChild::Group("Color", {{"Blend", "19005730"}})}, {0.0f, 0.0f, 0.0f, 1.0f}, 0x01220122u},
        {"all three with blend",
         {TimelineChild::Group("Color", {{"R", "0.5"}, {"Blend", "7"}, {"G", "0.25"}, {"B", "1"}})},
         {0.5f, 0.25f, 1.0f, 1.0f},
         7u},
        {"unparsable blend and red",
         {TimelineChild::Group("Color", {{"R", "x"}, {"G", "0"}, {"B", "0"}, {"Blend", "x"}})},
         {-1.0f, 0.0f, 0.0f, 1.0f},
         0xFFFFFFFFu},
        {"blend under the element is not read", {{"Blend", "7"}}, {0.0f, 0.0f, 0.0f, 1.0f}, 0x06250625u},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "3"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("FadeTarget", {{"FadeTargetInfo", children}});
        const FadeTargetInfo* info = timeline.At<FadeTargetInfo>(3);
        ASSERT_NE(nullptr, info) << c.what;
        EXPECT_EQ(c.color, info->Color) << c.what;
        EXPECT_EQ(c.blend, info->Blend) << c.what;
    }
}

TEST(FadeInfoTest, KeysOfOneStartAndEnds) {
    WrittenTimeline timeline(
        "FadeInOut", {{"FadeInOutInfo", {{"Start", "10"}, {"End", "40"}, TimelineChild::Group("Color", {{"R", "1"}})}},
                      {"FadeInOutInfo", {{"Start", "10"}, TimelineChild::Group("Color", {{"B", "1"}})}},
                      {"FadeInOutInfo", {{"Start", "50"}, {"End", "60"}}},
                      {"FadeInOutInfo", {{"Start", "50"}, {"End", "55"}}},
                      {"FadeInOutInfo", {{"End", "55"}}},
                      {"BlackOutInfo", {{"Start", "70"}}}});
    ASSERT_EQ(3u, timeline.Line().KeyCount()); // the start-less element adds nothing
    // The second record replaces the first; its end stays the first's when it has none.
    EXPECT_EQ((Color{0.0f, 0.0f, 1.0f, 1.0f}), timeline.At<FadeInOutInfo>(10)->Color);
    EXPECT_EQ(40.0f, timeline.Line().FindKey(10)->endFrame.frames);
    EXPECT_EQ(55.0f, timeline.Line().FindKey(50)->endFrame.frames);

    // A BlackOut record on a FadeInOut line stays in its own slot; the line hands out its own.
    ASSERT_NE(nullptr, timeline.At<BlackOutInfo>(70));
    std::shared_ptr<KeyInfo> record;
    EXPECT_EQ(0, timeline.data.GetLineKeyInfo("L", FrameTime(70.0f), record, 0));
    EXPECT_EQ(nullptr, record);
    ASSERT_EQ(0, timeline.data.GetLineKeyInfo("L", FrameTime(39.0f), record, 0));
    EXPECT_EQ(timeline.At<FadeInOutInfo>(10), record.get());
    EXPECT_NE(0, timeline.data.GetLineKeyInfo("L", FrameTime(40.0f), record, 0));

    // Without "End" a key covers its start only.
    WrittenTimeline blackOut("BlackOut", {{"BlackOutInfo", {{"Start", "20"}}}});
    FrameTime start;
    FrameTime end;
    ASSERT_EQ(0, blackOut.data.FindKeyAt("L", FrameTime(20.0f), start, end));
    EXPECT_EQ(20.0f, start.frames);
    EXPECT_EQ(21.0f, end.frames);
    EXPECT_EQ(-1, blackOut.data.FindKeyAt("L", FrameTime(21.0f), start, end));
}

TEST(FadeInfoTest, CurvesAndCopiesKeepEveryField) {
    const TimelineChild fade = CurveChild("Fade", {{"20", "1.0"}, {"0", "0.0"}, {"x", "y"}});
    WrittenTimeline timeline(
        {{"F", "FadeInOut", {{"FadeInOutInfo", {{"Start", "1"}, TimelineChild::Group("Color", {{"R", "0.5"}}), fade}}}},
         {"B", "BlackOut", {{"BlackOutInfo", {{"Start", "1"}, TimelineChild::Group("Color", {{"G", "0.5"}}), fade}}}},
         {"T",
          "FadeTarget",
          {{"FadeTargetInfo",
            {{"Start", "1"},
             TimelineChild::Group("Color", {{"R", "0.1"}, {"G", "0.2"}, {"B", "0.3"}, {"Blend", "19005730"}}),
             fade,
             TimelineChild::Group("Fade", {TimelineChild::Group("Key", {{"Frame", "5"}, {"Rate", "0.5"}})}),
             TimelineChild::Group("Fade", {TimelineChild::Group("Key", {{"Frame", "5"}})})}}}}});
    const RateCurve expected = {RateKey(FrameTime(20.0f), 1.0f), RateKey(FrameTime(0.0f), 0.0f),
                                RateKey(FrameTime(-1.0f), -1.0f)};

    const FadeInOutInfo* fadeInOut = timeline.At<FadeInOutInfo>(1, "F");
    ASSERT_NE(nullptr, fadeInOut);
    ExpectSameCurve(expected, fadeInOut->Fade);
    auto fadeCopy = CopiedThroughKeys(*fadeInOut);
    ASSERT_NE(nullptr, fadeCopy);
    EXPECT_EQ(LineType::FadeInOut, fadeCopy->type);
    EXPECT_EQ(fadeInOut->Color, fadeCopy->Color);
    ExpectSameCurve(fadeInOut->Fade, fadeCopy->Fade);

    const BlackOutInfo* blackOut = timeline.At<BlackOutInfo>(1, "B");
    ASSERT_NE(nullptr, blackOut);
    auto blackCopy = CopiedThroughKeys(*blackOut);
    ASSERT_NE(nullptr, blackCopy);
    EXPECT_EQ(LineType::BlackOut, blackCopy->type);
    EXPECT_EQ((Color{0.0f, 0.5f, 0.0f, 1.0f}), blackCopy->Color);
    ExpectSameCurve(expected, blackCopy->Fade);

    const FadeTargetInfo* target = timeline.At<FadeTargetInfo>(1, "T");
    ASSERT_NE(nullptr, target);
    ExpectSameCurve(expected, target->Fade); // only the first "Fade" is read
    FadeTargetInfo built = *target;
    built.Color[3] = 0.5f; // set in code only, still copied
    auto targetCopy = CopiedThroughKeys(built);
    ASSERT_NE(nullptr, targetCopy);
    EXPECT_EQ(LineType::FadeTarget, targetCopy->type);
    EXPECT_EQ((Color{0.1f, 0.2f, 0.3f, 0.5f}), targetCopy->Color);
    EXPECT_EQ(0x01220122u, targetCopy->Blend);
    ExpectSameCurve(expected, targetCopy->Fade);
}

} // namespace
} // namespace Vantor::Velk
