#include "game/data/PlayDataFront.h"

#include "engine/core/RandomGenerator.h"
#include "game/data/AccessoryTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/CreationData.h"
#include "game/data/HeroTownTables.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"
#include "game/menu/cardedit/BlankCard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Vantor::Velk {
namespace {

TEST(PlayDataFrontTest, MinutesAndTextAroundTheHourLimit) {
    struct Case {
        uint64_t counter;
        uint32_t minutes;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "0:00"},
        {3599, 0, "0:00"},
        {3600, 1, "0:01"},
        {216000 + 59 * 3600, 59, "1:59"},
        {215999999, 59, "999:59"},
        {216000000, 60, "999:60"}, // the minutes go on beyond 999 hours
        {PlayDataFront::kPlayTimeLimit, 99, "999:99"},
    };
    PlayDataFront front;
    for (const Case& c : cases) {
        EXPECT_EQ(PlayTimeMinutes(c.counter), c.minutes) << c.counter;
        front.SetPlayTime(0, c.counter);
        std::string text;
        front.FormatPlayTime(&text);
        EXPECT_EQ(text, c.text) << c.counter;
    }
}

TEST(PlayDataFrontTest, CountsTheCurrentSlotAndStopsAtTheLimit) {
    PlayDataFront front;
    EXPECT_EQ(PlayDataFront::GetInstance(), &front);
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 0); // no play-data block
    front.CountFrame();
    EXPECT_EQ(front.GetPlayTime(0), 1u);

    // The current slot and the slot count are the play-data image's bytes 1040 and 1041.
    SavePlayData play;
    play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 3);
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 2);
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 2);
    front.SetPlayTime(2, PlayDataFront::kPlayTimeLimit - 1);
    front.CountFrame();
    front.CountFrame();
    EXPECT_EQ(front.GetPlayTime(2), PlayDataFront::kPlayTimeLimit);
    EXPECT_EQ(front.GetPlayTime(0), 1u);

    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 3); // not below the slot count: slot 0
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 0);
    play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 9);
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 7); // below the count but no such counter: slot 0
    EXPECT_EQ(PlayDataFront::CurrentSlot(), 0);
    EXPECT_EQ(front.GetPlayTime(4), 0u);
    front.SetPlayTime(-1, 5);
    EXPECT_EQ(front.GetPlayTime(-1), 0u);
}

TEST(PlayDataFrontActiveItems, ExpiringRemovesItemsThatReachOrWereAtZero) {
    PlayDataFront play;
    play.activeBattleItems[10] = {1, 1, 1, 0.0f, ""};
    play.activeBattleItems[11] = {2, 1, 0, 0.0f, ""};
    play.activeBattleItems[12] = {3, 1, 2, 0.0f, ""};
    play.ExpireActiveBattleItems();
    ASSERT_EQ(play.activeBattleItems.size(), 1u);
    EXPECT_EQ(play.activeBattleItems.at(12).remainingBattles, 1);
    play.ExpireActiveBattleItems();
    EXPECT_TRUE(play.activeBattleItems.empty());
}

// A database whose valid records are the ids 400..599 at index id - 400, and id 900 at index 10,240.
class PlayDataFrontTestDatabase : public CardDatabase {
public:
    int32_t FindIndexById(int32_t id) const override {
        if (id == 900) {
            return 10240;
        }
        return id >= 400 && id < 600 ? id - 400 : -1;
    }
    const CardRecord* GetCard(int32_t index) const override {
        m_card = CardRecord{index + 400, "", "C"};
        return index >= 0 && index < 200 ? &m_card : nullptr;
    }

private:
    mutable CardRecord m_card;
};

// The live holders a play-data front edits: the play-data and arcade blocks, the possessions and the
// creation data.
class PlayDataFrontHoldersTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPossessions::SetInstance(&m_possessions); }
    void TearDown() override {
        PlayerPossessions::SetInstance(nullptr);
        CardDatabase::SetInstance(nullptr);
    }
    PlayerPossessions m_possessions;
    CreationData m_creation;
    SavePlayData m_play;
    SaveArcadeData m_arcade;
};

