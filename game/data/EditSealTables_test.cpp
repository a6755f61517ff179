#include "game/data/EditSealTables.h"

#include "game/data/EditMissionTables.h"
#include "game/data/MasterTableTestSupport.h"
#include "engine/core/LogTestSupport.h"
#include "game/data/OnlineTables.h"
#include "game/data/RewardTables.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;

std::string SealHolderRows(const std::string& root, const std::vector<int32_t>& ids) {
    std::vector<::Velk::Tools::XmlTableWriter::Columns> rows;
    for (int32_t id : ids) {
        rows.push_back({{"id", std::to_string(id)}, {"name_msg_id", "n" + std::to_string(id)}});
    }
    return MasterTableXml(root, rows);
}

class EditSealTablesTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        WriteMox7({
            {"creation/data/EditSealCharacterTable.xml",
             MasterTableXml("EditSealCharacterTable", {{{"id", "10001"}, {"chara_id", "A1"}, {"ch_string", "A1"}}})},
            {"creation/data/EditSealBackgroundTable.xml",
             SealHolderRows("EditSealBackgroundTable", {15001, 15003, 15005})},
            {"creation/data/EditSealFrameTable.xml", SealHolderRows("EditSealFrameTable", {16001})},
            {"creation/data/EditSealEffectTable.xml", SealHolderRows("EditSealEffectTable", {17001})},
            {"creation/data/EditSealFilterTable.xml", SealHolderRows("EditSealFilterTable", {18000})},
            {"creation/data/CardEditRewardTable.xml",
             MasterTableXml("CardEditRewardTable", {{{"id", "1"}, {"rarity", "2"}}, {{"id", "4"}, {"order", "3"}}})},
            {"creation/data/MissionEditRewardTable.xml",
             MasterTableXml("MissionEditRewardTable", {{{"id", "2"}, {"difficulty", "5"}}})},
            {"creation/data/EditMissionStageTable.xml",
             MasterTableXml("EditMissionStageTable", {{{"id", "3"}}, {{"id", "1"}}})},
            {"creation/data/EditMissionBgmTable.xml", MasterTableXml("EditMissionBgmTable", {{{"id", "7"}}})},
            {"creation/data/EditMissionPlayLotteryTable.xml",
             MasterTableXml("EditMissionPlayLotteryTable", {{{"difficulty", "9"}, {"lottery_table", "first"}},
                                                            {{"difficulty", "0"}, {"lottery_table", "second"}}})},
            {"online/data/OnlineBattleRankTable.xml",
             MasterTableXml("OnlineBattleRankTable", {{{"id", "1"}, {"battle_rank", "1"}, {"battle_exp", "0"}},
                                                      {{"id", "2"}, {"battle_rank", "2"}, {"battle_exp", "100"}},
                                                      {{"id", "3"}, {"battle_rank", "3"}, {"battle_exp", "250"}}})},
            {"online/data/OnlineHeroGradeTable.xml",
             MasterTableXml("OnlineHeroGradeTable",
                            {{{"id", "1"}, {"hero_grade", "1"}, {"hero_power", "0"}},
                             {{"id", "2"}, {"hero_grade", "2"}, {"hero_power", "100"}, {"reward_label", "g2"}},
                             {{"id", "3"}, {"hero_grade", "3"}, {"hero_power", "-1"}}})},
            {"online/data/OnlinePointTable.xml",
             MasterTableXml("OnlinePointTable", {{{"type_id", "1"}, {"point_id", "1"}, {"win", "30"}, {"lose", "10"}},
                                                 {{"type_id", "2"}, {"point_id", "2"}, {"win", "15"}, {"lose", "3"}},
                                                 {{"type_id", "3"}, {"point_id", "1"}, {"win", "25"}, {"lose", "8"}}})},
        });
    }
};

