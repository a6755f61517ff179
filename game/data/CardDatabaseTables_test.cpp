#include "game/data/CardDatabase.h"

#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::CardDatabaseWriter;
using ::Velk::Tools::CardDataRecord;

constexpr int32_t kPlayedMission = 9000;
constexpr int32_t kFarProfileMission = 9001;
constexpr int32_t kNegativeProfileMission = 9002;

int32_t MissionInt(int32_t missionId, size_t offset) {
    const uint8_t* mission = CardDatabase::GetInstance()->FindMission(missionId);
    int32_t value = 0;
    std::memcpy(&value, mission + offset, sizeof(value));
    return value;
}

int32_t MissionTextInt(int32_t id, size_t offset) {
    const uint8_t* text = CardDatabase::GetInstance()->FindMissionText(id);
    int32_t value = 0;
    std::memcpy(&value, text + offset, sizeof(value));
    return value;
}

const char* MissionTextString(int32_t id, size_t offset) {
    const uint8_t* text = CardDatabase::GetInstance()->FindMissionText(id);
    const char* value = nullptr;
    std::memcpy(&value, text + offset, sizeof(value));
    return value;
}

class CardDatabaseTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CardDatabaseWriter writer;
        writer.AddCpuProfile("Shared", {1, 2, 3, 4, 5, 6, 7, 8});
        writer.AddCpuProfile("Played", {11, 12, 13, 14, 15, 16, 17, 18});
        CardDataRecord mission;
        mission.SetInt32(0x00, kPlayedMission);
        mission.SetInt32(0x04, 44);
        mission.SetInt32(0x0c, 120);
        mission.SetInt32(0x4c, 3);
        mission.SetInt32(0x58, 1);
        for (size_t i = 0; i < 5; ++i) {
            mission.SetInt32(0x38 + 4 * i, 500 + static_cast<int32_t>(i));
        }
        mission.SetInt32(0x14, 77); // next to the written fields: never written
        mission.strings = {{0x60, "Mission name"}, {0x70, "Mission text"}};
        writer.Add(8, mission);
        writer.AddMission(kFarProfileMission, 2);
        writer.AddMission(kNegativeProfileMission, -1);
        CardDataRecord text;
        text.SetInt32(0x00, kPlayedMission);
        text.SetInt32(0x04, 5);
        text.SetInt32(0x18, 8);
        text.SetInt32(0x1c, 9);
        text.SetInt32(0x2c, 21);
        text.SetInt32(0x28, 10);
        text.strings = {{0x08, "Left"}, {0x10, "Right"}, {0x20, "Third"}, {0x30, "Fourth"}};
        writer.Add(9, text);
        writer.AddMissionText(kFarProfileMission, 2, "Other", "Side");
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
    }
    void TearDown() override { CardDatabase::Shutdown(); }

    CardDatabase& Db() { return *CardDatabase::GetInstance(); }
};

TEST_F(CardDatabaseTablesTest, BattleValuesAndStageGoToTheirFieldsOnly) {
    MissionBattleValues values;
    values.field18 = 3;
    values.battleKind = 9;
    values.values = {78, 70, 73};
    values.arrayValues = {179, 182};
    values.rules = {-4, 6};
    ASSERT_TRUE(Db().WriteMissionBattleValues(kPlayedMission, values));
    ASSERT_TRUE(Db().SetMissionField4c(kPlayedMission, 12));

    EXPECT_EQ(MissionInt(kPlayedMission, 0x18), 3);
    EXPECT_EQ(Db().GetMissionBattleKind(kPlayedMission), 9);
    EXPECT_EQ(MissionInt(kPlayedMission, 0x2c), 78);
    EXPECT_EQ(MissionInt(kPlayedMission, 0x30), 70);
    EXPECT_EQ(MissionInt(kPlayedMission, 0x34), 73);
    const int32_t array[5] = {179, 182, 502, 503, 504};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Db().GetMissionArrayValue(kPlayedMission, i), array[i]) << i;
    }
    EXPECT_EQ(MissionInt(kPlayedMission, 0x68), -4);
    EXPECT_EQ(MissionInt(kPlayedMission, 0x6c), 6);
    EXPECT_EQ(Db().GetMissionField4c(kPlayedMission), 12);
    // The neighbours keep their values: id, 0x04, series, profile row, the strings around the rules.
    EXPECT_NE(Db().FindMission(kPlayedMission), nullptr);
    EXPECT_EQ(Db().GetMissionField04(kPlayedMission), 44);
    EXPECT_EQ(Db().GetMissionSeries(kPlayedMission), 120);
    EXPECT_EQ(Db().GetMissionProfileRow(kPlayedMission), 1);
    EXPECT_EQ(MissionInt(kPlayedMission, 0x14), 77);
    const uint8_t* mission = Db().FindMission(kPlayedMission);
    const char* name = nullptr;
    std::memcpy(&name, mission + 0x60, sizeof(name));
    EXPECT_STREQ(name, "Mission name");
    std::memcpy(&name, mission + 0x70, sizeof(name));
    EXPECT_STREQ(name, "Mission text");
    // The other missions are untouched.
    EXPECT_EQ(Db().GetMissionBattleKind(kFarProfileMission), 0);

    // A missing mission, or a negative id, writes nothing.
    EXPECT_FALSE(Db().WriteMissionBattleValues(8999, values));
    EXPECT_FALSE(Db().WriteMissionBattleValues(-1, values));
    EXPECT_FALSE(Db().SetMissionField4c(8999, 1));
}

