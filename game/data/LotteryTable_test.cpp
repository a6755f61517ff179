#include "game/data/LotteryTable.h"

#include "engine/core/RandomGenerator.h"
#include "game/data/AccessoryTables.h"
#include "game/data/BlankCardTables.h"
#include "game/data/EditSealTables.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/MasterTableTestSupport.h"
#include "engine/core/LogTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;

LotteryEntry LotteryPrize(int32_t id, int32_t ratio) {
    LotteryEntry entry;
    entry.category = 2;
    entry.id = id;
    entry.quantity = 1;
    entry.ratio = ratio;
    return entry;
}

LotteryEntry LotteryRef(const std::string& group, int32_t ratio) {
    LotteryEntry entry;
    entry.group = group;
    entry.ratio = ratio;
    return entry;
}

class LotteryTableTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        m_generator.SetSeed(1234);
        MasterDataRandom::SetGenerator(&m_generator);
    }
    void TearDown() override {
        MasterDataRandom::SetGenerator(nullptr);
        MasterTableTest::TearDown();
    }
    // The next number the registered generator gives, without taking it.
    uint32_t PeekNext() const {
        RandomGenerator copy = m_generator;
        return copy.NextUInt();
    }

    RandomGenerator m_generator;
};

TEST_F(LotteryTableTest, WeightedDrawsTakeOneNumberPerLevel) {
    LotteryTable table;
    // Ratios 0, 30, 70: the roll picks the first entry whose running sum is above it.
    const std::vector<LotteryEntry> weighted = {LotteryPrize(1, 0), LotteryPrize(2, 30), LotteryPrize(3, 70)};
    for (int i = 0; i < 20; ++i) {
        const uint32_t roll = PeekNext() % 100;
        RewardEntry out{-9, -9, -9};
        table.Draw(weighted, out);
        EXPECT_EQ(out.id, roll < 30 ? 2 : 3) << roll;
    }
    // All ratios 0 or no entries: out unchanged, no number drawn.
    const uint32_t seed = m_generator.GetSeed();
    RewardEntry out{-9, -9, -9};
    table.Draw({LotteryPrize(1, 0), LotteryPrize(2, 0)}, out);
    table.Draw({}, out);
    EXPECT_EQ(out, (RewardEntry{-9, -9, -9}));
    EXPECT_EQ(m_generator.GetSeed(), seed);
    // A single entry of ratio 5: always chosen, one number.
    RandomGenerator expected = m_generator;
    expected.NextUInt();
    table.DrawGroup({LotteryPrize(7, 5)}, out);
    EXPECT_EQ(out, (RewardEntry{2, 7, 1}));
    EXPECT_EQ(m_generator.GetSeed(), expected.GetSeed());
    // Without a generator the draw changes nothing.
    MasterDataRandom::SetGenerator(nullptr);
    out = RewardEntry{-9, -9, -9};
    table.Draw({LotteryPrize(7, 5)}, out);
    EXPECT_EQ(out, (RewardEntry{-9, -9, -9}));
}

