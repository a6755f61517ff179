#include "game/resource/HeroAvatar.h"

#include "game/data/SavePlayData.h"
#include "game/menu/login/AvatarSlots.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataTestSupport.h"

#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"
#include "tools/GameDataWriter.h"
#include "tools/SampleGameData.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

class HeroAvatarTest : public ::testing::Test {
protected:
    void TearDown() override { GameData::Reset(); }

    static void InstallSample() {
        ::Velk::Tools::GameDataWriter writer;
        ::Velk::Tools::AddSampleGameData(&writer);
        InstallWriter(writer);
    }

    static void InstallWriter(const ::Velk::Tools::GameDataWriter& writer) {
        TestSupport::InstallGameDataWriter(writer);
    }
};

std::string TextOf(const char* text) {
    return text != nullptr ? text : "<none>";
}

TEST_F(HeroAvatarTest, CardIdsAddTheStageOffset) {
    struct Case {
        int32_t race, form, stage, id;
    };
    const Case cases[] = {
        {0, 0, 0, 11},     {0, 1, 0, 1},      {0, 2, 0, 21},     {5, 1, 2, 60147},  {5, 1, 1, 347},
        {7, 2, 4, 62195},  {3, 0, 3, 61101},  {6, 1, 4, 62165},  {5, 1, 5, -1},     {5, 1, -1, -1},
        {8, 0, 0, -1},     {0, 3, 0, -1},     {-1, 0, 0, -1},    {0, -1, 0, -1},    {8, 3, 4, -1},
        {INT32_MIN, 0, 0, -1}, {0, 0, INT32_MAX, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetAvatarCardId(c.race, c.form, c.stage), c.id) << c.race << "," << c.form << "," << c.stage;
    }
}

TEST_F(HeroAvatarTest, BaseCardIdsFollowTheTable) {
    const int32_t table[8][3] = {{11, 1, 21},    {41, 31, 51},    {71, 61, 81},    {101, 91, 111},
                                 {131, 121, 141}, {153, 147, 159}, {171, 165, 177}, {189, 183, 195}};
    for (int32_t race = 0; race < 8; ++race) {
        for (int32_t form = 0; form < 3; ++form) {
            EXPECT_EQ(GetAvatarBaseCardId(race, form), table[race][form]);
        }
    }
    EXPECT_EQ(GetAvatarBaseCardId(8, 0), -1);
    EXPECT_EQ(GetAvatarBaseCardId(0, 3), -1);
    EXPECT_EQ(GetAvatarBaseCardId(-1, 0), -1);
    EXPECT_EQ(GetAvatarBaseCardId(0, -1), -1);
}

TEST_F(HeroAvatarTest, RaceTechniqueNamesByLevelThresholds) {
    InstallSample();
    struct Case {
        int32_t race, type, value;
        std::string name;
    };
    const Case cases[] = {
        {0, 0, 14, "<none>"},      {0, 0, 15, "仮の技0-0-1"}, {0, 0, 34, "仮の技0-0-1"}, {0, 0, 35, "仮の技0-0-2"},
        {0, 0, 46, "仮の技0-0-3"}, {0, 0, 66, "仮の技0-0-4"}, {0, 0, 98, "仮の技0-0-4"}, {0, 0, 99, "仮の技0-0-5"},
        {0, 0, 1000, "仮の技0-0-5"}, {3, 1, 0, "<none>"},    {3, 1, 1, "仮の技3-1-1"}, {3, 1, 30, "仮の技3-1-2"},
        {3, 1, 42, "仮の技3-1-3"}, {3, 1, 62, "仮の技3-1-4"}, {7, 2, 19, "<none>"},     {7, 2, 20, "仮の技7-2-1"},
        {7, 2, 40, "仮の技7-2-2"}, {7, 2, 50, "仮の技7-2-3"}, {7, 2, 70, "仮の技7-2-4"}, {7, 2, 99, "仮の技7-2-5"},
        {0, 3, 99, "<none>"},      {8, 0, 99, "<none>"},      {-1, 0, 99, "<none>"},     {0, -1, 99, "<none>"},
        {0, 0, -5, "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(GetRaceTechniqueName(c.race, c.type, c.value)), c.name)
            << c.race << "," << c.type << "," << c.value;
    }
}

TEST_F(HeroAvatarTest, UltimateTechniqueNamesByLevelThresholds) {
    InstallSample();
    struct Case {
        int32_t race, value;
        std::string name;
    };
    const Case cases[] = {
        {2, 0, "<none>"},       {2, 1, "仮の奥義2-1"},  {2, 29, "仮の奥義2-1"}, {2, 30, "仮の奥義2-2"},
        {2, 42, "仮の奥義2-3"}, {2, 62, "仮の奥義2-4"}, {2, 99, "仮の奥義2-5"}, {6, 500, "仮の奥義6-5"},
        {8, 99, "<none>"},      {-1, 99, "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(GetUltimateTechniqueName(c.race, c.value)), c.name) << c.race << "," << c.value;
    }
}

TEST_F(HeroAvatarTest, MissingTextsCountAsNoName) {
    ::Velk::Tools::GameDataWriter writer;
    writer.Set("HeroAvatar", "RaceTechnique.1.2.3", "only one");
    InstallWriter(writer);
    EXPECT_EQ(TextOf(GetRaceTechniqueName(1, 2, 50)), "only one");
    EXPECT_EQ(GetRaceTechniqueName(1, 2, 99), nullptr);
    EXPECT_EQ(GetUltimateTechniqueName(1, 99), nullptr);
    EXPECT_EQ(GetClassUpTechniqueLevel(""), 0);
    EXPECT_EQ(GetClassUpTechnique(1).name, nullptr);
}

TEST_F(HeroAvatarTest, ClassUpLevelsFromThePlainNames) {
    InstallSample();
    for (int32_t level = 1; level <= 5; ++level) {
        const std::string name = "仮の昇格技" + std::to_string(level);
        EXPECT_EQ(GetClassUpTechniqueLevel(name.c_str()), level);
    }
    EXPECT_EQ(GetClassUpTechniqueLevel("[仮]{かり}の昇格技1"), 0); // the ruby form is not a plain name
    EXPECT_EQ(GetClassUpTechniqueLevel("仮の昇格技6"), 0);
    EXPECT_EQ(GetClassUpTechniqueLevel(""), 0);
    EXPECT_EQ(GetClassUpTechniqueLevel(nullptr), 0);

    const int32_t levelValues[] = {25, 55, 75, 99, 100};
    for (int32_t level = 1; level <= 5; ++level) {
        const ClassUpTechnique row = GetClassUpTechnique(level);
        EXPECT_EQ(TextOf(row.name), "仮の昇格技" + std::to_string(level));
        EXPECT_EQ(TextOf(row.rubyName), "[仮]{かり}の昇格技" + std::to_string(level));
        EXPECT_EQ(row.levelValue, levelValues[level - 1]);
    }
    EXPECT_EQ(GetClassUpTechnique(0).name, nullptr);
    EXPECT_EQ(GetClassUpTechnique(6).levelValue, 0);
}

TEST_F(HeroAvatarTest, LookIndexOfTheCurrentSlot) {
    EXPECT_EQ(GetAvatarLookIndex(), 1); // no avatar data

    AvatarSlots avatars;
    avatars.slots = {{{1, 2}}, {{2, 7}}, {{0, 4}}};
    SavePlayData play; // the current slot and slot count are the play-data image's bytes 1040 and 1041
    play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 3);
    struct Case {
        uint8_t current;
        int32_t index;
    };
    const Case cases[] = {
        {0, 1 + 3 * 2},
        {1, 2 + 3 * 7},
        {2, 0 + 3 * 4},
        {3, 1 + 3 * 2},   // not below the slot count: slot 0
        {200, 1 + 3 * 2},
    };
    for (const Case& c : cases) {
        play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, c.current);
        EXPECT_EQ(GetAvatarLookIndex(), c.index) << int(c.current);
    }

    // Only the low bits of the look record count.
    avatars.slots[0].look = {0xFD, 0xF9}; // form 1, race 1
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 0);
    EXPECT_EQ(GetAvatarLookIndex(), 4);

    // A slot the avatar data does not hold.
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 2);
    avatars.slots.resize(2);
    EXPECT_EQ(GetAvatarLookIndex(), 1);
}

