#include "game/data/HeroTownSaleDraw.h"

#include "engine/core/RandomGenerator.h"
#include "game/data/BlankCardTables.h"
#include "game/data/EditSealTables.h"
#include "game/data/HeroTownTables.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"
#include "game/menu/storymap/StoryBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;
using Rows = std::vector<::Velk::Tools::XmlTableWriter::Columns>;

class HeroTownSaleDrawTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        MasterDataRandom::SetGenerator(&m_random);
    }
    void TearDown() override {
        MasterDataRandom::SetGenerator(nullptr);
        MasterTableTest::TearDown();
    }
    // Writes the tables and loads them as at start-up; the products go to "herotown/data/Products.xml"
    // (display conditions 0 and 1 unless a row gives its own).
    void Write(const Rows& items, const Rows& sale, Rows products, const Rows& seals = {}, const Rows& patterns = {}) {
        for (::Velk::Tools::XmlTableWriter::Columns& row : products) {
            for (const char* column : {"disp_start_condition", "disp_start_condition_2"}) {
                bool given = false;
                for (const auto& cell : row) {
                    given = given || cell.first == column;
                }
                if (!given) {
                    row.push_back({column, "1"});
                }
            }
        }
        WriteMox7({
            {"common/data/ItemDataTable.xml", MasterTableXml("ItemDataTable", items)},
            {"herotown/data/HeroTownShopSaleData.xml", MasterTableXml("HeroTownShopSaleData", sale)},
            {"herotown/data/Products.xml", MasterTableXml("Products", products)},
            {"creation/data/EditSealCharacterTable.xml", MasterTableXml("EditSealCharacterTable", seals)},
            {"creation/data/BlankCardPatternTable.xml", MasterTableXml("BlankCardPatternTable", patterns)},
        });
        m_tables.Load();
        m_seals.AcquireCharacter();
        m_blankCards.Load();
        ASSERT_TRUE(LoadDataTableFile(m_products, "resource/mox7/herotown/data/Products.xml"));
    }
    // Steps the seed takes n draws from.
    static uint32_t After(uint32_t seed, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            seed = RandomGenerator::Step(seed);
        }
        return seed;
    }

    RandomGenerator m_random;
    ItemShopTables m_tables;
    EditSealTables m_seals;
    BlankCardTables m_blankCards;
    HeroTownShopTable m_products;
};

TEST_F(HeroTownSaleDrawTest, AMissingLabelOrZeroRatesDrawNothingWithoutARandomValue) {
    Write({}, {{{"label", "zero"}, {"lot_category", "0"}, {"category_rate", "0"}, {"rarity_1_rate", "5"}},
               {{"label", "negative"}, {"lot_category", "0"}, {"category_rate", "-30"}, {"rarity_1_rate", "5"}}},
          {{{"id", "1"}, {"category", "0"}, {"item_id", "10"}}});
    for (const char* label : {"absent", "zero", "negative"}) {
        m_random.SetSeed(3);
        HeroTownSaleDraw draw;
        std::vector<int32_t> ids{99};
        int32_t category = -7;
        int32_t grade = -7;
        draw.Draw(1, label, m_products, ids, category, grade);
        EXPECT_TRUE(ids.empty()) << label;
        EXPECT_EQ(category, -7) << label;
        EXPECT_EQ(m_random.GetSeed(), 3u) << label;
        EXPECT_EQ(draw.GetCallCount(), 1) << label;
    }
}

TEST_F(HeroTownSaleDrawTest, ACategoryThatMatchesNothingExhaustsItsGradesThenIsExcluded) {
    Write({}, {{{"label", "s"}, {"lot_category", "20"}, {"category_rate", "4"}, {"rarity_1_rate", "1"},
                {"rarity_2_rate", "1"}, {"rarity_3_rate", "1"}, {"rarity_4_rate", "1"}, {"rarity_5_rate", "1"},
                {"rarity_6_rate", "1"}}},
          {{{"id", "1"}, {"category", "0"}, {"item_id", "10"}}});
    m_random.SetSeed(11);
    HeroTownSaleDraw draw;
    std::vector<int32_t> ids;
    int32_t category = -1;
    int32_t grade = -1;
    draw.Draw(1, "s", m_products, ids, category, grade);
    EXPECT_TRUE(ids.empty());
    // Six tries (category and grade each), one try without an open grade, one with nothing left.
    EXPECT_EQ(draw.GetCallCount(), 8);
    EXPECT_EQ(m_random.GetSeed(), After(11, 13));
    EXPECT_EQ(draw.GetExcludedCategories(), (std::vector<int32_t>{20}));
    EXPECT_EQ(category, 20);
    for (int32_t k = 0; k < HeroTownSaleDraw::kGradeCount; ++k) {
        EXPECT_FALSE(draw.IsGradeOpen(20, k)) << k;
    }
    EXPECT_TRUE(draw.IsGradeOpen(19, 0));
}