TEST_F(LotteryTableTest, FileGroupsReferencesAndGeneratedGroups) {
    WriteMox7({{"common/data/LotteryTableStory.xml",
                MasterTableXml("LotteryTableStory",
                               {{{"category", "2"}, {"id", "1"}, {"ratio", "1"}},
                                {{"label", "A"}, {"group", "B"}, {"ratio", "1"}},
                                {{"label", "B"}, {"category", "2"}, {"id", "5"}, {"quantity", "3"}, {"ratio", "1"}},
                                {{"label", "dummy"}, {"category", "2"}, {"id", "2"}, {"ratio", "2"}},
                                {{"label", "boostitem_A"}, {"category", "2"}, {"id", "99"}, {"ratio", "1"}},
                                {{"label", "C"}, {"group", "boostitem_A"}, {"ratio", "1"}},
                                {{"group", "boostitem_A"}, {"ratio", "1"}},
                                {{"label", "D"}, {"category", "2"}, {"id", "8"}, {"ratio", "-4"}},
                                {{"category", "2"}, {"id", "9"}}})}});
    LotteryTable table;
    ASSERT_TRUE(LoadDataTableFile(table, kLotteryTableStoryPath));
    std::vector<LotteryEntry> entries = {LotteryPrize(1, 1)};
    table.GetGroup("dummy", entries);
    ASSERT_EQ(entries.size(), 2u); // a label that comes back appends to its group
    EXPECT_EQ(entries[1].id, 2);
    table.GetGroup("D", entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ratio, 0); // a negative ratio counts as 0
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "negative ratio -4 counts as 0"));
    EXPECT_EQ(entries[1].quantity, 0);

    // A -> B -> prize: one number per level.
    table.GetGroup("A", entries);
    RandomGenerator expected = m_generator;
    expected.NextUInt();
    expected.NextUInt();
    RewardEntry out;
    table.Draw(entries, out);
    EXPECT_EQ(out, (RewardEntry{2, 5, 3}));
    EXPECT_EQ(m_generator.GetSeed(), expected.GetSeed());

    // The generated group wins over the file label of the same name, and is built once.
    EXPECT_TRUE(table.HasGeneratedGroup("boostitem_A"));
    ASSERT_EQ(table.GeneratedGroups().at("boostitem_A").size(), 3u);
    table.GetGroup("C", entries);
    std::vector<RewardEntry> prizes = {RewardEntry{0, 0, 0}};
    table.ListPrizes(entries, prizes);
    ASSERT_EQ(prizes.size(), 7u); // appended, not emptied
    EXPECT_EQ(prizes[1], (RewardEntry{2, 200, 1}));
    EXPECT_EQ(prizes[3], (RewardEntry{2, 300, 1}));
    for (int i = 0; i < 10; ++i) {
        table.Draw(entries, out);
        EXPECT_NE(out.id, 99);
    }
    table.GetGroup("creation_N", entries);
    EXPECT_TRUE(entries.empty()); // generated only
    // ListPrizes skips ratio 0, also for references.
    prizes.clear();
    table.ListPrizes({LotteryPrize(1, 0), LotteryRef("B", 0), LotteryRef("B", 1), LotteryRef("missing", 1)}, prizes);
    EXPECT_EQ(prizes, (std::vector<RewardEntry>{RewardEntry{2, 5, 3}}));

    // Helpers.
    table.AddGeneratedEntry("extra", MakeLotteryEntry("", 3, 44));
    EXPECT_TRUE(table.HasGeneratedGroup("extra"));
    const LotteryEntry made = MakeLotteryEntry("g", 6, 10);
    EXPECT_EQ(made.quantity, 1);
    EXPECT_EQ(made.ratio, 1);
    std::vector<LotteryEntry> renamed = {LotteryRef("x", 1), LotteryRef("y", 1), LotteryRef("x", 2)};
    RenameLotteryGroupRefs(renamed, "x", "z");
    EXPECT_EQ(renamed[0].group, "z");
    EXPECT_EQ(renamed[1].group, "y");
    EXPECT_EQ(renamed[2].group, "z");
}

TEST_F(LotteryTableTest, ReferenceCyclesStopAfterTheDepthLimit) {
    WriteMox7({{"common/data/LotteryTableArcade.xml",
                MasterTableXml("LotteryTableArcade", {{{"label", "A"}, {"group", "B"}, {"ratio", "1"}},
                                                      {{"label", "B"}, {"group", "A"}, {"ratio", "1"}}})}});
    LotteryTable table;
    ASSERT_TRUE(LoadDataTableFile(table, kLotteryTableArcadePath));
    std::vector<LotteryEntry> entries;
    table.GetGroup("A", entries);
    RewardEntry out{-1, -1, -1};
    table.Draw(entries, out);
    EXPECT_EQ(out, (RewardEntry{-1, -1, -1}));
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "deeper than 32 levels; no prize"));
    std::vector<RewardEntry> prizes;
    table.ListPrizes(entries, prizes);
    EXPECT_TRUE(prizes.empty());
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "deeper than 32 levels; branch not listed"));
}

