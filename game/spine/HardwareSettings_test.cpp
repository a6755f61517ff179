#include "game/spine/HardwareSettings.h"

#include "engine/core/Profile.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Clock value (local offset 0) to the manual clock's file time.
uint64_t FileTimeOf(int64_t value) {
    return static_cast<uint64_t>(value) * 10000000ull + Platform::Os::kFileTimeUnixEpoch;
}

class HardwareSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeclareHardwareSettings(profile);
        SetHardwareSettingsProfile(&holder);
        Platform::Os::SetClockSource(&clock);
        Hardware::SetSeriesSelectorReader(nullptr);
    }
    void TearDown() override {
        Hardware::SetSeriesSelectorReader(nullptr);
        Platform::Os::SetClockSource(nullptr);
        SetHardwareSettingsProfile(nullptr);
    }
    void Set(const char* key, int64_t value) { profile.Get(key)->SetInteger(value); }

    Profile profile;
    Profile* holder = &profile;
    Platform::Os::Harness::ManualClock clock;
};

TEST_F(HardwareSettingsTest, DeclaresEverySettingInOrderWithItsDefault) {
    struct Expected {
        const char* key;
        const char* text;
    };
    const std::vector<Expected> expected = {
        {"$HW/APPDATA_DRIVE_0", "U:\\"},
        {"$HW/APPDATA_DRIVE_1", "V:\\"},
        {"$HW/SETUP_DIR", "Setup\\"},
        {"$HW/SYSTEM_SETTINGS_DIR", "system_settings\\"},
        {"$HW/SYSTEM_SETTINGS_FILE", "system_settings.dat"},
        {"$HW/GAME_SETTINGS_DIR", "game_settings\\"},
        {"$HW/GAME_SETTINGS_FILE", "game_settings.dat"},
        {"$HW/WIFI_SETTINGS_DIR", "wifi_settings\\"},
        {"$HW/WIFI_SETTINGS_FILE", "wifi_settings.dat"},
        {"$HW/BACKUP_DIR", "Backup\\backup\\"},
        {"$HW/BACKUP_FILE", "backup.dat"},
        {"$HW/IC_BACKUP_DIR", "Backup\\fpiccard"},
        {"$HW/GAME_SERIES", "1000"},
        {"$HW/CHALLENGE_SERIES", "0"},
        {"$HW/SPECIAL_DELIVERY", "0"},
        {"$HW/FREEPLAY", "0"},
        {"$HW/EVENT_MODE_OPEN", "0"},
        {"$HW/EVENT_TYPE", "0"},
        {"$HW/EVENT_ENEMY", "0"},
        {"$HW/FREEPLAY_SP", "0"},
        {"$HW/STADIUM_MISSION", "0"},
        {"$HW/STADIUM_MISSION_FORCE_OPEN", "0"},
        {"$HW/ROULETTE_CAMPAIGN_A_OPEN", "0"},
        {"$HW/ROULETTE_CAMPAIGN_B_OPEN", "0"},
        {"$HW/ROULETTE_CAMPAIGN_C_OPEN", "0"},
        {"$HW/ROULETTE_CAMPAIGN_CLOSE", "0"},
        {"$HW/TRNWQS_01", "0"},
        {"$HW/DISPENSER_A", "1000"},
        {"$HW/DISPENSER_B", "1000"},
        {"$HW/CAMOUFLAGE_MACHINE_NO", "0"},
        {"$HW/CAMOUFLAGE_MACHINE_NO_ENABLE", "1"},
        {"$HW/HERO_LOTTERY_OPEN", "0"},
        {"$HW/DELIVERY_TELOP", "0"},
        {"$HW/KORVALE_BIG_ROULETTE", "0"},
        {"$HW/PLAY_BONUS_A_OPEN", "0"},
        {"$HW/PLAY_BONUS_B_OPEN", "0"},
        {"$HW/PLAY_BONUS_C_OPEN", "0"},
        {"$HW/SKILLS_FORCE_CLOSE", "0"},
    };
    EXPECT_EQ(expected.size(), profile.Entries().size());
    for (const Expected& e : expected) {
        ASSERT_TRUE(profile.Contains(e.key)) << e.key;
        ProfileString* value = profile.Get(e.key);
        EXPECT_STREQ(e.text, value->GetString()) << e.key;
        EXPECT_FALSE(value->IsPersistent()) << e.key;
        const bool isText = std::string(e.key).find("DIR") != std::string::npos ||
                            std::string(e.key).find("FILE") != std::string::npos ||
                            std::string(e.key).find("DRIVE") != std::string::npos;
        EXPECT_EQ(isText ? ProfileKind::String : ProfileKind::Integer, value->GetKind()) << e.key;
    }
    // Integers span the whole signed 64-bit range.
    Set("$HW/EVENT_ENEMY", std::numeric_limits<int64_t>::min());
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), profile.Get("$HW/EVENT_ENEMY")->GetInteger());
    EXPECT_EQ("U:\\", Hardware::GetSettingText("$HW/APPDATA_DRIVE_0"));
}