TEST_F(HeroAvatarTest, LookIndexNeedsTheAvatarData) {
    {
        AvatarSlots avatars;
        EXPECT_EQ(AvatarSlots::GetInstance(), &avatars);
        EXPECT_EQ(GetAvatarLookIndex(), 1); // no slots held
    }
    EXPECT_EQ(AvatarSlots::GetInstance(), nullptr);
}

uint64_t FileTimeOf(uint16_t year, uint16_t month, uint16_t day, uint16_t hour) {
    Platform::Os::SystemTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    uint64_t fileTime = 0;
    EXPECT_TRUE(Platform::Os::SystemTimeToFileTime(time, &fileTime));
    return fileTime;
}

TEST_F(HeroAvatarTest, AgeByTheLocalDate) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    struct Case {
        uint16_t year, month, day;
        int32_t birthYear, birthMonth, birthDay;
        int32_t age;
    };
    const Case cases[] = {
        {2019, 12, 30, 2000, 12, 31, 18}, {2019, 12, 31, 2000, 12, 31, 19}, {2020, 1, 1, 2000, 12, 31, 19},
        {2020, 2, 28, 2004, 2, 29, 15},   {2020, 2, 29, 2004, 2, 29, 16},   {2019, 6, 1, 2019, 6, 1, 0},
        {2019, 5, 31, 2019, 6, 1, -1},
    };
    for (const Case& c : cases) {
        clock.SetFileTime(FileTimeOf(c.year, c.month, c.day, 12));
        EXPECT_EQ(GetAgeInYears(c.birthYear, c.birthMonth, c.birthDay), c.age)
            << c.year << "-" << c.month << "-" << c.day;
    }

    // The local date decides: 23:00 UTC on the 30th is already the 31st nine hours east.
    clock.SetFileTime(FileTimeOf(2019, 12, 30, 23));
    EXPECT_EQ(GetAgeInYears(2000, 12, 31), 18);
    clock.SetLocalOffset(9LL * 3600 * 10000000);
    EXPECT_EQ(GetAgeInYears(2000, 12, 31), 19);
}

TEST_F(HeroAvatarTest, VersionNumberText) {
    EXPECT_EQ(FormatVersionNumber(1, 2, 3), "1002003");
    EXPECT_EQ(FormatVersionNumber(0, 0, 0), "0");
    EXPECT_EQ(FormatVersionNumber(2, 15, 999), "2015999");
    EXPECT_EQ(FormatVersionNumber(0, 0, -1), "-1");
    EXPECT_EQ(FormatVersionNumber(2147, 483, 647), "2147483647");
    EXPECT_EQ(FormatVersionNumber(2147, 483, 648), "-2147483648"); // a 32-bit value
}

} // namespace
} // namespace Vantor::Velk
