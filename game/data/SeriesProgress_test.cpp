#include "game/data/SeriesProgress.h"

#include "engine/core/RandomGenerator.h"
#include "game/data/CardDatabase.h"
#include "game/data/CharacterProgress.h"
#include "game/data/MissionProgress.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/spine/GameSystem.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

namespace Vantor::Velk {
namespace {

// A mission row of the fixture database.
struct MissionSpec {
    int32_t id;
    int32_t series;
    int32_t firstSeries = 1;
    int32_t parameter = 0;
    int32_t bonusKind = 0;
    int32_t prerequisite = -1;
    int32_t rule = 0;
    int32_t thresholdKind = 0;
    int32_t clearIndex = 0;
};

class SeriesProgressTest : public PlayerRecordTest {
protected:
    void SetUp() override {
        PlayerRecordTest::SetUp();
        m_session = std::make_unique<PlayerSession>();
    }
    void TearDown() override {
        m_system.reset();
        m_session.reset();
        CardDatabase::Shutdown();
        PlayerRecordTest::TearDown();
    }
    void SetSetting(const char* key, int64_t value) { m_profile.Get(key)->SetInteger(value); }
    // Opens a database of the missions and (optionally) one character row with a level cap of `cap`
    // for every series version.
    void OpenDatabase(const std::vector<MissionSpec>& missions, int32_t cap = -1) {
        ::Velk::Tools::CardDatabaseWriter writer;
        for (const MissionSpec& m : missions) {
            ::Velk::Tools::CardDataRecord record;
            record.SetInt32(MissionField::kId, m.id);
            record.SetInt32(MissionField::kClearIndex, m.clearIndex);
            record.SetInt32(MissionField::kFirstSeries, m.firstSeries);
            record.SetInt32(MissionField::kSeries, m.series);
            record.SetInt32(MissionField::kParameter, m.parameter);
            record.SetInt32(MissionField::kBonusKind, m.bonusKind);
            record.SetInt32(MissionField::kPrerequisite, m.prerequisite);
            record.SetInt32(MissionField::kRule, m.rule);
            record.SetInt32(MissionField::kThresholdKind, m.thresholdKind);
            writer.Add(8, record);
        }
        if (cap >= 0) {
            ::Velk::Tools::CardDataRecord character;
            for (int32_t version = 0; version <= 10; ++version) {
                character.SetInt32(0x10 + 4 * static_cast<size_t>(version), cap);
            }
            writer.Add(6, character);
        }
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    }
    uint8_t* Progress() { return m_arcade.Image().Data() + PlayerRecord::kImageProgressAt; }
    GameSystem& System() {
        if (!m_system) {
            m_system = std::make_unique<GameSystem>(1);
        }
        return *m_system;
    }

    SaveArcadeData m_arcade;
    std::unique_ptr<PlayerSession> m_session;
    std::unique_ptr<GameSystem> m_system;
};

TEST_F(SeriesProgressTest, SeriesNumbersMapToRows) {
    OpenDatabase({{1, 105, 7}, {2, 3}});
    SeriesProgress progress;
    EXPECT_EQ(progress.GetRow(100), progress.GetRow(500));
    EXPECT_EQ(progress.GetRow(105), progress.GetRow(505));
    EXPECT_EQ(progress.GetRow(105)->entries.size(), 1u) << "series 105 from version 7";
    EXPECT_EQ(progress.GetRow(99), nullptr);
    EXPECT_EQ(progress.GetRow(-1), nullptr);
    EXPECT_EQ(progress.GetRow(506), nullptr);
    EXPECT_EQ(progress.GetMissionCount(99, -1), 0);
    EXPECT_EQ(progress.GetMissionCount(3, -1), 1);
    progress.Refresh();
    EXPECT_EQ(progress.GetFirstVisibleMission(99), -1);
    EXPECT_EQ(progress.GetFirstVisibleMission(3), 2);
    EXPECT_EQ(progress.GetVisiblePosition(3, 2), 0);
    EXPECT_EQ(progress.FindEntry(99, 2), nullptr);
}

TEST_F(SeriesProgressTest, StadiumMissionsNeedTheSettingTheSeriesVersionAndTheGameSystemsValue) {
    SetSeries(9);
    OpenDatabase({{1, 103, 9}, {2, 103, 8}});
    const struct {
        int64_t stadium;
        bool system;
        int32_t value;
        size_t included;
    } cases[] = {{1, true, 1, 1}, {2, true, 5, 1}, {0, true, 1, 0}, {1, true, 0, 0}, {1, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stadium << " " << c.system << " " << c.value);
        SetSetting("$HW/STADIUM_MISSION", c.stadium);
        m_system.reset();
        if (c.system) {
            System().auxiliaryValue = c.value;
        }
        SeriesProgress progress;
        ASSERT_EQ(progress.GetRow(103)->entries.size(), c.included);
        if (c.included == 1) {
            EXPECT_EQ(progress.GetRow(103)->entries[0].Id(), 1) << "only the running series version";
        }
    }
}

TEST_F(SeriesProgressTest, TheChallengeNumberSelectsTheSeries100Missions) {
    SetSeries(5); // series group 3
    OpenDatabase({{1, 100, 5, 15}, {2, 100, 5, 16}, {3, 100, 4, 15}});
    const struct {
        int64_t setting;
        int32_t challenge;
        size_t included;
    } cases[] = {{8, 15, 1}, {3, 10, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        SetSetting("$HW/CHALLENGE_SERIES", c.setting);
        SeriesProgress progress;
        EXPECT_EQ(SeriesProgress::GetChallengeNumber(), c.challenge);
        ASSERT_EQ(progress.GetRow(100)->entries.size(), c.included);
        if (c.included == 1) {
            EXPECT_EQ(progress.GetRow(100)->entries[0].Id(), 1);
        }
    }
}

TEST_F(SeriesProgressTest, Series15ThresholdsAndItsFirstValues) {
    // Rule 2, kind 1 (the first value at least the threshold), threshold 30.
    OpenDatabase({{1, 15, 1, 0, 0, 30, 2, 1}});
    SeriesProgress progress;
    progress.Refresh();
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 415), 50u) << "all three were 0";
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 416), 50u);
    EXPECT_EQ(progress.GetFirstVisibleMission(15), 1);
    for (uint32_t value : {29u, 30u, 31u}) {
        SCOPED_TRACE(value);
        PlayerRecord::WriteSlotField32(Progress(), value, 415);
        progress.Refresh();
        EXPECT_EQ(progress.GetFirstVisibleMission(15), value >= 30 ? 1 : -1);
    }
}