TEST_F(HardwareSettingsTest, DefaultsGiveAnOrdinarySeriesTenCabinet) {
    EXPECT_EQ(10, Hardware::GetSeries());
    EXPECT_EQ(5, Hardware::GetSeriesGroup());
    EXPECT_EQ(0, Hardware::GetEventModeOpen());
    EXPECT_EQ(-1, Hardware::GetEventType());
    EXPECT_FALSE(Hardware::IsFreePlay());
    EXPECT_FALSE(Hardware::IsCardPayout());
    EXPECT_FALSE(Hardware::IsFreePlaySpecial());
}

TEST_F(HardwareSettingsTest, SeriesAndGroupFollowGameSeries) {
    struct Case {
        int64_t setting;
        int32_t series;
        int32_t group;
    };
    const Case cases[] = {
        {1099, 10, 5}, {-150, -1, 5}, {100, 1, 1}, {299, 2, 1}, {300, 3, 2}, {450, 4, 2},   {500, 5, 3},
        {699, 6, 3},   {700, 7, 4},   {899, 8, 4}, {900, 9, 5}, {99, 0, 5},  {1100, 11, 5},
    };
    for (const Case& c : cases) {
        Set("$HW/GAME_SERIES", c.setting);
        EXPECT_EQ(c.series, Hardware::GetSeries()) << c.setting;
        EXPECT_EQ(c.group, Hardware::GetSeriesGroup()) << c.setting;
    }
}

TEST_F(HardwareSettingsTest, EventModeDecidesFreePlayAndPayout) {
    struct Case {
        int64_t mode;
        int64_t type;
        int64_t freePlay;
        int32_t expectedMode;
        int32_t expectedType;
        bool expectedFreePlay;
        bool expectedPayout;
    };
    const Case cases[] = {
        {0, 3, 0, 0, -1, false, false}, {0, 3, 1, 0, -1, true, false},   {1, 0, 0, 1, 0, true, false},
        {1, 1, 0, 1, 1, true, false},   {1, 3, 0, 1, 3, true, false},    {1, 2, 0, 1, 2, false, false},
        {1, 2, 5, 1, 2, true, false},   {2, 0, 1, 2, 0, false, true},    {2, 3, 1, 2, 3, false, true},
        {2, 4, 1, 2, 4, true, false},   {3, 0, 0, -1, -1, false, false}, {-1, 1, 1, -1, -1, true, false},
    };
    for (const Case& c : cases) {
        Set("$HW/EVENT_MODE_OPEN", c.mode);
        Set("$HW/EVENT_TYPE", c.type);
        Set("$HW/FREEPLAY", c.freePlay);
        EXPECT_EQ(c.expectedMode, Hardware::GetEventModeOpen()) << c.mode << " " << c.type;
        EXPECT_EQ(c.expectedType, Hardware::GetEventType()) << c.mode << " " << c.type;
        EXPECT_EQ(c.expectedFreePlay, Hardware::IsFreePlay()) << c.mode << " " << c.type << " " << c.freePlay;
        EXPECT_EQ(c.expectedPayout, Hardware::IsCardPayout()) << c.mode << " " << c.type;
    }
}

TEST_F(HardwareSettingsTest, FreePlaySpecialNeedsAPositiveSetting) {
    for (int64_t value : {-1, 0}) {
        Set("$HW/FREEPLAY_SP", value);
        EXPECT_FALSE(Hardware::IsFreePlaySpecial());
    }
    Set("$HW/FREEPLAY_SP", 2);
    EXPECT_TRUE(Hardware::IsFreePlaySpecial());
}

TEST_F(HardwareSettingsTest, MissingKeysReadAsZero) {
    Profile empty;
    Profile* emptyHolder = &empty;
    SetHardwareSettingsProfile(&emptyHolder);
    EXPECT_EQ(0, Hardware::GetSeries());
    EXPECT_EQ(5, Hardware::GetSeriesGroup());
    EXPECT_EQ(0, Hardware::GetEventModeOpen());
    EXPECT_FALSE(Hardware::IsFreePlay());
    SetHardwareSettingsProfile(&holder);
}