TEST_F(EditSealTablesTest, SealHolderCountsFindsAndFullWidthCharacterIds) {
    EXPECT_FALSE(EditSealTables::AreAllLoaded());
    EXPECT_EQ(EditSealTables::FindBackground(15001), nullptr); // no holder
    EditSealTables seals;
    EXPECT_EQ(EditSealTables::FindBackground(15001), nullptr); // not loaded
    seals.AcquireCharacter();
    seals.AcquireBackground();
    seals.AcquireFrame();
    seals.AcquireEffect();
    EXPECT_FALSE(EditSealTables::AreAllLoaded());
    seals.AcquireFilter();
    EXPECT_TRUE(EditSealTables::AreAllLoaded());
    seals.AcquireBackground(); // a loaded table only counts up
    EXPECT_EQ(LoadsOf("EditSealBackgroundTable.xml"), 1);
    EXPECT_EQ(seals.GetCount(1), 2);

    const EditSealCharacterRow* chara = EditSealTables::FindCharacter(10001);
    ASSERT_NE(chara, nullptr);
    EXPECT_EQ(chara->charaId, "\xEF\xBC\xA1\xEF\xBC\x91");
    EXPECT_EQ(chara->chString, "A1");
    EXPECT_FLOAT_EQ(chara->centerX, 0.0f);
    for (int32_t id : {15000, 15002, 15004, 15006}) {
        EXPECT_EQ(EditSealTables::FindBackground(id), nullptr) << id;
    }
    EXPECT_EQ(EditSealTables::FindBackground(15005)->nameMsgId, "n15005");
    EXPECT_EQ(EditSealTables::FindFrame(16001)->id, 16001); // a single-row table
    EXPECT_EQ(EditSealTables::FindFilter(18000)->id, 18000);

    seals.ReleaseAll();
    EXPECT_NE(EditSealTables::GetBackgroundTable(), nullptr);
    EXPECT_EQ(EditSealTables::GetFrameTable(), nullptr);
    EXPECT_FALSE(EditSealTables::AreAllLoaded());
    seals.ReleaseAll();
    EXPECT_EQ(EditSealTables::GetBackgroundTable(), nullptr);
    seals.AcquireBackground();
    EXPECT_EQ(LoadsOf("EditSealBackgroundTable.xml"), 2);
    EXPECT_EQ(seals.GetCount(1), 1);
}

TEST_F(EditSealTablesTest, RewardAndMissionHoldersReleaseByTheirRules) {
    RewardTables rewards;
    EditMissionTables missions;
    rewards.AcquireCardEdit();
    rewards.AcquireCardEdit();
    rewards.AcquireMissionEdit();
    missions.AcquireStage();
    missions.AcquireBgm();
    missions.AcquireUnlock();
    EXPECT_EQ(LoadsOf("CardEditRewardTable.xml"), 1);

    ASSERT_NE(RewardTables::FindCardEditReward(4), nullptr);
    EXPECT_EQ(RewardTables::FindCardEditReward(4)->order, 3);
    EXPECT_EQ(RewardTables::FindCardEditReward(1)->rarityOrDifficulty, 2);
    EXPECT_EQ(RewardTables::FindCardEditReward(4)->rewardLabel, "");
    for (int32_t id : {0, 2, 5}) {
        EXPECT_EQ(RewardTables::FindCardEditReward(id), nullptr) << id;
    }
    EXPECT_EQ(RewardTables::FindMissionEditReward(2)->rarityOrDifficulty, 5);
    EXPECT_EQ(RewardTables::FindMissionPlayReward(2), nullptr); // not held
    EXPECT_EQ(EditMissionTables::FindBgm(7)->id, 7);
    EXPECT_EQ(EditMissionTables::FindStage(3), nullptr); // ids not ascending: the search misses the row
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "table EditMissionStageTable: id 1 follows id 3"));

    rewards.ReleaseAll();
    EXPECT_NE(RewardTables::GetCardEditTable(), nullptr);
    EXPECT_EQ(RewardTables::GetMissionEditTable(), nullptr);
    rewards.ReleaseAll();
    EXPECT_EQ(RewardTables::GetCardEditTable(), nullptr);
    EXPECT_EQ(rewards.GetCount(1), 0);
    rewards.ReleaseAll();
    EXPECT_EQ(rewards.GetCount(1), 0);
    EXPECT_EQ(RewardTables::FindCardEditReward(4), nullptr);

    missions.ReleaseAll();
    EXPECT_EQ(EditMissionTables::GetStageTable(), nullptr);
    EXPECT_NE(EditMissionTables::GetUnlockTable(), nullptr); // left to its own user
    EXPECT_EQ(missions.GetCount(3), 1);
    missions.ReleaseUnlock();
    EXPECT_EQ(EditMissionTables::GetUnlockTable(), nullptr);

    EditMissionPlayLotteryTable lottery;
    ASSERT_TRUE(LoadDataTableFile(lottery, kEditMissionPlayLotteryTablePath));
    EXPECT_EQ(lottery.GetRowForDifficulty(1)->lotteryTable, "second"); // by position, not by column
    EXPECT_EQ(lottery.GetRowForDifficulty(0)->unused, 0);
    EXPECT_EQ(lottery.GetRowForDifficulty(2), nullptr);
    EXPECT_EQ(lottery.GetRowForDifficulty(-1), nullptr);
}