TEST_F(SeriesProgressTest, PickPlansFollowTheVisibleCount) {
    // Series 1 (bonus level 1): kind-1 missions get bits 0..3, kinds 2..12 bits 4..6.
    for (int32_t visible : {8, 9}) {
        std::vector<MissionSpec> missions;
        for (int32_t i = 0; i < visible; ++i) {
            missions.push_back({100 + i, 1, 1, 0, i < 4 ? 1 : 2});
        }
        OpenDatabase(missions);
        SeriesProgress progress;
        for (uint32_t seed = 0; seed < 4; ++seed) {
            SCOPED_TRACE(testing::Message() << visible << " visible, seed " << seed);
            System().missionBoardSeed = seed;
            RandomGenerator board;
            board.SetSeed(seed);
            const bool secondPlan = board.NextUInt() % 2 != 0;
            const int32_t kindOne = secondPlan ? 2 : 1;
            const int32_t others = visible >= 9 ? (secondPlan ? 3 : 4) : (secondPlan ? 1 : 2);
            progress.Refresh();
            int32_t kindOneBits = 0;
            int32_t otherBits = 0;
            uint32_t all = 0;
            for (const SeriesProgress::MissionEntry* entry : progress.GetRow(1)->visible) {
                EXPECT_LE(std::popcount(entry->bonusBits), 1);
                EXPECT_EQ(all & entry->bonusBits, 0u) << "each bit once";
                all |= entry->bonusBits;
                kindOneBits += (entry->bonusBits & 0x0F) != 0 ? 1 : 0;
                otherBits += (entry->bonusBits & 0x70) != 0 ? 1 : 0;
            }
            EXPECT_EQ(kindOneBits, kindOne);
            EXPECT_EQ(otherBits, std::min(others, 3)) << "three bits for the other kinds";
            EXPECT_EQ(progress.GetLowestBonusMark(1), std::countr_zero(all) + 1);
        }
        CardDatabase::Shutdown();
    }
}

TEST_F(SeriesProgressTest, NoBonusBitOnceEveryBonusIsObtained) {
    OpenDatabase({{1, 1, 1, 0, 1}, {2, 1, 1, 0, 2}, {232, 19, 1, 0, 1}, {4, 19, 1, 0, 1}, {5, 9, 1, 0, 1}});
    for (int32_t k = 0; k < 7; ++k) {
        PlayerRecord::SetSlotFlag(Progress(), k, true);
    }
    SeriesProgress progress;
    System();
    progress.Refresh();
    for (const SeriesProgress::MissionEntry* entry : progress.GetRow(1)->visible) {
        EXPECT_EQ(entry->bonusLevel, 1);
        EXPECT_EQ(entry->bonusBits, 0u) << entry->Id();
    }
    EXPECT_EQ(progress.GetLowestBonusMark(1), 0);
    // Level 3 always marks bit 3, except mission 232, which has no bonus level.
    EXPECT_EQ(progress.FindEntry(19, 232)->bonusLevel, 0);
    EXPECT_EQ(progress.FindEntry(19, 232)->bonusBits, 0u);
    EXPECT_EQ(progress.FindEntry(19, 4)->bonusBits, 8u);
    EXPECT_EQ(progress.GetLowestBonusMark(19), 4);
    EXPECT_EQ(progress.FindEntry(9, 5)->bonusBits, 1u) << "level 2: bit 0";
}