TEST_F(HardwareSettingsTest, SpecialDeliveryIsCachedPerIdUntilRefreshed) {
    // Before any refresh the cache answers false, whatever the setting says.
    Set("$HW/SPECIAL_DELIVERY", 0x3F);
    EXPECT_FALSE(Hardware::IsSpecialDeliveryOpen(125, false));

    Set("$HW/SPECIAL_DELIVERY", 0x8 | 0x1);
    const bool expected[] = {true, false, false, true, false, false};
    for (int32_t id = 122; id <= 127; ++id) {
        EXPECT_EQ(expected[id - 122], Hardware::IsSpecialDeliveryOpen(id, true)) << id;
    }
    // The cached answers stay after the setting changes, until the next refresh.
    Set("$HW/SPECIAL_DELIVERY", 0);
    EXPECT_TRUE(Hardware::IsSpecialDeliveryOpen(125, false));
    EXPECT_TRUE(Hardware::IsSpecialDeliveryOpen(122, false));
    EXPECT_FALSE(Hardware::IsSpecialDeliveryOpen(125, true));
    EXPECT_FALSE(Hardware::IsSpecialDeliveryOpen(125, false));
    EXPECT_FALSE(Hardware::IsSpecialDeliveryOpen(122, true));
    // Other ids are never open.
    Set("$HW/SPECIAL_DELIVERY", -1);
    for (int32_t id : {0, 121, 128, -122}) {
        EXPECT_FALSE(Hardware::IsSpecialDeliveryOpen(id, true)) << id;
    }
}

int32_t g_selector = 0;
int32_t ReadSelector() {
    return g_selector;
}

TEST_F(HardwareSettingsTest, SeriesEntryMatchesSelectorAndSeries) {
    EXPECT_FALSE(Hardware::FindSeriesEntry()); // no selector installed
    Hardware::SetSeriesSelectorReader(&ReadSelector);
    struct Case {
        int32_t selector;
        int64_t series;
        bool found;
    };
    const Case cases[] = {
        {16, 1000, true}, {15, 1000, false}, {15, 900, true}, {17, 600, true},  {16, 500, true},
        {15, 500, true},  {17, 500, false},  {15, 100, true}, {0, 1000, false}, {16, 1100, false},
    };
    for (const Case& c : cases) {
        g_selector = c.selector;
        Set("$HW/GAME_SERIES", c.series);
        EXPECT_EQ(c.found, Hardware::FindSeriesEntry()) << c.selector << " " << c.series;
    }
}

TEST_F(HardwareSettingsTest, SeriesPeriodsFollowSeriesAndCabinetClock) {
    clock.SetLocalOffset(0);
    struct Case {
        int64_t series;
        int64_t now;
        std::vector<int32_t> active;
    };
    const Case cases[] = {
        // With the default series 10 only rows 2, 8 and 9 can be active; row 9 from its start on.
        {1000, 1528297199, {2, 8}}, {1000, 1528297200, {2, 8, 9}},   {1000, 1700000000, {2, 8, 9}},
        {1000, 1506214799, {8}},    {900, 1521298800, {2, 6, 7, 8}}, {900, 1521385200, {2, 7, 8}},
        {400, 1497538800, {0}},     {400, 1498402800, {}},           {600, 1503000000, {1, 3}},
        {700, 1000, {4, 5}},
    };
    for (const Case& c : cases) {
        Set("$HW/GAME_SERIES", c.series);
        clock.SetFileTime(FileTimeOf(c.now));
        std::vector<int32_t> active;
        for (int32_t row = -1; row <= kSeriesPeriodCount; ++row) {
            if (IsSeriesPeriodActive(row)) {
                active.push_back(row);
            }
        }
        EXPECT_EQ(c.active, active) << c.series << " at " << c.now;
    }
}

TEST_F(HardwareSettingsTest, TablesHoldTheirRows) {
    const SeriesPeriod& last = GetSeriesPeriods()[9];
    EXPECT_EQ(10, last.seriesLow);
    EXPECT_EQ(11, last.seriesHigh);
    EXPECT_EQ(1528297200, last.start);
    EXPECT_EQ(kSeriesPeriodNoEnd, last.end);
    const SeriesEntry& entry = GetSeriesEntries()[kSeriesEntryCount - 1];
    EXPECT_EQ(16, entry.selector);
    EXPECT_EQ(10, entry.series);
    EXPECT_EQ(5, entry.group);
}

} // namespace
} // namespace Vantor::Velk
