#include "game/battle/BattleGameData.h"

#include "engine/core/LogTestSupport.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "tools/GameDataWriter.h"
#include "tools/SampleGameData.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class BattleGameDataTest : public ::testing::Test {
protected:
    void Install(const std::string& text) {
        GameDataFile data;
        ASSERT_TRUE(data.Parse(text));
        GameData::Install(std::move(data));
        BattleGameData::Reload();
    }
    void TearDown() override {
        GameData::Install(GameDataFile());
        BattleGameData::Reload();
        GameData::Reset();
    }
};

TEST_F(BattleGameDataTest, SpecialKindsFollowTheGiantCommonWord) {
    Install("[BattleData]\nGiantCommonType = 3\n");
    const BattleGameData& data = BattleGameData::Get();
    const int32_t kinds[] = {0, 5, 6, 4, 7, 8, 9, 10, 11, 0};
    for (int32_t word = 0; word <= 9; ++word) {
        EXPECT_EQ(kinds[word], data.SpecialKindOfTypeWord(word)) << word;
    }
    for (const char* bad : {"0", "9", "x", "2x", ""}) {
        Install(std::string("[BattleData]\nGiantCommonType = ") + bad + "\n");
        EXPECT_EQ(0, BattleGameData::Get().giantCommonType) << bad;
        EXPECT_EQ(0, BattleGameData::Get().SpecialKindOfTypeWord(1)) << bad;
    }
}

TEST_F(BattleGameDataTest, ProfileZonesListAZonePerSlotAndRefuseBadValues) {
    Install("[BattleData]\n"
            "ProfileZones.0.1 = 0, 1 2,3 -1\n"
            "ProfileZones.0.2 = 4, x, -2, 2, 1.5, , 3\n"
            "ProfileZones.2.1 = 1 1 1 1 1 1 1 1 2 3\n"
            "ProfileZones.1.0 = 1\n"
            "ProfileZones.-1.1 = 1\n"
            "ProfileZones.x.1 = 1\n"
            "ProfileZones.3 = 1\n");
    const BattleGameData& data = BattleGameData::Get();
    struct Case {
        int32_t row;
        int32_t round;
        int32_t slot;
        int32_t zone;
    };
    const Case cases[] = {
        {0, 1, 0, 0},  {0, 1, 1, 1},   {0, 1, 2, 2},  {0, 1, 3, 3}, {0, 1, 4, -1}, // listed, -1 listed as none
        {0, 1, 5, -1},                                                            // past the list: none
        {0, 1, -1, -1}, {0, 1, 9, -1},                                            // no such slot
        {0, 2, 0, -1},  {0, 2, 1, -1}, {0, 2, 2, -1}, {0, 2, 4, -1},              // 4, x, -2, 1.5 refused
        {0, 2, 3, 2},   {0, 2, 5, 3},                                             // the empty item is no slot
        {2, 1, 8, 2},                                                             // the tenth value is refused
        {0, 3, 0, -1},  {1, 1, 0, -1}, {5, 1, 0, -1},                             // no key for round or row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.zone, data.ProfileZoneOf(c.row, c.round, c.slot)) << c.row << "." << c.round << " slot " << c.slot;
    }
    // Keys with a round below 1, a negative or unreadable row, or no round are refused.
    EXPECT_EQ(3u, data.profileZones.size());
    EXPECT_TRUE(Vantor::Testing::LogHas("battle", "ProfileZones.0.2: zone 4 of slot 0 refused"));
    EXPECT_TRUE(Vantor::Testing::LogHas("battle", "ProfileZones.0.2: zone x of slot 1 refused"));
    EXPECT_TRUE(Vantor::Testing::LogHas("battle", "ProfileZones.2.1: value 3 past slot 8 refused"));
    for (const char* key : {"ProfileZones.1.0", "ProfileZones.-1.1", "ProfileZones.x.1", "ProfileZones.3 "}) {
        EXPECT_TRUE(Vantor::Testing::LogHas("battle", std::string("key ") + key)) << key;
    }
}

TEST_F(BattleGameDataTest, TheSampleDataFillsEveryKey) {
    ::Velk::Tools::GameDataWriter writer;
    ::Velk::Tools::AddSampleGameData(&writer);
    std::string text;
    std::string error;
    ASSERT_TRUE(writer.Build(&text, &error)) << error;
    Install(text);
    const BattleGameData& data = BattleGameData::Get();
    EXPECT_EQ(1, data.giantCommonType);
    EXPECT_FALSE(data.wishWyrmMotionFolder.empty());
    EXPECT_FALSE(data.giantSlugCode.empty());
    EXPECT_FALSE(data.wishWyrmCode.empty());
    EXPECT_FALSE(data.deadZoneName.empty());
    for (const std::string& name : data.awakeningNames) {
        EXPECT_FALSE(name.empty());
    }
    ASSERT_GT(data.accessoryNames.size(), BattleGameData::kTransformationNameCount);
    EXPECT_TRUE(data.IsTransformationName(data.accessoryNames[67]));
    EXPECT_FALSE(data.IsTransformationName(data.accessoryNames[68])); // past the 68 transformation names
    EXPECT_FALSE(data.IsTransformationName(""));
    EXPECT_FALSE(data.specialMoveCards.empty());
    EXPECT_FALSE(data.profileZones.empty());
    for (const auto& [key, zones] : data.profileZones) {
        for (int32_t zone : zones) {
            EXPECT_TRUE(zone >= -1 && zone <= 3) << key.first << "." << key.second;
        }
    }
}

} // namespace
} // namespace Vantor::Velk
