#include "game/data/CreationRewards.h"

#include "game/data/MasterTableTestSupport.h"
#include "game/data/BlankCardTables.h"
#include "game/data/RewardTables.h"
#include "game/data/SaveCreationReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;
using Rows = std::vector<::Velk::Tools::XmlTableWriter::Columns>;

::Velk::Tools::XmlTableWriter::Columns CreationRewardRowXml(int32_t id, int32_t typeId, const char* fifth,
                                                            int32_t select, int32_t condition,
                                                            const std::string& label = "") {
    return {{"id", std::to_string(id)},     {"type_id", std::to_string(typeId)},
            {fifth, std::to_string(select)}, {"condition", std::to_string(condition)},
            {"reward_label", label}};
}

// The three reward tables and the reward groups in a test archive, with the creation reward block.
class CreationRewardsTest : public TestSupport::MasterTableTest {
protected:
    void Write(const Rows& cardEdit, const Rows& missionEdit, const Rows& missionPlay) {
        WriteMox7({
            {"creation/data/CardEditRewardTable.xml", MasterTableXml("CardEditRewardTable", cardEdit)},
            {"creation/data/MissionEditRewardTable.xml", MasterTableXml("MissionEditRewardTable", missionEdit)},
            {"creation/data/MissionPlayRewardTable.xml", MasterTableXml("MissionPlayRewardTable", missionPlay)},
            {"common/data/RewardTableCreation.xml",
             MasterTableXml("RewardTableCreation", {{{"label", "gift"}, {"category", "0"}, {"id", "0"}, {"quantity", "500"}},
                                                    {{"category", "6"}, {"id", "12"}, {"quantity", "1"}},
                                                    {{"label", "card"}, {"category", "6"}, {"id", "12"}, {"quantity", "2"}},
                                                    {{"label", "lost"}, {"category", "6"}, {"id", "13"}, {"quantity", "1"}}})},
            {"creation/data/BlankCardPatternTable.xml",
             MasterTableXml("BlankCardPatternTable", {{{"id", "12"}, {"rarity", "SR"}, {"battle_type", "1"}, {"param", "40"}}})},
        });
    }
    int32_t State(int32_t kind, int32_t id, int64_t* current = nullptr, int32_t* goal = nullptr) {
        int64_t c = 0;
        int32_t g = 0;
        const int32_t state = RewardTables::GetRewardState(kind, id, &c, &g);
        if (current != nullptr) {
            *current = c;
        }
        if (goal != nullptr) {
            *goal = g;
        }
        return state;
    }

    RewardTables m_tables;
    SaveCreationReward m_block;
};

TEST_F(CreationRewardsTest, CountersFollowTheirRarityGroupAndDifficulty) {
    struct Case {
        const char* rarity;
        int32_t group;
    };
    const Case cases[] = {{"C", 0}, {"R", 1}, {"P", 1}, {"CP", 1}, {"CP2", 1}, {"SR", 2}, {"UR", 3}, {"SEC", 3},
                          {"GC", 0}, {"", 0}};
    for (const Case& c : cases) {
        const int32_t before = m_block.GetCardEditCounter(c.group);
        CountEditedCard(c.rarity);
        EXPECT_EQ(m_block.GetCardEditCounter(c.group), before + 1) << c.rarity;
    }
    for (int32_t difficulty : {-1, 0, 1, 5, 6}) {
        const int32_t index = difficulty >= 1 && difficulty <= 5 ? difficulty : 0;
        const int32_t edited = m_block.GetMissionEditCounter(index);
        const int32_t played = m_block.GetMissionPlayCounter(index);
        CountEditedMission(difficulty);
        CountPlayedMission(difficulty);
        EXPECT_EQ(m_block.GetMissionEditCounter(index), edited + 1) << difficulty;
        EXPECT_EQ(m_block.GetMissionPlayCounter(index), played + 1) << difficulty;
    }
    EXPECT_EQ(m_block.Image().Get<int16_t>(SaveCreationReward::kCardEditCounters + 2), 4) << "group 1 at byte 26";
    m_block.SetCardEditCounter(2, 0xFFFF);
    CountEditedCard("SR");
    EXPECT_EQ(m_block.Image().Get<uint16_t>(SaveCreationReward::kCardEditCounters + 4), 0xFFFF) << "stops at 65535";
}