TEST_F(PlayDataFrontHoldersTest, ResetEmptiesTheStateItHolds) {
    m_possessions.items[3] = 7;
    m_creation.SetPartCount(15002, 1, 1);
    m_creation.blankCards.push_back(BlankCard{});
    m_creation.pointPool = 40;
    m_creation.capacity = 5;
    m_play.SetCardOrder(12, 3);
    m_play.SetItem(5, 2, 4, 0);
    PlayDataFront front; // the constructor resets
    EXPECT_TRUE(m_possessions.items.empty());
    EXPECT_TRUE(m_creation.ownedParts.empty());
    EXPECT_TRUE(m_creation.blankCards.empty());
    EXPECT_EQ(m_creation.pointPool, 0);
    EXPECT_EQ(m_creation.capacity, 100);
    EXPECT_EQ(m_play.GetCardOrder(12), -1);
    EXPECT_EQ(m_play.IsCardNew(12), 1);
    EXPECT_EQ(m_play.GetItem(5).count, 0);
    EXPECT_EQ(m_play.GetItemOrder(5), -1);
    EXPECT_EQ(m_play.GetItem(5).mark, 1);
    EXPECT_TRUE(front.GetRegisteredCardIds().empty());
}

TEST_F(PlayDataFrontHoldersTest, CardsAreNumberedInRegistrationOrderAndListedById) {
    PlayDataFrontTestDatabase database;
    CardDatabase::SetInstance(&database);
    PlayDataFront front;
    struct Case {
        int32_t id;
        int32_t number; // -1 refused
    };
    const Case cases[] = {
        {500, 0}, {400, 1}, {500, 0}, // a registered card keeps its number
        {9, -1},                      // no valid record
        {900, -1},                    // index 10,240: past the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(front.RegisterCard(c.id), c.number) << c.id;
    }
    EXPECT_TRUE(front.IsCardRegistered(400));
    EXPECT_FALSE(front.IsCardRegistered(9));
    EXPECT_FALSE(front.IsCardRegistered(900));
    EXPECT_EQ(m_play.IsCardNew(0), 1);
    EXPECT_TRUE(m_possessions.changed);

    const std::vector<int32_t>& ids = front.GetRegisteredCardIds();
    EXPECT_EQ(ids, (std::vector<int32_t>{500, 400}));
    const int32_t* first = ids.data();
    EXPECT_EQ(front.GetRegisteredCardIds().data(), first) << "cached without a registration in between";
    front.RegisterCard(401);
    EXPECT_EQ(front.GetRegisteredCardIds(), (std::vector<int32_t>{500, 400, 401}));

    front.ResetCardRegistrations();
    EXPECT_TRUE(front.GetRegisteredCardIds().empty());
    EXPECT_EQ(front.RegisterCard(401), 0);
}

TEST_F(PlayDataFrontHoldersTest, AccessoriesCountUpToTheirLimitAndKeepTheirFirstOrder) {
    AccessoryTables tables;
    ASSERT_TRUE(tables.LoadTableText(AccessoryKind::Ability, "<AccessoryAbilityTable><Row id=\"12\" own_limit=\"3\"/>"
                                                             "<Row id=\"14\" own_limit=\"9\"/></AccessoryAbilityTable>"));
    tables.BuildIndexRanges();
    PlayDataFront front;
    EXPECT_EQ(front.AddAccessory(12), 1);
    EXPECT_EQ(front.AddAccessory(99), 0) << "no combined index";
    EXPECT_EQ(front.AddAccessory(14), 1);
    EXPECT_EQ(front.AddAccessory(12), 2);
    EXPECT_EQ(front.AddAccessory(12), 3);
    EXPECT_EQ(front.AddAccessory(12), 3) << "at its own_limit";
    EXPECT_EQ(front.GetAccessoryCount(12), 3);
    EXPECT_EQ(front.GetAccessoryCount(99), 0);
    const int32_t index12 = tables.FindIndexById(12);
    EXPECT_EQ(m_play.GetItemOrder(index12), 0) << "the first acquisition order stays";
    EXPECT_EQ(m_play.GetItemOrder(tables.FindIndexById(14)), 1);
    EXPECT_EQ(m_play.GetItem(index12).mark, 1);
    EXPECT_TRUE(m_possessions.changed);
}

