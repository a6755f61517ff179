#include "game/battle/BattleLayout.h"

#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

void InstallBattleLayoutData(const std::string& text) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse(text));
    GameData::Install(std::move(data));
}

class BattleLayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameData::Install(GameDataFile());
        GameData::Reset();
    }
};

TEST_F(BattleLayoutTest, ThresholdsComeFromTheGameData) {
    InstallBattleLayoutData("[BattleLayout]\nZoneThreshold.1 = 250.5\nZoneThreshold.2 = 400\nZoneThreshold.3 = 610\n");
    BattleLayout layout;
    EXPECT_EQ((std::array<float, 3>{250.5f, 400.0f, 610.0f}), layout.zoneThresholds);
    struct Case {
        float y;
        int32_t zone;
    };
    for (const Case& c : {Case{0.0f, 3}, Case{250.5f, 3}, Case{250.6f, 2}, Case{400.0f, 2}, Case{610.0f, 1},
                          Case{610.1f, 0}}) {
        EXPECT_EQ(c.zone, layout.ZoneOfY(c.y)) << c.y;
    }
}

TEST_F(BattleLayoutTest, MissingOrBadThresholdsLeaveNoZones) {
    for (const char* text : {"[BattleLayout]\nZoneThreshold.1 = 250\nZoneThreshold.2 = 400\n",
                             "[BattleLayout]\nZoneThreshold.1 = 250\nZoneThreshold.2 = x\nZoneThreshold.3 = 600\n",
                             "[BattleLayout]\nZoneThreshold.1 = 450\nZoneThreshold.2 = 400\nZoneThreshold.3 = 600\n"}) {
        InstallBattleLayoutData(text);
        BattleLayout layout;
        EXPECT_FALSE(layout.LoadThresholds()) << text;
        EXPECT_EQ(0, layout.ZoneOfY(0.0f)) << text;
    }
}

TEST_F(BattleLayoutTest, PanelEntriesOfNineSlots) {
    BattleLayout layout;
    ASSERT_NE(nullptr, layout.GetPanelEntry(8));
    layout.GetPanelEntry(8)->firstValue = 3;
    EXPECT_EQ(3, layout.panel[8].firstValue);
    EXPECT_EQ(nullptr, layout.GetPanelEntry(9));
    EXPECT_EQ(nullptr, layout.GetPanelEntry(-1));
}

} // namespace
} // namespace Vantor::Velk
