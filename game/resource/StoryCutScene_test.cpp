#include "game/resource/StoryCutScene.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

TEST(StoryCutSceneTest, ConstantsHoldTheirScriptValues) {
    EXPECT_STREQ(StoryDemoNoBackground, "3d_bg_none");
    EXPECT_STREQ(StoryDemoCastMyAvatarReal, "MY_AVT_REAL");
    EXPECT_STREQ(StoryDemoCastMyAvatarCard, "MY_AVT_Sorb");
    EXPECT_STREQ(StoryDemoCastFriendPrefix, "FRIEND_AVT_");
    EXPECT_STREQ(StoryDemoCastRealSuffix, "_REAL");
    EXPECT_STREQ(StoryDemoCastCardSuffix, "_Sorb");
    EXPECT_STREQ(StoryDemoMyAvatarMarker, "<MY_AVT>");
    EXPECT_STREQ(StoryDemoLineSuffixTransform, "_trans");
    EXPECT_STREQ(StoryDemoLineSuffixAnimation, "-A");
    EXPECT_STREQ(StoryDemoLineSuffixLod, "-L");
    EXPECT_STREQ(StoryDemoLineSuffixFlag, "-flag");
}

TEST(StoryCutSceneTest, KindNamesParseToTheirIndexAndBack) {
    const char* names[] = {"None",   "Chara",       "Message", "Wait",   "Camera", "Sound", "Fade",
                           "Effect", "CharaOption", "Bg",      "Sprite", "Demo",   "Movie", "CommonOption"};
    for (int32_t kind = 0; kind < kStoryDemoCommandKindCount; ++kind) {
        EXPECT_EQ(ParseStoryDemoCommandKind(names[kind]), static_cast<StoryDemoCommandKind>(kind)) << names[kind];
        EXPECT_STREQ(StoryDemoCommandKindName(kind), names[kind]);
    }
    EXPECT_EQ(ParseStoryDemoCommandKind("CommonOption"), StoryDemoCommandKind::CommonOption);
    EXPECT_STREQ(StoryDemoCommandKindName(StoryDemoCommandKind::Bg), "Bg");
}

TEST(StoryCutSceneTest, UnknownTextsParseToNone) {
    for (const char* text : {"chara", " Chara", "Chara ", "", "CHARA", "Effect\n", "Commonoption"}) {
        EXPECT_EQ(ParseStoryDemoCommandKind(text), StoryDemoCommandKind::None) << '"' << text << '"';
    }
    EXPECT_EQ(ParseStoryDemoCommandKind(std::string_view("Chara\0x", 7)), StoryDemoCommandKind::None);
}

TEST(StoryCutSceneTest, KindsOutsideTheTableAreNamedNone) {
    for (int32_t kind : {14, -1, 100, INT32_MIN, INT32_MAX}) {
        EXPECT_STREQ(StoryDemoCommandKindName(kind), "None") << kind;
    }
}

} // namespace
} // namespace Vantor::Velk