TEST(PlayDataFrontNoHolders, ReadsAnswerNothingAndWritesDoNothing) {
    PlayDataFrontTestDatabase database;
    CardDatabase::SetInstance(&database);
    PlayDataFront front;
    EXPECT_EQ(front.RegisterCard(450), -1);
    EXPECT_FALSE(front.IsCardRegistered(450));
    EXPECT_EQ(front.AddAccessory(1), 0);
    EXPECT_EQ(front.GetAccessoryCount(1), 0);
    EXPECT_EQ(front.GetStock(1), 0);
    EXPECT_EQ(front.AddStock(1, 5), 0);
    front.SetPlayerName("name");
    EXPECT_EQ(front.GetPlayerName(), "");
    EXPECT_FALSE(front.HasSlotName());
    front.SetSlotInUse(1, true);
    EXPECT_FALSE(front.IsSlotInUse(1));
    EXPECT_FALSE(front.AnySlotLevelAtLeast(0));
    EXPECT_EQ(front.TouchListEntry(3), nullptr);
    EXPECT_EQ(front.GetBattleAppUnlockMask(), 0u);
    EXPECT_TRUE(front.GetRegisteredCardIds().empty());
    CardDatabase::SetInstance(nullptr);
}

TEST_F(PlayDataFrontHoldersTest, SlotsInUseFlagWordsLevelsAndClearing) {
    PlayDataFront front;
    PlayerRecord::SetSlotWord(1, (uint64_t{20} << 6) | (3u << 2)); // level 20, race 3
    PlayerRecord::SetSlotWord(2, uint64_t{50} << 6);
    front.SetSlotInUse(1, true);
    EXPECT_TRUE(front.IsSlotInUse(1));
    EXPECT_EQ(m_play.Image().Get<uint8_t>(SavePlayData::kSlotsInUse), 0x02);
    EXPECT_TRUE(front.AnySlotLevelAtLeast(20));
    EXPECT_FALSE(front.AnySlotLevelAtLeast(21)) << "slot 2 is not in use";
    front.SetSlotInUse(2, true);
    EXPECT_TRUE(front.AnySlotLevelAtLeast(50));

    front.SetSlotFlagWord(1, 0xF0FFFu);
    front.SetPlayTime(1, 900);
    m_play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 4);
    uint8_t* progress = m_arcade.Image().Data() + PlayerRecord::kImageProgressAt;
    m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 1);
    PlayerRecord::WriteSlotField(progress, 77, 5); // slot 1's highest level
    m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 0);
    front.SetSlotInUse(1, false); // off clears the slot
    EXPECT_FALSE(front.IsSlotInUse(1));
    EXPECT_EQ(front.GetSlotFlagWord(1), 0xF0000u) << "only the owned battle-app bits 0-11 clear";
    EXPECT_EQ(PlayerRecord::GetSlotWord(1), 1292u) << "the licence keeps the slot word; its progress is cleared";
    m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 1);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress, 5), 0);
    m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 0);
    EXPECT_EQ(front.GetPlayTime(1), 0u);
    EXPECT_EQ(PlayerRecord::GetSlotLevel(2), 50);
    EXPECT_TRUE(front.IsSlotInUse(2));
    EXPECT_EQ(m_play.Image().Get<uint64_t>(SavePlayData::kSlotFlagWords + 8), 0xF0000u);
}