TEST_F(CardDatabaseTablesTest, ProfileCardsGoToTheRowTheMissionNames) {
    struct Case {
        int32_t missionId;
        int32_t position;
        bool written;
    };
    const Case cases[] = {
        {kPlayedMission, 0, true},
        {kPlayedMission, 7, true},
        {kPlayedMission, -1, false},
        {kPlayedMission, 8, false},
        {kFarProfileMission, 0, false},      // row 2 lies outside the two profiles
        {kNegativeProfileMission, 0, false}, // row -1 likewise
        {8999, 0, false},                    // no such mission
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Db().SetMissionProfileCard(c.missionId, c.position, 230015 + c.position), c.written)
            << c.missionId << " / " << c.position;
    }
    const int32_t played[8] = {230015, 12, 13, 14, 15, 16, 17, 230022};
    const int32_t shared[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int32_t j = 0; j < 8; ++j) {
        EXPECT_EQ(Db().GetCpuProfile(1)->cardIds[j], played[j]) << j;
        EXPECT_EQ(Db().GetCpuProfile(0)->cardIds[j], shared[j]) << j;
        // The shared default profile of an out-of-range row is never written.
        EXPECT_EQ(Db().GetCpuProfile(2)->cardIds[j], 0) << j;
        EXPECT_EQ(Db().GetCpuProfile(-1)->cardIds[j], 0) << j;
    }
    EXPECT_STREQ(Db().GetCpuProfile(1)->name, "Played");

    ASSERT_TRUE(Db().SetMissionProfileCard(kPlayedMission, 0, -1));
    EXPECT_EQ(Db().GetCpuProfile(1)->cardIds[0], -1);
}

TEST_F(CardDatabaseTablesTest, MissionTextTakesItsValueAndPointsAtTheCallersNames) {
    char left[128] = "Hero";
    char right[128] = "Rival";
    ASSERT_TRUE(Db().SetMissionTextValue(kPlayedMission, 31));
    ASSERT_TRUE(Db().SetMissionTextNames(kPlayedMission, left, right));

    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x00), kPlayedMission);
    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x04), 31);
    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x18), -1);
    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x1c), -1);
    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x28), -1);
    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x2c), 21);
    EXPECT_EQ(MissionTextString(kPlayedMission, 0x08), left);
    EXPECT_EQ(MissionTextString(kPlayedMission, 0x10), right);
    EXPECT_STREQ(MissionTextString(kPlayedMission, 0x20), "Third");
    EXPECT_STREQ(MissionTextString(kPlayedMission, 0x30), "Fourth");
    // The record reads the caller's buffers as they change.
    std::strcpy(left, "Avatar");
    EXPECT_STREQ(MissionTextString(kPlayedMission, 0x08), "Avatar");

    // Null names point at an empty text, so the buffers may go away.
    ASSERT_TRUE(Db().SetMissionTextNames(kPlayedMission, nullptr, nullptr));
    EXPECT_STREQ(MissionTextString(kPlayedMission, 0x08), "");
    EXPECT_STREQ(MissionTextString(kPlayedMission, 0x10), "");
    EXPECT_EQ(MissionTextInt(kPlayedMission, 0x04), 31);

    // Another mission text keeps its values; a missing one writes nothing.
    EXPECT_EQ(MissionTextInt(kFarProfileMission, 0x04), 2);
    EXPECT_STREQ(MissionTextString(kFarProfileMission, 0x08), "Other");
    EXPECT_STREQ(MissionTextString(kFarProfileMission, 0x10), "Side");
    EXPECT_FALSE(Db().SetMissionTextValue(8999, 1));
    EXPECT_FALSE(Db().SetMissionTextNames(8999, left, right));
}

TEST_F(CardDatabaseTablesTest, WritesBeforeAnyImageFindNothing) {
    CardDatabase::Shutdown();
    CardDatabase empty;
    MissionBattleValues values;
    EXPECT_FALSE(empty.WriteMissionBattleValues(kPlayedMission, values));
    EXPECT_FALSE(empty.SetMissionField4c(kPlayedMission, 1));
    EXPECT_FALSE(empty.SetMissionProfileCard(kPlayedMission, 0, 1));
    EXPECT_FALSE(empty.SetMissionTextValue(kPlayedMission, 1));
    EXPECT_FALSE(empty.SetMissionTextNames(kPlayedMission, "a", "b"));
}

} // namespace
} // namespace Vantor::Velk
