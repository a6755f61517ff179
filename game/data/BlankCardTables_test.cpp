#include "game/data/BlankCardTables.h"

#include "engine/core/RandomGenerator.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/MasterTableTestSupport.h"
#include "engine/core/LogTestSupport.h"
#include "game/menu/cardedit/BlankCard.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;

// Finds a seed whose next draw has the wanted remainder, so a draw sees that number.
uint32_t BlankCardSeedFor(uint32_t modulus, uint32_t remainder) {
    for (uint32_t seed = 0;; ++seed) {
        RandomGenerator probe;
        probe.SetSeed(seed);
        if (probe.NextUInt() % modulus == remainder) {
            return seed;
        }
    }
}

class BlankCardTablesTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        WriteMox7({
            {"creation/data/BlankCardPatternTable.xml",
             MasterTableXml(
                 "BlankCardPatternTable",
                 {{{"id", "3"}, {"rarity", "R"}, {"param", "1200"}}, {{"id", "3"}, {"rarity", "UR"}}, {{"id", "2"}}})},
            {"creation/data/BlankCardRarityLotTable.xml",
             MasterTableXml(
                 "BlankCardRarityLotTable",
                 {{{"rarity", "C"}, {"rate", "1"}},
                  {{"pattern_name", "steps"},
                   {"rarity", "R"},
                   {"rate", "5"},
                   {"param_min", "1000"},
                   {"param_max", "1250"},
                   {"ci_default_min", "7"},
                   {"ci_default_max", "7"}},
                  {{"pattern_name", "weights"}, {"rarity", "SR"}, {"rate", "30"}},
                  {{"rarity", "UR"}, {"rate", "70"}},
                  {{"pattern_name", "zero"}, {"rarity", "SR"}, {"rate", "0"}},
                  {{"pattern_name", "never"}, {"rarity", "C"}, {"rate", "1"}},
                  {{"pattern_name", "always"}, {"rarity", "C"}, {"rate", "1"}, {"ability2_lot_rate", "10000"}},
                  {{"pattern_name", "negative"}, {"rarity", "C"}, {"rate", "-5"}},
                  {{"rarity", "R"}, {"rate", "2"}},
                  {{"pattern_name", "reversed"},
                   {"rarity", "C"},
                   {"rate", "1"},
                   {"param_min", "900"},
                   {"param_max", "100"},
                   {"ci_default_min", "50"},
                   {"ci_default_max", "10"}}})},
        });
        m_tables.Load();
        MasterDataRandom::SetGenerator(&m_generator);
    }
    void TearDown() override {
        MasterDataRandom::SetGenerator(nullptr);
        MasterTableTest::TearDown();
    }

    const BlankCardRarityLotTable& Lots() const { return *m_tables.GetRarityLotTable(); }

    BlankCardTables m_tables;
    RandomGenerator m_generator;
};

TEST_F(BlankCardTablesTest, PatternsAndGroupsLoad) {
    ASSERT_NE(BlankCardTables::FindPattern(3), nullptr);
    EXPECT_EQ(BlankCardTables::FindPattern(3)->rarity, "R"); // the earlier of two rows
    EXPECT_EQ(BlankCardTables::FindPattern(2)->isRandom, 0);
    EXPECT_EQ(BlankCardTables::FindPattern(2)->enableAbility2, 0);
    EXPECT_EQ(BlankCardTables::FindPattern(2)->ciDefault, -1);
    EXPECT_EQ(BlankCardTables::FindPattern(4), nullptr);
    ASSERT_NE(Lots().FindGroup("dummy"), nullptr); // rows before the first pattern name
    EXPECT_EQ(Lots().FindGroup("dummy")->size(), 1u);
    EXPECT_EQ(Lots().FindGroup("weights")->size(), 2u);
    EXPECT_EQ(Lots().FindGroup("negative")->at(0).rate, 0); // a negative rate counts as 0
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "negative rate -5 counts as 0"));
}

TEST_F(BlankCardTablesTest, KindRulesAndTheWeightedRow) {
    struct Case {
        uint32_t remainder;
        int32_t kind;
    };
    for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{19, 1}, Case{20, 2}, Case{29, 2}}) {
        m_generator.SetSeed(BlankCardSeedFor(30, c.remainder));
        BlankCard spec;
        spec.rarity = "keep";
        Lots().Draw(4, "missing", spec); // a missing group changes only the card kind
        EXPECT_EQ(spec.battleType, c.kind) << c.remainder;
        EXPECT_EQ(spec.rarity, "keep");
    }
    for (int32_t rule : {1, 2, 3, 5}) {
        BlankCard spec;
        spec.battleType = 9;
        const uint32_t seed = m_generator.GetSeed();
        Lots().Draw(rule, "missing", spec);
        EXPECT_EQ(spec.battleType, rule == 5 ? 9 : rule - 1);
        EXPECT_EQ(m_generator.GetSeed(), seed);
    }
    // Rates 30 and 70: rolls 0..29 give the first row, 30..99 the second.
    for (uint32_t roll : {0u, 29u, 30u, 99u}) {
        m_generator.SetSeed(BlankCardSeedFor(100, roll));
        BlankCard spec;
        Lots().Draw(0, "weights", spec);
        EXPECT_EQ(spec.rarity, roll < 30 ? "SR" : "UR") << roll;
    }
    // All rates 0: no roll, no row.
    const uint32_t seed = m_generator.GetSeed();
    BlankCard spec;
    spec.param = 5;
    Lots().Draw(0, "zero", spec);
    EXPECT_EQ(spec.param, 5);
    EXPECT_TRUE(spec.rarity.empty());
    EXPECT_EQ(m_generator.GetSeed(), seed);
}

TEST_F(BlankCardTablesTest, ParamCiAndSecondAbility) {
    std::set<int32_t> params;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        m_generator.SetSeed(seed);
        BlankCard spec;
        Lots().Draw(0, "steps", spec);
        params.insert(spec.param);
        EXPECT_EQ(spec.ciDefault, 7); // equal bounds: always that value
        EXPECT_EQ(spec.enableAbility2, 0);
    }
    EXPECT_EQ(params, (std::set<int32_t>{1000, 1100, 1200}));
    // Equal CI bounds still take a number: roll, param, CI, second ability.
    m_generator.SetSeed(1);
    RandomGenerator expected = m_generator;
    for (int i = 0; i < 4; ++i) {
        expected.NextUInt();
    }
    BlankCard spec;
    Lots().Draw(0, "steps", spec);
    EXPECT_EQ(m_generator.GetSeed(), expected.GetSeed());
    for (uint32_t seed = 0; seed < 50; ++seed) {
        m_generator.SetSeed(seed);
        Lots().Draw(0, "always", spec);
        EXPECT_EQ(spec.enableAbility2, 1);
        Lots().Draw(0, "never", spec);
        EXPECT_EQ(spec.enableAbility2, 0);
    }
    // A maximum below its minimum gives the minimum (numbers are still taken).
    Lots().Draw(0, "reversed", spec);
    EXPECT_EQ(spec.param, 900);
    EXPECT_EQ(spec.ciDefault, 50);
    EXPECT_TRUE(Vantor::Testing::LogHas("DataTable", "param maximum 100 is below its minimum 900"));
    // Without a generator the draw stops where it needs a number.
    MasterDataRandom::SetGenerator(nullptr);
    BlankCard untouched;
    Lots().Draw(4, "steps", untouched);
    EXPECT_EQ(untouched.battleType, -1);
    EXPECT_TRUE(untouched.rarity.empty());
}

} // namespace
} // namespace Vantor::Velk