TEST_F(CreationRewardsTest, StatesOfCardEditAndMissionEditRows) {
    Write({CreationRewardRowXml(1, 0, "rarity", 0, 6), CreationRewardRowXml(2, 0, "rarity", 4, 2),
           CreationRewardRowXml(3, 0, "rarity", 9, 0)},
          {CreationRewardRowXml(10, 0, "difficulty", 0, 3), CreationRewardRowXml(11, 0, "difficulty", 6, 1)}, {});
    m_block.SetCardEditCounter(0, 2);
    m_block.SetCardEditCounter(2, 1);
    m_block.SetCardEditCounter(3, 2);
    m_block.SetMissionEditCounter(5, 1);
    int64_t current = 0;
    int32_t goal = 0;
    EXPECT_EQ(State(0, 1, &current, &goal), kRewardInProgress);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(goal, 6);
    m_block.SetCardEditCounter(1, 1);
    EXPECT_EQ(State(0, 1, &current), kRewardAchieved);
    EXPECT_EQ(current, 6);
    EXPECT_EQ(State(0, 2), kRewardAchieved) << "rarity 4 reads group 3";
    EXPECT_EQ(State(0, 3), kRewardInProgress) << "an unknown rarity is never reached";
    EXPECT_EQ(State(1, 10), kRewardInProgress);
    EXPECT_EQ(State(1, 11), kRewardAchieved) << "difficulty 6 reads counter 5";

    MarkRewardClaimed(0, 2);
    EXPECT_EQ(m_block.GetClaimedBits(0), 0x2u) << "bit of row index 1";
    EXPECT_EQ(State(0, 2), kRewardClaimed);
    EXPECT_EQ(CountAchievedRewards(), 2);
    int32_t done = 0;
    int32_t total = 0;
    CountRewardProgress(&done, &total);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(m_tables.GetCount(1), 0) << "the tables are released after every operation";

    // A negative counter or sum counts as reached.
    m_block.SetCardEditCounter(0, -3);
    EXPECT_EQ(State(0, 1, &current), kRewardAchieved);
    EXPECT_EQ(current, INT32_MAX);
}

TEST_F(CreationRewardsTest, UnknownIdsAndRowsPastTheirWordStayOut) {
    Rows cardEdit;
    for (int32_t i = 0; i < 34; ++i) {
        cardEdit.push_back(CreationRewardRowXml(100 + i, 0, "rarity", 0, 0));
    }
    Write(cardEdit, {}, {});
    int64_t current = 7;
    int32_t goal = 7;
    EXPECT_EQ(State(0, 999, &current, &goal), kRewardInProgress);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(goal, 0);
    MarkRewardClaimed(0, 999);
    EXPECT_EQ(m_block.GetClaimedBits(0), 0u);
    EXPECT_EQ(State(5, 100), kRewardInProgress) << "an unknown kind holds no row";

    EXPECT_EQ(State(0, 131), kRewardAchieved) << "row 31 has the last bit";
    MarkRewardClaimed(0, 131);
    EXPECT_EQ(State(0, 131), kRewardClaimed);
    EXPECT_EQ(State(0, 132), kRewardLocked) << "row 32 has no bit";
    MarkRewardClaimed(0, 132);
    EXPECT_EQ(m_block.GetClaimedBits(0), 0x80000000u);
    EXPECT_FALSE(IsRewardClaimed(0, 132));
}