TEST_F(SeriesProgressTest, ClearStatesGiveMissionStatesAndTheSeriesStatus) {
    OpenDatabase({{1, 2, 1, 0, 0, -1, 0, 0, 10}, {2, 2, 1, 0, 0, 1, 0, 0, 11}});
    SeriesProgress progress;
    progress.Refresh();
    EXPECT_EQ(progress.GetVisibleMission(2, 1), -1) << "its prerequisite is not cleared";
    EXPECT_EQ(progress.GetRow(2)->status, 0);

    GameSystem& system = System();
    system.missionCleared = 1;
    system.missionTopGrade = 1;
    MissionProgress::MarkCleared(1);
    EXPECT_EQ(MissionProgress::GetClearState(1), 2);
    progress.Refresh();
    ASSERT_EQ(progress.GetVisibleMission(2, 1), 2);
    EXPECT_EQ(progress.FindEntry(2, 1)->state, 3);
    EXPECT_EQ(progress.FindEntry(2, 2)->state, 1) << "open with a prerequisite";
    EXPECT_EQ(progress.GetRow(2)->status, 1);
    EXPECT_EQ(progress.GetClearedCount(2), 1);

    system.missionTopGrade = 0;
    MissionProgress::MarkCleared(2);
    EXPECT_EQ(MissionProgress::GetClearState(2), 1);
    progress.Refresh();
    EXPECT_EQ(progress.GetRow(2)->status, 2);
    EXPECT_EQ(progress.GetClearedCount(2), 2);
    EXPECT_EQ(progress.GetClearedMissionsOfVersion(2, 1), 2);
    std::vector<const uint8_t*> unlocked;
    progress.ListUnlockedBy(2, 1, false, unlocked);
    EXPECT_TRUE(unlocked.empty()) << "mission 1 is cleared already";
}

TEST_F(SeriesProgressTest, CharacterExperienceAndLevel) {
    OpenDatabase({}, 10);
    PlayerRecord::WriteSlotField16(Progress(), 480, 36);
    EXPECT_EQ(CharacterProgress::GetLevel(0), 10);
    EXPECT_EQ(CharacterProgress::GetExpInLevel(0), 0);
    EXPECT_EQ(CharacterProgress::GetLevelState(0), 2);
    CharacterProgress::AddExp(0, 50);
    EXPECT_EQ(PlayerRecord::ReadSlotField16(Progress(), 36), 500);
    PlayerRecord::WriteSlotField16(Progress(), 37, 36);
    EXPECT_EQ(CharacterProgress::GetLevel(0), 1);
    EXPECT_EQ(CharacterProgress::GetExpInLevel(0), 12);
    EXPECT_EQ(CharacterProgress::GetLevelState(0), 1);
    EXPECT_EQ(CharacterProgress::GetLevel(1), 162) << "no such row";
    EXPECT_EQ(CharacterProgress::GetExpInLevel(1), 21);
    PlayerRecord::WriteSlotField16(Progress(), 0, 36);
    EXPECT_EQ(CharacterProgress::GetLevelState(0), 0);
    PlayerRecord::WriteSlotField16(Progress(), 5, 36 + 39);
    EXPECT_EQ(CharacterProgress::GetLevelState(39), 0) << "row 39";
}

TEST_F(SeriesProgressTest, AWeightedDrawFollowsTheGeneralGenerator) {
    GameSystem& system = System();
    system.randomGame.SetSeed(1234);
    RandomGenerator expected;
    expected.SetSeed(1234);
    WeightedDrawList list;
    EXPECT_EQ(list.Draw(), -1) << "no entries";
    const int32_t weights[] = {5, 0, 10, 1};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Add(40 + i, weights[i]), i);
    }
    list.Entries()[3].limit = 1;
    int32_t drawnLast = 0;
    for (int round = 0; round < 30; ++round) {
        const bool lastOpen = drawnLast < 1;
        const uint32_t sum = 15 + (lastOpen ? 1 : 0);
        uint32_t r = expected.NextUInt() % sum;
        int32_t want = 0;
        for (int32_t i = 0; i < 4; ++i) {
            if (i == 3 && !lastOpen) {
                continue;
            }
            if (r < static_cast<uint32_t>(weights[i])) {
                want = i;
                break;
            }
            r -= static_cast<uint32_t>(weights[i]);
        }
        const int32_t got = list.Draw();
        ASSERT_EQ(got, want) << round;
        EXPECT_NE(got, 1) << "weight 0 is never drawn";
        EXPECT_EQ(list.LastDrawn(), got);
        drawnLast += got == 3 ? 1 : 0;
    }
    EXPECT_LE(list.Entries()[3].drawn, 1);
    list.Entries()[0].limit = 0;
    list.Entries()[2].limit = 0;
    list.Entries()[3].limit = 0;
    EXPECT_EQ(list.Draw(), -1) << "every weighted entry at its limit";
}

} // namespace
} // namespace Vantor::Velk