TEST_F(PlayDataFrontHoldersTest, NamesKeepAtMost63BytesWithoutSplittingACharacter) {
    PlayDataFront front;
    m_play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 4);
    m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 2);
    std::string seventy(70, 'a');
    std::string accented = std::string(62, 'b') + "\xC3\xA9"; // a two-byte character at bytes 62-63
    struct Case {
        std::string text;
        std::string stored;
    };
    const Case cases[] = {{"Kai", "Kai"}, {seventy, std::string(63, 'a')}, {accented, std::string(62, 'b')}, {"", ""}};
    for (const Case& c : cases) {
        front.SetSlotName(c.text);
        EXPECT_EQ(front.GetSlotName(2), c.stored);
        EXPECT_EQ(front.HasSlotName(), !c.stored.empty());
        front.SetPlayerName(c.text);
        EXPECT_EQ(front.GetPlayerName(), c.stored);
    }
    front.SetSlotName(seventy);
    EXPECT_EQ(m_play.Image().Get<uint8_t>(SavePlayData::kAvatarNames + 2 * 64 + 63), 0) << "ends with a zero";
    EXPECT_EQ(front.GetSlotName(0), "");

    m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 5); // past the four names although below a larger count: slot 0
    m_play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 9);
    front.SetSlotName("zero");
    EXPECT_EQ(front.GetSlotName(0), "zero");
    EXPECT_EQ(m_play.Image().Get<int16_t>(SavePlayData::kGashaPoints), 0);
}

TEST_F(PlayDataFrontHoldersTest, ShopFlagsAndKeyedLists) {
    PlayDataFront front;
    EXPECT_FALSE(front.IsShopItemUnlocked(8));
    EXPECT_TRUE(front.IsShopItemNew(8));
    front.SetShopItemUnlocked(8, true);
    EXPECT_TRUE(front.IsShopItemUnlocked(8));
    EXPECT_TRUE(front.IsShopItemNew(8));
    front.MarkShopItemSeen(8);
    EXPECT_FALSE(front.IsShopItemNew(8));
    front.SetShopItemUnlocked(8, false);
    EXPECT_FALSE(front.IsShopItemUnlocked(8));
    EXPECT_EQ(front.shopItemFlags.at(8), 0x2);
    front.MarkShopItemSeen(9);
    EXPECT_FALSE(front.IsShopItemUnlocked(9));

    front.SetListValues(15002, 1, 1);
    front.SetListValues(15002, 2, 1);
    ASSERT_EQ(m_creation.ownedParts.size(), 1u);
    EXPECT_EQ(m_creation.ownedParts[0].count, 2);
    OwnedPart* touched = front.TouchListEntry(15002);
    ASSERT_NE(touched, nullptr);
    EXPECT_EQ(touched->count, 2);
    EXPECT_EQ(touched->isNew, 0);
    touched = front.TouchListEntry(10001);
    ASSERT_NE(touched, nullptr);
    EXPECT_EQ(touched->id, 10001);
    EXPECT_EQ(touched->count, 0);

    BlankCard card;
    card.id = 4;
    card.rarity = "R";
    front.UpsertRecord(card);
    card.rarity = "SR";
    front.UpsertRecord(card);
    card.id = 5;
    front.UpsertRecord(card);
    ASSERT_EQ(m_creation.blankCards.size(), 2u);
    EXPECT_EQ(m_creation.blankCards[0].rarity, "SR");
}

using TestSupport::MasterTableXml;