TEST_F(CreationRewardsTest, RepeatableMissionPlayRewardsWaitForTheOthers) {
    Write({}, {},
          {CreationRewardRowXml(1, 1, "difficulty", 0, 2), CreationRewardRowXml(2, 2, "difficulty", 0, 1),
           CreationRewardRowXml(3, 7, "difficulty", 0, 10), CreationRewardRowXml(4, 8, "difficulty", 0, 5),
           CreationRewardRowXml(5, 5, "difficulty", 0, 30)});
    m_block.SetTotal(0, 30);
    m_block.SetBaseline(0, 20);
    EXPECT_EQ(State(2, 3), kRewardLocked) << "mission-play rows of other types are in progress";
    EXPECT_TRUE(IsRewardLocked(2, 3));
    EXPECT_FALSE(IsRewardLocked(2, 1));
    m_block.SetMissionPlayCounter(2, 2);
    m_block.SetExtraCounter(0, 1);
    int64_t current = 0;
    int32_t goal = 0;
    EXPECT_EQ(State(2, 3, &current, &goal), kRewardAchieved) << "T1 30 >= B1 20 + 10";
    EXPECT_EQ(current, 10);
    EXPECT_EQ(goal, 10);
    m_block.SetBaseline(0, 30);
    EXPECT_EQ(State(2, 3), kRewardClaimed) << "B1 = T1 and not 0";
    EXPECT_EQ(State(2, 4), kRewardInProgress) << "T2 0 below B2 0 + 5";
    m_block.SetTotal(1, 5);
    EXPECT_EQ(State(2, 4), kRewardAchieved);
    MarkRewardClaimed(2, 1);
    EXPECT_EQ(m_block.GetClaimedBits(2), 0x1u);
    EXPECT_EQ(State(2, 1), kRewardClaimed);
}

TEST_F(CreationRewardsTest, RewardItemsComeFromTheRowsLabel) {
    Write({CreationRewardRowXml(1, 0, "rarity", 0, 0, "gift"), CreationRewardRowXml(2, 0, "rarity", 0, 0)}, {}, {});
    std::vector<RewardEntry> items{RewardEntry{9, 9, 9}};
    GetRewardItems(0, 1, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (RewardEntry{0, 0, 500}));
    EXPECT_EQ(items[1], (RewardEntry{6, 12, 1}));
    GetRewardItemsFresh(0, 2, items);
    EXPECT_TRUE(items.empty()) << "an empty label";
    GetRewardItemsFresh(4, 1, items);
    EXPECT_TRUE(items.empty());
}

TEST_F(CreationRewardsTest, RewardTextsOfTheFirstReward) {
    Write({CreationRewardRowXml(1, 0, "rarity", 0, 0, "card"), CreationRewardRowXml(2, 0, "rarity", 0, 0, "lost"),
           CreationRewardRowXml(3, 0, "rarity", 0, 0)},
          {}, {});
    BlankCardTables blankCards;
    blankCards.Load();
    std::string name = "old";
    std::string amount = "old";
    GetRewardText(name, amount, 0, 1);
    std::string expected;
    ASSERT_NE(BlankCardTables::FindPattern(12), nullptr);
    BlankCardPatternTable::GetAbilityText(*BlankCardTables::FindPattern(12), expected);
    EXPECT_EQ(name, expected);
    EXPECT_EQ(amount, " \u00D72");
    GetRewardText(name, amount, 0, 2);
    EXPECT_EQ(name, "") << "a missing pattern gives no name";
    EXPECT_EQ(amount, " \u00D71");
    for (int32_t id : {3, 99}) {
        GetRewardText(name, amount, 0, id);
        EXPECT_EQ(name, "") << id;
        EXPECT_EQ(amount, "") << id;
    }
}

TEST(CreationRewardsNoBlock, CountersAndStatesWithoutTheSaveBlock) {
    CountEditedCard("C");
    CountPlayedMission(2);
    RewardTables tables;
    int64_t current = 3;
    int32_t goal = 3;
    EXPECT_EQ(RewardTables::GetRewardState(0, 1, &current, &goal), kRewardInProgress);
    EXPECT_FALSE(IsRewardClaimed(0, 1));
}

} // namespace
} // namespace Vantor::Velk
