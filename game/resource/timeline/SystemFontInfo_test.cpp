#include "game/resource/timeline/SystemFontInfo.h"

#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

TEST(SystemFontInfoTest, TypeMessageDecidesTheFolderFields) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        int32_t typeMessage;
        const char* charaName;
        int32_t teamNo;
        int32_t teamCharaNo;
    };
    const Case cases[] = {
        {"absent", {{"CharaName", "kab"}, {"TeamNo", "2"}}, 0, "", -1, -1},
        {"one", {{"TypeMessage", "1"}, {"TeamNo", "2"}, {"CharaName", "kab"}}, 1, "kab", -1, -1},
        {"one without a name", {{"TypeMessage", "1"}}, 1, "", -1, -1},
        {"three", {{"TypeMessage", "3"}, {"TeamNo", "2"}, {"CharaName", "kab"}}, 3, "", 2, -1},
        {"two", {{"TypeMessage", "2"}, {"TeamCharaNo", "x"}, {"TeamNo", "1"}}, 2, "", 1, -1},
        {"seven", {{"TypeMessage", "7"}, {"CharaName", "kab"}, {"TeamNo", "1"}}, 0, "", -1, -1},
        {"word", {{"TypeMessage", "x"}, {"TeamNo", "1"}}, 0, "", -1, -1},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "0"}, {"End", "9"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("SystemFont", {{"SystemFontInfo", children}});
        const SystemFontInfo* font = timeline.At<SystemFontInfo>(0);
        ASSERT_NE(nullptr, font) << c.what;
        EXPECT_EQ(c.typeMessage, font->TypeMessage) << c.what;
        EXPECT_EQ(c.charaName, font->CharaName) << c.what;
        EXPECT_EQ(c.teamNo, font->TeamNo) << c.what;
        EXPECT_EQ(c.teamCharaNo, font->TeamCharaNo) << c.what;
    }
}

TEST(SystemFontInfoTest, GroupsKeepMissingComponents) {
    WrittenTimeline timeline("SystemFont", {{"SystemFontInfo", {{"Start", "0"}}},
                                            {"SystemFontInfo",
                                             {{"Start", "5"},
                                              TimelineChild::Group("Size", {{"Ruby", "0.5"}}),
                                              TimelineChild::Group("Offset", {{"X", "3"}, {"V", "2"}, {"Y", "4"}}),
                                              TimelineChild::Group("Pitch", {{"Line", "x"}}),
                                              TimelineChild::Group("Color", {{"A", "0.5"}}),
                                              TimelineChild::Group("Position", {{"Z", "7"}}),
                                              {"Layout", "3"}}}});
    const SystemFontInfo* plain = timeline.At<SystemFontInfo>(0);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(0, plain->Layout);
    EXPECT_EQ((std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}), plain->Color);
    EXPECT_EQ((std::array<float, 2>{1.0f, 1.0f}), plain->Size);
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 0.0f}), plain->Position);
    EXPECT_EQ(-1.0f, plain->Offset);
    EXPECT_EQ((std::array<float, 2>{-1.0f, -1.0f}), plain->Pitch);

    const SystemFontInfo* font = timeline.At<SystemFontInfo>(5);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ((std::array<float, 2>{1.0f, 0.5f}), font->Size);
    EXPECT_EQ(2.0f, font->Offset);
    EXPECT_EQ((std::array<float, 2>{-1.0f, -1.0f}), font->Pitch);
    EXPECT_EQ((std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.5f}), font->Color);
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 7.0f}), font->Position);
    EXPECT_EQ(3, font->Layout);
}

TEST(SystemFontInfoTest, CopiesKeepEveryField) {
    WrittenTimeline timeline("SystemFont",
                             {{"SystemFontInfo",
                               {{"Start", "1"},
                                {"TypeMessage", "1"},
                                {"CharaName", "../kab"},
                                {"File", "message.msg"},
                                {"Section", "s"},
                                {"Node", "n"},
                                {"Layout", "2"},
                                TimelineChild::Group("Color", {{"R", "0.1"}, {"G", "0.2"}, {"B", "0.3"}, {"A", "0.4"}}),
                                TimelineChild::Group("Size", {{"Body", "2"}, {"Ruby", "0.5"}}),
                                TimelineChild::Group("Position", {{"X", "1"}, {"Y", "2"}, {"Z", "3"}}),
                                TimelineChild::Group("Offset", {{"V", "4"}}),
                                TimelineChild::Group("Pitch", {{"Char", "5"}, {"Line", "6"}})}}});
    SystemFontInfo source = *timeline.At<SystemFontInfo>(1);
    EXPECT_EQ("../kab", source.CharaName); // stored as written
    source.TeamNo = 3;                     // set in code only
    source.TeamCharaNo = 4;
    auto copy = CopiedThroughKeys(source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::SystemFont, copy->type);
    EXPECT_EQ(1, copy->TypeMessage);
    EXPECT_EQ("../kab", copy->CharaName);
    EXPECT_EQ(3, copy->TeamNo);
    EXPECT_EQ(4, copy->TeamCharaNo);
    EXPECT_EQ("message.msg", copy->File);
    EXPECT_EQ("s", copy->Section);
    EXPECT_EQ("n", copy->Node);
    EXPECT_EQ(2, copy->Layout);
    EXPECT_EQ(source.Color, copy->Color);
    EXPECT_EQ((std::array<float, 2>{2.0f, 0.5f}), copy->Size);
    EXPECT_EQ((std::array<float, 3>{1.0f, 2.0f, 3.0f}), copy->Position);
    EXPECT_EQ(4.0f, copy->Offset);
    EXPECT_EQ((std::array<float, 2>{5.0f, 6.0f}), copy->Pitch);
}

} // namespace
} // namespace Vantor::Velk