TEST_F(LotteryTableTest, BuiltInGroupsFromTheMasterTables) {
    WriteMox7({
        {"common/data/ItemDataTable.xml", MasterTableXml("ItemDataTable", {{{"id", "1"}, {"category", "0"}},
                                                                           {{"id", "200"}, {"category", "1"}},
                                                                           {{"id", "2"}, {"category", "0"}}})},
        {"creation/data/BlankCardPatternTable.xml",
         MasterTableXml("BlankCardPatternTable",
                        {{{"id", "1"}, {"rarity", "UR"}, {"battle_type", "1"}},
                         {{"id", "5"}, {"rarity", "UR"}, {"battle_type", "1"}},
                         {{"id", "6"}, {"rarity", "UR"}, {"battle_type", "0"}, {"is_random", "1"}},
                         {{"id", "7"}, {"rarity", "UR"}, {"battle_type", "0"}, {"is_random", "2"}},
                         {{"id", "8"}, {"rarity", "P"}, {"battle_type", "0"}},
                         {{"id", "99"}, {"rarity", "UR"}, {"battle_type", "0"}}})},
        {"creation/data/EditSealCharacterTable.xml",
         MasterTableXml("EditSealCharacterTable", {{{"id", "10001"}, {"rarity", "2"}, {"dlc_index", "0"}},
                                                   {{"id", "10002"}, {"rarity", "2"}, {"dlc_index", "2"}}})},
        {"creation/data/EditSealBackgroundTable.xml",
         MasterTableXml("EditSealBackgroundTable", {{{"id", "15001"}, {"rarity", "2"}, {"dlc_index", "-1"}}})},
        {"creation/data/EditSealFilterTable.xml",
         MasterTableXml("EditSealFilterTable", {{{"id", "18000"}, {"rarity", "2"}}})},
    });
    AccessoryTables accessories;
    const auto accessory = [](int32_t id, int32_t rarity, int32_t getPattern) {
        return "<Row id=\"" + std::to_string(id) + "\" rarity_id=\"" + std::to_string(rarity) + "\" get_pattern_id=\"" +
               std::to_string(getPattern) + "\"/>";
    };
    ASSERT_TRUE(accessories.LoadTableText(AccessoryKind::Ability, "<AccessoryAbilityTable>" + accessory(3, 2, 0) +
                                                                      accessory(4, 2, 1) + "</AccessoryAbilityTable>"));
    ASSERT_TRUE(accessories.LoadTableText(AccessoryKind::Special, "<AccessorySpecialTable>" + accessory(2001, 4, 0) +
                                                                      accessory(2002, 4, 1) +
                                                                      "</AccessorySpecialTable>"));
    ASSERT_TRUE(accessories.LoadTableText(AccessoryKind::Unit, "<AccessoryUnitTable>" + accessory(3001, 4, 0) +
                                                                   accessory(3002, 4, 0) + accessory(3003, 2, 0) +
                                                                   "</AccessoryUnitTable>"));
    ASSERT_TRUE(accessories.LoadTableText(
        AccessoryKind::Parameter, "<AccessoryParameterTable>" + accessory(4001, 2, 0) + "</AccessoryParameterTable>"));
    ASSERT_TRUE(accessories.LoadTableText(AccessoryKind::Waza,
                                          "<AccessoryWazaTable>" + accessory(5001, 2, 0) + "</AccessoryWazaTable>"));
    ASSERT_TRUE(accessories.LoadUnitSetText("<AccessoryUnitSetTable><Row id=\"70\" acc_id2=\"3001\"/>"
                                            "<Row id=\"71\" acc_id1=\"3001\"/><Row id=\"72\" acc_id1=\"3001\"/>"
                                            "<Row id=\"73\" acc_id1=\"3003\"/></AccessoryUnitSetTable>"));
    ItemShopTables items;
    items.Load();
    BlankCardTables blankCards;
    blankCards.Load();
    EditSealTables seals;
    seals.AcquireCharacter();
    seals.AcquireBackground();
    seals.AcquireFrame();
    seals.AcquireEffect();
    seals.AcquireFilter();

    LotteryTable table;
    const auto group = [&table](const std::string& name) {
        table.BuildGeneratedGroup(name);
        std::vector<std::pair<int32_t, int32_t>> out;
        if (table.HasGeneratedGroup(name)) {
            for (const LotteryEntry& entry : table.GeneratedGroups().at(name)) {
                EXPECT_EQ(entry.quantity, 1);
                EXPECT_EQ(entry.ratio, 1);
                out.emplace_back(entry.category, entry.id);
            }
        }
        return out;
    };
    using Ids = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* name;
        Ids expected;
    };
    const Case cases[] = {
        {"accessory_SR", {{1, 3}, {8, 73}, {1, 4001}, {1, 5001}}},
        {"Accessory_GroupG", {{1, 3}, {8, 73}, {1, 4001}, {1, 5001}}},
        {"Accessory_Ability_G", {{1, 3}}},
        {"Accessory_Special_T", {{1, 2001}, {8, 71}}},
        {"Accessory_Param_G", {{1, 4001}}},
        {"Accessory_Finish_G", {{1, 5001}}},
        {"all_gasha_ticket", {{2, 1}, {2, 2}}},
        {"boostitem_ALL", {{2, 200}}},
        {"BlankCard_All_RankUR", {{6, 5}, {6, 7}}},
        {"BlankCard_Hero_RankUR", {{6, 5}}},
        {"BlankCard_Elite_RankUR", {{6, 7}}},
        {"BlankCard_All_RankSR", {}},
        {"creation_G", {{3, 10001}, {3, 15001}, {3, 18000}}},
        {"creation_G_char", {{3, 10001}}},
        {"creation_nochara_N", {}},
        {"accessory_sr", {}}, // names are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(group(c.name), c.expected) << c.name;
    }
    EXPECT_FALSE(table.HasGeneratedGroup("accessory_sr"));
    const Ids boostH = group("boostitem_H");
    ASSERT_EQ(boostH.size(), 15u);
    EXPECT_EQ(boostH[7].second, 700);
    EXPECT_EQ(boostH[14].second, 602);
    EXPECT_EQ(group("creation_G").size(), 3u); // a second reference adds nothing
}

TEST_F(LotteryTableTest, GroupsOfUnloadedSourcesAreEmpty) {
    LotteryTable table;
    for (const char* name : {"accessory_C", "boostitem_ALL", "BlankCard_All_RankC", "creation_N"}) {
        table.BuildGeneratedGroup(name);
        ASSERT_TRUE(table.HasGeneratedGroup(name)) << name;
        EXPECT_TRUE(table.GeneratedGroups().at(name).empty()) << name;
    }
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "lottery group creation_N: the seal tables are not loaded"));
    table.BuildGeneratedGroup("boostitem_B");
    EXPECT_EQ(table.GeneratedGroups().at("boostitem_B").size(), 4u); // fixed lists need no table
}

} // namespace
} // namespace Vantor::Velk