// The item table, the shop list with four shops, their sale rows and product tables in a test archive.
class PlayDataFrontTablesTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        PlayerPossessions::SetInstance(&m_possessions);
        MasterDataRandom::SetGenerator(&m_random);
    }
    void TearDown() override {
        MasterDataRandom::SetGenerator(nullptr);
        PlayerPossessions::SetInstance(nullptr);
        MasterTableTest::TearDown();
    }
    void WriteTables(const std::string& secondShopProducts) {
        WriteMox7({
            {"common/data/ItemDataTable.xml",
             MasterTableXml("ItemDataTable",
                            {{{"id", "1"}, {"category", "1"}, {"sub_category", "5"}, {"own_max", "5"},
                              {"param", "1.5"}, {"btl_ability_name", "Boost"}},
                             {{"id", "2"}, {"category", "0"}, {"sub_category", "0"}, {"own_max", "99"}},
                             {{"id", "10"}, {"category", "0"}, {"sub_category", "1"}, {"own_max", "9"}}})},
            {"herotown/data/HeroTownShopListTable.xml",
             MasterTableXml("HeroTownShopListTable",
                            {{{"id", "100"}, {"product_file_name", "ShopA"}, {"sale_tbl_name", "sale"}},
                             {{"id", "101"}, {"product_file_name", secondShopProducts}, {"sale_tbl_name", "sale"}},
                             {{"id", "102"}, {"product_file_name", "ShopA"}, {"sale_tbl_name", "sale"}},
                             {{"id", "103"}, {"product_file_name", "ShopA"}, {"sale_tbl_name", "sale"}}})},
            {"herotown/data/HeroTownShopSaleData.xml",
             MasterTableXml("HeroTownShopSaleData", {{{"label", "sale"},
                                                      {"lot_category", "0"},
                                                      {"category_rate", "10"},
                                                      {"rarity_1_rate", "10"}}})},
            {"herotown/data/ShopA.xml",
             MasterTableXml("ShopA", {{{"id", "500"}, {"category", "0"}, {"item_id", "10"},
                                       {"disp_start_condition", "0"}, {"disp_start_condition_2", "1"}}})},
            {"herotown/data/Empty.xml", MasterTableXml("Empty", {})},
        });
        m_tables.Load();
    }
    // The progress slot of a shop: {shop id, counter, flags}.
    struct Progress {
        int32_t shop;
        int32_t counter;
        int32_t flags;
    };
    Progress ReadProgress(int32_t index) const {
        const size_t at = SavePlayData::kSmallTable + static_cast<size_t>(index) * 8;
        const uint16_t value = m_play.Image().Get<uint16_t>(at + 4);
        return {m_play.Image().Get<int32_t>(at), value & 0xFF, value >> 8};
    }
    void WriteProgress(int32_t index, int32_t shop, int32_t counter, int32_t flags) {
        const size_t at = SavePlayData::kSmallTable + static_cast<size_t>(index) * 8;
        m_play.Image().Set<int32_t>(at, shop);
        m_play.Image().Set<uint16_t>(at + 4, static_cast<uint16_t>(flags << 8 | counter));
    }
    // A seed whose next draw mod 100 is below (pass) or not below (fail) the chance.
    static uint32_t SeedFor(int32_t chance, bool pass) {
        for (uint32_t seed = 1;; ++seed) {
            if ((static_cast<int32_t>(RandomGenerator::Step(seed) % 100) < chance) == pass) {
                return seed;
            }
        }
    }

    PlayerPossessions m_possessions;
    SavePlayData m_play;
    ItemShopTables m_tables;
    RandomGenerator m_random;
};

TEST_F(PlayDataFrontTablesTest, StockIsClampedToTheItemRowAndOnlyForItems) {
    WriteTables("ShopA");
    PlayDataFront front;
    struct Case {
        int32_t id;
        int64_t n;
        int32_t stored;
    };
    const Case cases[] = {{1, 3, 3}, {1, 9, 5}, {1, -4, 0}, {2, 99, 99}, {77, 4, 0}};
    for (const Case& c : cases) {
        front.SetStock(c.id, c.n);
        EXPECT_EQ(front.GetStock(c.id), c.stored) << c.id << " " << c.n;
    }
    EXPECT_EQ(m_possessions.items.count(77), 0u) << "a non-item id changes nothing";
    front.SetStock(2, 10);
    EXPECT_EQ(front.AddStock(2, INT32_MAX), 99) << "added in 64 bits, then clamped";
    EXPECT_EQ(front.AddStock(2, INT32_MIN), 0);
    EXPECT_FALSE(front.HasCategory1Stock());
    front.AddStock(1, 1);
    EXPECT_TRUE(front.HasCategory1Stock());
}