TEST_F(HeroTownSaleDrawTest, ARowWithoutGradesIsExcludedAndTheDrawRepeatsWithoutIt) {
    // Row 0 (rate 1000, no grade) is picked first by a roll below 1000, then excluded.
    uint32_t seed = 1;
    while (RandomGenerator::Step(seed) % 1001 >= 1000) {
        ++seed;
    }
    Write({{{"id", "10"}, {"category", "0"}, {"sub_category", "2"}}},
          {{{"label", "s"}, {"lot_category", "0"}, {"category_rate", "1000"}},
           {{"lot_category", "1"}, {"category_rate", "1"}, {"rarity_1_rate", "3"}}},
          {{{"id", "7"}, {"category", "0"}, {"item_id", "10"}}});
    m_random.SetSeed(seed);
    HeroTownSaleDraw draw;
    std::vector<int32_t> ids;
    int32_t category = -1;
    int32_t grade = -1;
    draw.Draw(1, "s", m_products, ids, category, grade);
    EXPECT_EQ(draw.GetExcludedCategories(), (std::vector<int32_t>{0}));
    EXPECT_EQ(category, 1);
    EXPECT_EQ(grade, 0);
    EXPECT_EQ(ids, (std::vector<int32_t>{7}));
    EXPECT_EQ(draw.GetCallCount(), 2);
    EXPECT_EQ(m_random.GetSeed(), After(seed, 3));
}

TEST_F(HeroTownSaleDrawTest, AfterFiftyTriesTheLastMatchesAreReturnedEvenWhenNoneIsShowable) {
    // Item sub categories 1-7 (lottery categories 0-6) have one item of each grade 0-5, the blank cards
    // (lottery category 19) one pattern of each rarity, each with a product that is never shown: eight
    // categories of six grades take more than fifty tries.
    Rows items;
    Rows products;
    Rows sale;
    Rows patterns;
    const char* const rarities[] = {"C", "R", "SR", "P", "UR"};
    for (int32_t sub = 1; sub <= 7; ++sub) {
        for (int32_t g = 0; g < 6; ++g) {
            const std::string id = std::to_string(sub * 10 + g);
            items.push_back({{"id", id}, {"category", "0"}, {"sub_category", std::to_string(sub)}});
            products.push_back({{"id", std::to_string(1000 + sub * 10 + g)},
                                {"category", "0"},
                                {"item_id", id},
                                {"disp_start_condition", "9"}});
        }
    }
    for (int32_t i = 0; i < 5; ++i) {
        patterns.push_back({{"id", std::to_string(200 + i)}, {"rarity", rarities[i]}});
        products.push_back({{"id", std::to_string(2000 + i)},
                            {"category", "3"},
                            {"item_id", std::to_string(200 + i)},
                            {"disp_start_condition", "9"}});
    }
    for (int32_t lot : {0, 1, 2, 3, 4, 5, 6, 19}) {
        sale.push_back({{"label", lot == 0 ? "s" : ""}, {"lot_category", std::to_string(lot)},
                        {"category_rate", "5"}, {"rarity_1_rate", "1"}, {"rarity_2_rate", "1"},
                        {"rarity_3_rate", "1"}, {"rarity_4_rate", "1"}, {"rarity_5_rate", "1"},
                        {"rarity_6_rate", "1"}});
    }
    Write(items, sale, products, {}, patterns);
    for (uint32_t seed : {5u, 77u, 1234u}) {
        m_random.SetSeed(seed);
        HeroTownSaleDraw draw;
        std::vector<int32_t> ids;
        int32_t category = -1;
        int32_t grade = -1;
        draw.Draw(1, "s", m_products, ids, category, grade);
        EXPECT_GE(draw.GetCallCount(), HeroTownSaleDraw::kRetryLimit) << seed;
        std::vector<int32_t> matching;
        std::vector<int32_t> showable;
        CollectSaleProducts(category, grade, m_products, matching, showable);
        EXPECT_FALSE(ids.empty()) << seed;
        EXPECT_EQ(ids, matching) << seed;
        EXPECT_TRUE(showable.empty()) << seed;
    }
}