TEST_F(EditSealTablesTest, OnlineSlotsAndLookUps) {
    OnlineTables online;
    online.AcquireBattleRank();
    online.Release(OnlineTables::Slot::BattleRank);
    EXPECT_EQ(OnlineTables::GetBattleRankTable(), nullptr);
    online.AcquireBattleRank();
    EXPECT_EQ(LoadsOf("OnlineBattleRankTable.xml"), 2);
    online.AcquireHeroGrade();
    online.AcquireHeroGrade();
    online.Release(OnlineTables::Slot::HeroGrade);
    EXPECT_NE(OnlineTables::GetHeroGradeTable(), nullptr);
    EXPECT_EQ(LoadsOf("OnlineHeroGradeTable.xml"), 1);
    online.Release(OnlineTables::Slot::HeroGrade);
    EXPECT_EQ(OnlineTables::GetHeroGradeTable(), nullptr);
    EXPECT_EQ(online.GetCount(OnlineTables::Slot::HeroGrade), 0);
    online.AcquireHeroGrade();
    online.AcquirePoint();

    const OnlineBattleRankTable* ranks = OnlineTables::GetBattleRankTable();
    EXPECT_EQ(GetBattleRankExpSum(ranks, 3), 100);
    EXPECT_EQ(GetBattleRankExpSum(ranks, 1), 0);
    EXPECT_EQ(GetBattleRankExpSum(ranks, 9), 350); // no row of rank 8: all rows
    EXPECT_EQ(GetBattleRankExpDifference(ranks, 1, 40), 60);
    EXPECT_EQ(GetBattleRankExpDifference(ranks, 3, 40), 0);
    const OnlineHeroGradeTable* grades = OnlineTables::GetHeroGradeTable();
    EXPECT_EQ(GetHeroGradePowerDifference(grades, 1, 30), 70);
    EXPECT_EQ(GetHeroGradePowerDifference(grades, 2, 30), 0); // a value below 0 gives 0
    EXPECT_EQ(GetHeroGradePowerSum(grades, 3), 100);
    EXPECT_EQ(GetHeroGradeRewardLabel(grades, 2), "g2");

    struct Case {
        int32_t type;
        bool won;
        bool used;
        int32_t first;
        int32_t second;
    };
    const Case cases[] = {{1, true, true, 30, 0}, {1, false, true, 10, 0}, {2, true, true, 0, 15},
                          {3, false, true, 8, 0}, {4, true, true, 25, 0},  {6, true, true, 25, 0},
                          {5, true, false, 0, 0}, {7, true, false, 0, 0}};
    for (const Case& c : cases) {
        int32_t first = -7;
        int32_t second = -7;
        EXPECT_EQ(GetOnlinePoints(OnlineTables::GetPointTable(), c.type, c.won, first, second), c.used) << c.type;
        EXPECT_EQ(first, c.first) << c.type;
        EXPECT_EQ(second, c.second) << c.type;
    }
    EXPECT_EQ(GetBattleRankExpSum(nullptr, 3), 0);
}

} // namespace
} // namespace Vantor::Velk
