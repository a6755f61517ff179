#include "game/resource/timeline/SoundInfo.h"

#include "game/resource/GameData.h"
#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

TEST(SoundInfoTest, SoundKeysIgnoreEndAndKeepTheLastRecord) {
    WrittenTimeline timeline(
        "Sound", {{"SoundInfo", {{"Start", "10"}, {"End", "50"}}},
                  {"SoundInfo", {{"Start", "20"}, {"SoundType", "SE"}, {"SoundNo", "5"}, {"IsSaveHandle", "1"}}},
                  {"SoundInfo", {{"Start", "20"}, {"SoundType", "SE"}, {"SoundNo", "5"}, {"IsStop", "1"}}},
                  {"SoundInfo", {{"Start", "30"}, {"SoundNo", "x"}, {"IsSaveHandle", "x"}, {"IsStop", "x"}}},
                  {"SoundInfo", {{"SoundNo", "1"}}}});
    ASSERT_EQ(3u, timeline.Line().KeyCount());
    const SoundInfo* stop = timeline.At<SoundInfo>(10);
    ASSERT_NE(nullptr, stop);
    EXPECT_EQ("BGM", stop->SoundType);
    EXPECT_EQ(-1, stop->SoundNo);
    EXPECT_EQ(0, stop->IsSaveHandle);
    EXPECT_EQ(0, stop->IsStop);
    EXPECT_EQ(-1.0f, timeline.Line().FindKey(10)->endFrame.frames); // "End" ignored
    FrameTime start;
    FrameTime end;
    ASSERT_EQ(0, timeline.data.FindKeyAt("L", FrameTime(10.0f), start, end));
    EXPECT_EQ(11.0f, end.frames);
    EXPECT_EQ(-1, timeline.data.FindKeyAt("L", FrameTime(11.0f), start, end));

    const SoundInfo* later = timeline.At<SoundInfo>(20);
    ASSERT_NE(nullptr, later);
    EXPECT_EQ("SE", later->SoundType);
    EXPECT_EQ(0, later->IsSaveHandle); // the second record replaced the first
    EXPECT_EQ(1, later->IsStop);
    const SoundInfo* unparsable = timeline.At<SoundInfo>(30);
    EXPECT_EQ(-1, unparsable->SoundNo);
    EXPECT_EQ(-1, unparsable->IsSaveHandle);
    EXPECT_EQ(-1, unparsable->IsStop);

    SoundInfo source = *later;
    source.IsSaveHandle = 3;
    auto copy = CopiedThroughKeys(source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::Sound, copy->type);
    EXPECT_EQ("SE", copy->SoundType);
    EXPECT_EQ(5, copy->SoundNo);
    EXPECT_EQ(3, copy->IsSaveHandle);
    EXPECT_EQ(1, copy->IsStop);
}

TEST(SoundInfoTest, VoiceKeysStoreTheTeamSideAsOneOrZero) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children;
        int32_t teamSide;
    };
    const Case cases[] = {
        {"absent", {}, 1},
        {"one", {{"TeamSide", "1"}}, 1},
        {"two", {{"TeamSide", "2"}}, 0},
        {"zero", {{"TeamSide", "0"}}, 0},
        {"word", {{"TeamSide", "x"}}, 0},
        {"prefix", {{"TeamSide", "1st"}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = {{"Start", "0"}, {"End", "8"}};
        children.insert(children.end(), c.children.begin(), c.children.end());
        WrittenTimeline timeline("SoundTable", {{"SoundTableInfo", children}});
        const SoundTableInfo* voice = timeline.At<SoundTableInfo>(0);
        ASSERT_NE(nullptr, voice) << c.what;
        EXPECT_EQ(c.teamSide, voice->TeamSide) << c.what;
        EXPECT_EQ("BGM", voice->SoundType) << c.what;
        EXPECT_EQ(0, voice->TeamNo) << c.what;
        EXPECT_EQ(0, voice->CharaNo) << c.what;
        EXPECT_EQ(-1, voice->PlayID) << c.what;
        EXPECT_EQ(-1.0f, timeline.Line().FindKey(0)->endFrame.frames) << c.what;
    }

    WrittenTimeline timeline("SoundTable", {{"SoundTableInfo",
                                             {{"Start", "2"},
                                              {"SoundType", "VOICE"},
                                              {"TeamSide", "0"},
                                              {"TeamNo", "3"},
                                              {"CharaNo", "x"},
                                              {"PlayID", "7"}}}});
    auto copy = CopiedThroughKeys(*timeline.At<SoundTableInfo>(2));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::SoundTable, copy->type);
    EXPECT_EQ("VOICE", copy->SoundType);
    EXPECT_EQ(0, copy->TeamSide);
    EXPECT_EQ(3, copy->TeamNo);
    EXPECT_EQ(-1, copy->CharaNo);
    EXPECT_EQ(7, copy->PlayID);
}

TEST(SoundInfoTest, CategoriesMatchExactlyWithTwoNamedByGameData) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[Timeline]\nSoundCategory.17 = JINGLE\nSoundCategory.21 = AMBIENT\n"));
    GameData::Install(std::move(data));
    struct Case {
        const char* name;
        bool found;
        int32_t sheet;
        bool remembersCues;
    };
    const Case cases[] = {
        {"BGM", true, 0, false},       {"SE", true, 1, true},         {"VOICE", true, 2, true},
        {"DEMO", true, 3, true},       {"MENUSE", true, 4, true},     {"CAA_01", true, 7, true},
        {"CAA_02", true, 7, true},     {"CAA_03", true, 7, true},     {"CAA_CHANGE", true, 7, true},
        {"OLD_CAA_01", true, 7, true}, {"TAA_02", true, 7, true},     {"TAA_03", true, 7, true},
        {"BTL_END", true, 9, true},    {"BTL_START", true, 17, true}, {"BOSS_01", true, 18, true},
        {"BOSS_02", true, 18, true},   {"JINGLE", true, 17, true},    {"AMBIENT", true, 21, true},
        {"se", false, 0, false},       {"SE ", false, 0, false},      {"", false, 0, false},
        {"TAA_01", false, 0, false},
    };
    int found = 0;
    for (const Case& c : cases) {
        SoundCategory category;
        ASSERT_EQ(c.found, FindSoundCategory(c.name, category)) << c.name;
        found += c.found ? 1 : 0;
        if (c.found) {
            EXPECT_EQ(c.sheet, category.sheet) << c.name;
            EXPECT_EQ(c.remembersCues, category.remembersCues) << c.name;
        }
    }
    EXPECT_EQ(kSoundCategoryCount, found);

    // Without the game data the two named categories match nothing, the empty name included.
    GameData::Install(GameDataFile());
    SoundCategory category;
    EXPECT_FALSE(FindSoundCategory("JINGLE", category));
    EXPECT_FALSE(FindSoundCategory("", category));
    EXPECT_TRUE(FindSoundCategory("SE", category));
    GameData::Reset();
}

} // namespace
} // namespace Vantor::Velk
