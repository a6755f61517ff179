#include "game/data/AccessoryTables.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

TEST(AccessorySearchNameTest, CleansTheDisplayText) {
    struct Case {
        const char* text;
        int32_t language;
        const char* searchName;
    };
    const Case cases[] = {
        {"Power①②③④ Boost", 1, "Power Boost"},
        {"Weight㌔㍗㍑", 0, "Weight"},
        {"[強]{つよ}いカード", 0, "つよいかーど"}, // the long mark is no katakana letter and stays
        {"[強]{つよ}いカード", 1, "[強]{つよ}いカード"},
        {"[a][b]c]d", 0, "c]d"},           // shortest passages, a lone closing bracket stays
        {"x[open only", 0, "x[open only"}, // no closing bracket: nothing removed
        {"{}{ア}", 0, "あ"},
        {"①②", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeAccessorySearchName(c.text, c.language), c.searchName) << c.text << " / " << c.language;
    }
}

TEST(AccessoryTablesTextTest, TextTablesAnswerTheProcessWideLookUpsAndRefuseBadText) {
    AccessoryTables tables;
    ASSERT_TRUE(tables.LoadTableText(AccessoryKind::Ability, "<AccessoryAbilityTable><Row id=\"3\" own_limit=\"4\"/>"
                                                             "<Row id=\"8\"/></AccessoryAbilityTable>"));
    ASSERT_TRUE(
        tables.LoadUnitSetText("<AccessoryUnitSetTable><Row id=\"40\" acc_id1=\"8\"/></AccessoryUnitSetTable>"));
    tables.BuildIndexRanges();
    ASSERT_NE(FindAccessoryRecord(3), nullptr);
    EXPECT_EQ(FindAccessoryRecord(3)->ownLimit, 4);
    EXPECT_EQ(FindAccessoryRecord(5), nullptr);
    ASSERT_NE(FindAccessoryUnitSetRecord(40), nullptr);
    EXPECT_EQ(FindAccessoryUnitSetRecord(40)->accIds[0], 8);
    EXPECT_EQ(FindAccessoryUnitSetRecord(41), nullptr);

    const char* bad[] = {"<AccessoryAbilityTable><Row id=\"x\"/></AccessoryAbilityTable>",
                         "<AccessoryAbilityTable><Row id=\"1\"</AccessoryAbilityTable>",
                         "<OtherTable><Row id=\"1\"/></OtherTable>"};
    for (const char* text : bad) {
        EXPECT_FALSE(tables.LoadTableText(AccessoryKind::Ability, text)) << text;
        EXPECT_TRUE(tables.GetTable(AccessoryKind::Ability)->Rows().empty()) << text;
    }
}

} // namespace
} // namespace Vantor::Velk
