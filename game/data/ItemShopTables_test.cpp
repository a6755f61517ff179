#include "game/data/ItemShopTables.h"

#include "game/data/EditMissionTables.h"
#include "game/data/HeroTownTables.h"
#include "game/data/HeroTownViewMemory.h"
#include "game/data/LotteryTable.h"
#include "game/data/MasterTableTestSupport.h"
#include "engine/core/LogTestSupport.h"
#include "game/data/OnlineTables.h"
#include "game/data/RewardTables.h"
#include "game/data/SaveStoryData.h"
#include "game/data/TipsTables.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;

class ItemShopTablesTest : public TestSupport::MasterTableTest {};

TEST_F(ItemShopTablesTest, TablesLoadFromTheArchiveWithTheirColumnDefaults) {
    WriteMox7({
        {"common/data/ItemDataTable.xml", MasterTableXml("ItemDataTable", {{{"id", "7"}, {"param", "2.5"}}})},
        {"herotown/data/HeroTownNPCTable.xml",
         MasterTableXml("HeroTownNPCTable", {{{"id", "3"}, {"talk_tbl_7", "last"}}})},
        {"herotown/data/HeroTownWalkingRouteTable.xml",
         MasterTableXml("HeroTownWalkingRouteTable", {{{"id", "4"}, {"pos10_node", "end"}, {"pos10_frame", "9"}}})},
        {"herotown/data/HeroTownShopTable.xml", MasterTableXml("HeroTownShopTable", {{{"id", "5"}}})},
        {"herotown/data/HeroTownOtherShop.xml", MasterTableXml("HeroTownShopTable", {{{"id", "5"}}})},
        {"common/data/RewardTableStory.xml", MasterTableXml("RewardTableStory", {{{"id", "9"}}})},
        {"herolabo/data/MinigameCILotTable.xml",
         MasterTableXml("MinigameCILotTable", {{{"id", "1"}, {"rate_win1", "0.5"}}})},
        {"creation/data/EditMissionStageTable.xml", MasterTableXml("EditMissionStageTable", {{{"id", "2"}}})},
        {"online/data/OnlineBattleRankTable.xml", MasterTableXml("OnlineBattleRankTable", {{{"id", "1"}}})},
        {"common/data/NPCTipsDataTable.xml",
         MasterTableXml("NPCTipsDataTable", {{{"id", "1"}, {"title_msg_id", "tips_subtitle135"}},
                                             {{"id", "2"}, {"title_msg_id", "tips_subtitle1"}}})},
    });

    struct Case {
        const char* path;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"resource/mox7/common/data/ItemDataTable.xml",
         [] {
             ItemDataTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kItemDataTablePath));
             ASSERT_EQ(table.Rows().size(), 1u);
             const ItemDataRow& row = *table.Rows()[0];
             EXPECT_EQ(row.id, 7);
             EXPECT_FLOAT_EQ(row.param, 2.5f);
             EXPECT_EQ(row.ownMax, -1);
             EXPECT_EQ(row.limitChangePexa, -1);
             EXPECT_EQ(row.descTextId, "");
         }},
        {"HeroTownNPCTable",
         [] {
             HeroTownNPCTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kHeroTownNpcTablePath));
             ASSERT_EQ(table.Rows().size(), 1u);
             EXPECT_EQ(table.Rows()[0]->walkRouteId, -1);
             EXPECT_EQ(table.Rows()[0]->talkTbl[6], "last");
             EXPECT_EQ(table.Rows()[0]->talkTbl[0], "");
         }},
        {"HeroTownWalkingRouteTable",
         [] {
             HeroTownWalkingRouteTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kHeroTownWalkingRouteTablePath));
             EXPECT_EQ(table.Rows()[0]->points[9].node, "end");
             EXPECT_EQ(table.Rows()[0]->points[9].frame, 9);
             EXPECT_EQ(table.Rows()[0]->points[0].frame, -1);
         }},
        {"product table: root carries the file's own name",
         [] {
             HeroTownShopTable table;
             EXPECT_TRUE(LoadDataTableFile(table, "resource/mox7/herotown/data/HeroTownShopTable.xml"));
             EXPECT_EQ(table.Rows().size(), 1u);
             EXPECT_EQ(table.Rows()[0]->salePrice, -1);
             HeroTownShopTable other;
             EXPECT_FALSE(LoadDataTableFile(other, "resource/mox7/herotown/data/HeroTownOtherShop.xml"));
             EXPECT_TRUE(other.Rows().empty());
         }},
        {"RewardTableStory: quantity missing reads 0, category -1",
         [] {
             RewardTableCreation table;
             ASSERT_TRUE(LoadDataTableFile(table, kRewardTableStoryPath));
             std::vector<RewardEntry> rewards = {RewardEntry{1, 1, 1}};
             table.GetRewards("dummy", rewards);
             ASSERT_EQ(rewards.size(), 1u);
             EXPECT_EQ(rewards[0], (RewardEntry{-1, 9, 0}));
             table.GetRewards("dummy", rewards);
             EXPECT_EQ(rewards.size(), 1u);
             table.GetRewards("absent", rewards);
             EXPECT_TRUE(rewards.empty());
         }},
        {"MinigameCILotTable: rate_win2 missing reads 0.0",
         [] {
             MinigameCILotTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kMinigameCILotTablePath));
             EXPECT_FLOAT_EQ(table.Rows()[0]->rateWin1, 0.5f);
             EXPECT_FLOAT_EQ(table.Rows()[0]->rateWin2, 0.0f);
             EXPECT_EQ(table.Rows()[0]->difficulty, -1);
         }},
        {"EditMissionStageTable",
         [] {
             EditMissionStageTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kEditMissionStageTablePath));
             EXPECT_EQ(table.Rows()[0]->order, -1);
             EXPECT_EQ(table.Rows()[0]->nameMsgId, "");
         }},
        {"OnlineBattleRankTable",
         [] {
             OnlineBattleRankTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kOnlineBattleRankTablePath));
             EXPECT_EQ(table.Rows()[0]->battleExp, -1);
         }},
        {"NPCTipsDataTable drops tips_subtitle135",
         [] {
             NPCTipsDataTable table;
             ASSERT_TRUE(LoadDataTableFile(table, kNpcTipsDataTablePath));
             ASSERT_EQ(table.Rows().size(), 1u);
             EXPECT_EQ(table.Rows()[0]->id, 2);
             EXPECT_EQ(table.Rows()[0]->enableCleared, 0);
         }},
        {"missing file: empty",
         [] {
             LoadingTipsDataTable table;
             EXPECT_FALSE(LoadDataTableFile(table, kLoadingTipsDataTablePath));
             EXPECT_TRUE(table.Rows().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.check();
    }
}

TEST_F(ItemShopTablesTest, GroupedTablesStartAtTheirFirstGroupAndAppendToReturningLabels) {
    WriteMox7({
        {"herotown/data/HeroTownShopSaleData.xml",
         MasterTableXml("HeroTownShopSaleData", {{{"lot_category", "1"}},
                                                 {{"label", "a"}, {"lot_category", "2"}},
                                                 {{"lot_category", "3"}},
                                                 {{"label", "b"}, {"lot_category", "4"}},
                                                 {{"label", "a"}, {"lot_category", "5"}, {"rarity_6_rate", "6"}}})},
        {"online/data/OnlineLimitedCardListTable.xml",
         MasterTableXml("OnlineLimitedCardListTable",
                        {{{"card_id", "11"}}, {{"label", "x"}, {"card_id", "12"}}, {{"card_id", "13"}}})},
        {"common/data/TalkTableTips.xml", MasterTableXml("TalkTableTips", {{{"message_id", "m1"}},
                                                                           {{"label", "t"}, {"message_id", "m2"}},
                                                                           {{"label", "u"}, {"message_id", "m3"}},
                                                                           {{"label", "t"}, {"message_id", "m4"}}})},
    });
    HeroTownShopSaleData sale;
    ASSERT_TRUE(LoadDataTableFile(sale, kHeroTownShopSaleDataPath));
    ASSERT_NE(sale.FindGroup("dummy"), nullptr);
    EXPECT_EQ(sale.FindGroup("dummy")->size(), 1u);
    const std::vector<HeroTownShopSaleRow>* a = sale.FindGroup("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size(), 3u);
    EXPECT_EQ((*a)[0].label, "a");
    EXPECT_EQ((*a)[1].label, ""); // a continuing row keeps its own empty label
    EXPECT_EQ((*a)[1].lotCategory, 3);
    EXPECT_EQ((*a)[2].lotCategory, 5);
    EXPECT_EQ((*a)[2].rarityRate[5], 6);
    EXPECT_EQ((*a)[2].rarityRate[0], -1);

    OnlineLimitedCardListTable cards;
    ASSERT_TRUE(LoadDataTableFile(cards, kOnlineLimitedCardListTablePath));
    std::vector<int32_t> list = {99};
    cards.GetCards("", list);
    EXPECT_EQ(list, (std::vector<int32_t>{11}));
    cards.GetCards("x", list);
    EXPECT_EQ(list, (std::vector<int32_t>{12, 13}));
    cards.GetCards("dummy", list);
    EXPECT_TRUE(list.empty());

    TalkTable talk;
    ASSERT_TRUE(LoadDataTableFile(talk, kTalkTableTipsPath));
    std::vector<const TalkRow*> rows;
    talk.GetRows("dummy", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->messageId, "m1");
    talk.GetRows("t", rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->messageId, "m4");
    talk.GetRows("none", rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(ItemShopTablesTest, ItemLookUpsGradesAndCaptions) {
    WriteMox7({
        {"common/data/ItemDataTable.xml",
         MasterTableXml("ItemDataTable",
                        {{{"id", "202"}, {"category", "1"}, {"sub_category", "2"}, {"name_text_id", "N202"}},
                         {{"id", "300"}, {"category", "1"}, {"sub_category", "3"}, {"desc_text_id", "D300"}},
                         {{"id", "200"}, {"category", "1"}, {"sub_category", "2"}},
                         {{"id", "201"}, {"category", "1"}, {"sub_category", "2"}},
                         {{"id", "201"}, {"category", "9"}}})},
        {"common/data/LotteryGroupInfoTable.xml",
         MasterTableXml("LotteryGroupInfoTable",
                        {{{"group", "g"}, {"text_id", "first"}}, {{"group", "g"}, {"text_id", "second"}}})},
        {"herotown/data/HeroTownItemShopBtlAppData.xml",
         MasterTableXml("HeroTownItemShopBtlAppData", {{{"id", "4"}, {"bonus_2", "8"}}})},
    });
    EXPECT_EQ(ItemShopTables::FindItem(200), nullptr); // no holder
    ItemShopTables tables;
    tables.Load();
    const ItemDataTable* loaded = tables.GetItemTable();
    tables.Load(); // present tables stay
    EXPECT_EQ(tables.GetItemTable(), loaded);
    EXPECT_EQ(LoadsOf("ItemDataTable.xml"), 1);
    ASSERT_NE(tables.GetShopSaleData(), nullptr); // missing file: an empty table
    EXPECT_TRUE(tables.GetShopSaleData()->Groups().empty());

    const int32_t ids[] = {202, 200, 201};
    for (int32_t grade = 0; grade < 3; ++grade) {
        EXPECT_EQ(ItemShopTables::GetItemGrade(ItemShopTables::FindItem(ids[grade])), grade) << ids[grade];
    }
    EXPECT_EQ(ItemShopTables::FindItem(201)->category, 1); // the earlier of two rows
    EXPECT_EQ(ItemShopTables::GetItemGrade(nullptr), 0);
    ItemDataRow outside;
    outside.id = 999;
    outside.category = 1;
    outside.subCategory = 2;
    EXPECT_EQ(ItemShopTables::GetItemGrade(&outside), 3);

    std::string text = "x";
    ItemShopTables::GetItemName(nullptr, text);
    EXPECT_EQ(text, "none");
    ItemShopTables::GetItemName(ItemShopTables::FindItem(200), text);
    EXPECT_EQ(text, "none");
    ItemShopTables::GetItemDescription(ItemShopTables::FindItem(202), text);
    EXPECT_EQ(text, "none");
    ItemShopTables::GetItemName(ItemShopTables::FindItem(202), text);
    EXPECT_EQ(text, "N202"); // an unknown label returns the label itself
    ItemShopTables::GetItemDescription(ItemShopTables::FindItem(300), text);
    EXPECT_EQ(text, "D300");

    ItemShopTables::GetLotteryGroupText("g", text);
    EXPECT_EQ(text, "first");
    ItemShopTables::GetLotteryGroupText("h", text);
    EXPECT_EQ(text, "");
    ASSERT_NE(ItemShopTables::FindBattleAppItem(4), nullptr);
    EXPECT_EQ(ItemShopTables::FindBattleAppItem(4)->bonus2, 8);
    EXPECT_EQ(ItemShopTables::FindBattleAppItem(5), nullptr);
}

TEST(HeroTownTablesTest, ProductPathsRefuseNamesThatLeaveTheFolder) {
    std::string path = "unchanged";
    EXPECT_TRUE(MakeHeroTownProductPath("HeroTownItemShopTable", path));
    EXPECT_EQ(path, "resource/mox7/herotown/data/HeroTownItemShopTable.xml");
    for (const char* bad : {"", "../secret", "sub/table", "sub\\table", "C:table", "/abs", "a..b"}) {
        path = "unchanged";
        EXPECT_FALSE(MakeHeroTownProductPath(bad, path)) << bad;
        EXPECT_EQ(path, "unchanged") << bad;
    }
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "product file name \"../secret\" refused"));
}

TEST(HeroTownTablesTest, SaveFlagsAndViewMemory) {
    EXPECT_TRUE(IsSaveFlagSet(0));
    EXPECT_TRUE(IsSaveFlagSet(-5));
    EXPECT_FALSE(IsSaveFlagSet(70)); // no story save block
    {
        SaveStoryData story;
        story.Image().Set<uint64_t>(23664, uint64_t{1} << 6);
        EXPECT_TRUE(IsSaveFlagSet(70));
        EXPECT_TRUE(IsSaveFlagSet(6));
        EXPECT_FALSE(IsSaveFlagSet(7));
        EXPECT_TRUE(IsSaveFlagSet(0));
    }

    EXPECT_EQ(HeroTownViewMemory::GetInstance(), nullptr);
    {
        HeroTownViewMemory memory;
        EXPECT_EQ(HeroTownViewMemory::GetInstance(), &memory);
        for (int32_t map = 0; map < HeroTownViewMemory::kMapCount; ++map) {
            EXPECT_TRUE(memory.IsPositionUnset(map));
            for (uint8_t byte : memory.secondValues[static_cast<size_t>(map)]) {
                EXPECT_EQ(byte, 0);
            }
        }
        EXPECT_EQ(memory.marker, -1);
        memory.positions[1][2] = 3.0f;
        EXPECT_FALSE(memory.IsPositionUnset(1));
    }
    EXPECT_EQ(HeroTownViewMemory::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
