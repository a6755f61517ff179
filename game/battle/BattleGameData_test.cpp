#include "game/battle/BattleGameData.h"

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
}

} // namespace
} // namespace Vantor::Velk