TEST_F(HeroTownSaleDrawTest, ProductsMatchTheirCategorySubtypeAndGrade) {
    Write({{{"id", "10"}, {"category", "0"}, {"sub_category", "1"}},
           {{"id", "11"}, {"category", "0"}, {"sub_category", "1"}},
           {{"id", "12"}, {"category", "0"}, {"sub_category", "2"}}},
          {},
          {{{"id", "1"}, {"category", "0"}, {"item_id", "10"}},
           {{"id", "2"}, {"category", "0"}, {"item_id", "11"}, {"disp_start_condition", "3"},
            {"disp_start_cond_target", "4,5"}},
           {{"id", "3"}, {"category", "0"}, {"item_id", "12"}},
           {{"id", "4"}, {"category", "0"}, {"item_id", "99"}},
           {{"id", "5"}, {"category", "2"}, {"item_id", "14999"}},
           {{"id", "6"}, {"category", "2"}, {"item_id", "15000"}},
           {{"id", "7"}, {"category", "3"}, {"item_id", "30"}},
           {{"id", "8"}, {"category", "3"}, {"item_id", "31"}},
           {{"id", "9"}, {"category", "2"}, {"item_id", "17999"}},
           {{"id", "10"}, {"category", "0"}, {"item_id", "10"}, {"disp_start_condition_2", "2"},
            {"disp_start_cond_target_2", "12"}}},
          {{{"id", "14999"}, {"rarity", "2"}}, {{"id", "15000"}, {"rarity", "2"}}},
          {{{"id", "30"}, {"rarity", "UR"}}, {{"id", "31"}, {"rarity", "SEC"}}});
    StoryManager story;
    StoryProgress& progress = story.progress;
    struct Case {
        int32_t lotteryCategory;
        int32_t grade;
        std::vector<int32_t> matching;
        std::vector<int32_t> showable;
    };
    const Case cases[] = {
        {0, 0, {1, 10}, {1}},   // item sub category 1, grade 0; no avatar of level 12
        {0, 1, {2}, {}},        // grade 1 of sub category 1; scenarios 4 and 5 not cleared
        {1, 0, {3}, {3}},       // sub category 2
        {14, 2, {5}, {5}},      // seal characters: 15000 lies outside [10001, 15000)
        {18, 2, {}, {}},        // filters never match
        {19, 3, {7}, {7}},      // blank cards: grade 3 is "UR"
        {19, 5, {7}, {7}},      // index 5 itself also matches
        {20, 0, {}, {}},        // no such category
        {-1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> matching;
        std::vector<int32_t> showable;
        CollectSaleProducts(c.lotteryCategory, c.grade, m_products, matching, showable);
        EXPECT_EQ(matching, c.matching) << c.lotteryCategory << "/" << c.grade;
        EXPECT_EQ(showable, c.showable) << c.lotteryCategory << "/" << c.grade;
    }
    progress.scenarioStates = {{4, 1}, {5, 1}};
    std::vector<int32_t> matching;
    std::vector<int32_t> showable;
    CollectSaleProducts(0, 1, m_products, matching, showable);
    EXPECT_EQ(showable, (std::vector<int32_t>{2})) << "every listed scenario cleared";
    progress.scenarioStates.clear();

    SavePlayData play;
    SaveArcadeData arcade;
    PlayDataFront front;
    front.SetSlotInUse(0, true);
    for (int32_t level : {11, 12}) {
        PlayerRecord::SetSlotWord(0, static_cast<uint64_t>(level) << 6);
        matching.clear();
        showable.clear();
        CollectSaleProducts(0, 0, m_products, matching, showable);
        EXPECT_EQ(showable, level == 12 ? (std::vector<int32_t>{1, 10}) : (std::vector<int32_t>{1})) << level;
    }
}

TEST(HeroTownSaleDrawConditions, IdListsOfScenarios) {
    EXPECT_TRUE(StoryManager::AreScenariosCleared(ParseIdList("")));
    EXPECT_EQ(ParseIdList("3, 14,,x,15"), (std::vector<int32_t>{3, 14, 15}));
    EXPECT_FALSE(StoryManager::AreScenariosCleared(ParseIdList("999123")));
}

TEST(HeroTownSaleDrawApps, AnAppIsOfferedWhenUnlockedAndNotOwnedByTheCurrentSlot) {
    SavePlayData play;
    PlayDataFront front;
    EXPECT_FALSE(IsBattleAppOffered(57)) << "not unlocked";
    front.SetBattleAppUnlockMask(uint64_t{1} << 1); // 57 is the second app
    EXPECT_TRUE(IsBattleAppOffered(57));
    EXPECT_FALSE(IsBattleAppOffered(58));
    EXPECT_FALSE(IsBattleAppOffered(99)) << "not one of the twelve";
    front.SetSlotFlagWord(0, uint64_t{1} << 1);
    EXPECT_FALSE(IsBattleAppOffered(57)) << "owned by the current slot";
    play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 2);
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 1);
    EXPECT_TRUE(IsBattleAppOffered(57)) << "slot 1 does not own it";
    front.SetBattleAppUnlockMask(uint64_t{1} << 11);
    EXPECT_TRUE(IsBattleAppOffered(8));
}

} // namespace
} // namespace Vantor::Velk