TEST_F(PlayDataFrontTablesTest, ActiveBattleItemsTakeTheRowOfTheirSubCategory) {
    WriteTables("ShopA");
    PlayDataFront front;
    front.SetActiveBattleItem(77, 1);
    EXPECT_TRUE(front.activeBattleItems.empty());
    front.SetActiveBattleItem(1, 2);
    const PlayDataFront::ActiveBattleItem* item = front.FindActiveBattleItem(5);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemId, 1);
    EXPECT_EQ(item->count, 2);
    EXPECT_EQ(item->remainingBattles, 1);
    EXPECT_FLOAT_EQ(item->param, 1.5f);
    EXPECT_EQ(item->abilityName, "Boost");
    EXPECT_EQ(front.FindActiveBattleItem(0), nullptr);
    front.ExpireActiveBattleItems(); // remaining 1 -> 0: gone
    EXPECT_EQ(front.FindActiveBattleItem(5), nullptr);
}

TEST_F(PlayDataFrontTablesTest, ShopGoodsAreDrawnAtTheChanceOfTheCounter) {
    WriteTables("ShopA");
    PlayDataFront front;
    // Counters 1 to 4 draw nothing and use no random value.
    m_random.SetSeed(7);
    for (int32_t battle = 1; battle <= 4; ++battle) {
        front.DrawHeroTownShopGoods();
    }
    EXPECT_EQ(m_random.GetSeed(), 7u);
    EXPECT_EQ(ReadProgress(0).shop, 100);
    EXPECT_EQ(ReadProgress(0).counter, 4);
    EXPECT_EQ(ReadProgress(2).shop, 102);
    EXPECT_FALSE(front.IsShopItemUnlocked(500));

    // Counter 5: a 5 % chance. A failing roll leaves the shop open; a passing one draws its goods.
    for (bool pass : {false, true}) {
        WriteProgress(0, 100, 4, 0);
        WriteProgress(1, 101, 5, 0); // 6: no roll
        WriteProgress(2, 102, 5, 0);
        const uint32_t seed = SeedFor(5, pass);
        m_random.SetSeed(seed);
        front.DrawHeroTownShopGoods();
        EXPECT_EQ(ReadProgress(0).counter, 5);
        EXPECT_EQ(ReadProgress(0).flags, pass ? 1 : 0);
        EXPECT_EQ(front.IsShopItemUnlocked(500), pass);
        EXPECT_EQ(m_random.GetSeed(), pass ? RandomGenerator::Step(RandomGenerator::Step(RandomGenerator::Step(seed)))
                                           : RandomGenerator::Step(seed))
            << "the chance roll, then the sale draw's category and grade";
    }
}

TEST_F(PlayDataFrontTablesTest, ShopsAtOneHundredDrawUntilGoodsComeThenFinish) {
    WriteTables("Empty");
    PlayDataFront front;
    WriteProgress(0, 100, 99, 0);
    WriteProgress(1, 101, 100, 0); // its product table holds nothing
    WriteProgress(2, 102, 3, 1);   // finished: skipped
    m_random.SetSeed(1);
    front.DrawHeroTownShopGoods();
    EXPECT_EQ(ReadProgress(0).counter, 100);
    EXPECT_EQ(ReadProgress(0).flags, 1) << "goods drawn: finished";
    EXPECT_TRUE(front.IsShopItemUnlocked(500));
    EXPECT_EQ(ReadProgress(1).counter, 100);
    EXPECT_EQ(ReadProgress(1).flags, 0) << "no goods: it keeps drawing";
    EXPECT_EQ(ReadProgress(2).counter, 3);
    EXPECT_EQ(ReadProgress(2).flags, 1);
    // The fourth shop finds neither its own nor a free slot.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NE(ReadProgress(i).shop, 103);
    }
    front.shopItemFlags.clear();
    front.DrawHeroTownShopGoods();
    EXPECT_FALSE(front.IsShopItemUnlocked(500)) << "a finished shop draws no more";
    EXPECT_EQ(ReadProgress(1).flags, 0);
}

TEST_F(PlayDataFrontTablesTest, ABadProductNameDrawsNothing) {
    WriteTables("../Outside");
    PlayDataFront front;
    WriteProgress(1, 101, 99, 0);
    m_random.SetSeed(1);
    front.DrawHeroTownShopGoods();
    EXPECT_EQ(ReadProgress(1).counter, 100);
    EXPECT_EQ(ReadProgress(1).flags, 0);
}

} // namespace
} // namespace Vantor::Velk
