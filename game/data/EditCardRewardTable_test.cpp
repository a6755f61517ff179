#include "game/data/EditCardRewardTable.h"

#include "game/menu/cardedit/BlankCard.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class EditCardRewardTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        EditCardRewardRow row;
        row.id = 5;
        row.name = "five";
        EditCardRewardTable::GetInstance().SetRows({row});
        m_table.SetTemplates({EditCardTemplateRow{"T1", "SR", 3000, 60, 1}});
    }
    void TearDown() override { EditCardRewardTable::GetInstance().Clear(); }
    EditCardRewardTable m_table;
};

TEST_F(EditCardRewardTableTest, RowsAreFoundById) {
    ASSERT_NE(FindEditCardRewardRow(5), nullptr);
    std::string name;
    FindEditCardRewardRow(5)->GetName(name);
    EXPECT_EQ(name, "five");
    EXPECT_EQ(FindEditCardRewardRow(6), nullptr);
}

TEST_F(EditCardRewardTableTest, TemplateTypesGiveTheBattleType) {
    struct Case {
        int32_t type;
        int32_t battleType;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{0, -1}, Case{9, -1}}) {
        BlankCard card;
        ASSERT_TRUE(GenerateEditCardFromTemplate(m_table, c.type, "T1", card));
        EXPECT_EQ(card.battleType, c.battleType) << c.type;
        EXPECT_EQ(card.rarity, "SR");
        EXPECT_EQ(card.param, 3000);
        EXPECT_EQ(card.ciDefault, 60);
        EXPECT_EQ(card.enableAbility2, 1);
    }
}

TEST_F(EditCardRewardTableTest, DrawnBattleTypesUseTheRandomSource) {
    BlankCard card;
    EXPECT_FALSE(GenerateEditCardFromTemplate(m_table, 4, "T1", card));
    EXPECT_TRUE(card.rarity.empty());

    const uint32_t rolls[] = {9, 10, 19, 20, 29, 30 + 9};
    const int32_t expected[] = {0, 1, 1, 2, 2, 0};
    size_t next = 0;
    m_table.SetRandomSource([&] { return rolls[next++]; });
    for (int32_t battleType : expected) {
        ASSERT_TRUE(GenerateEditCardFromTemplate(m_table, 4, "T1", card));
        EXPECT_EQ(card.battleType, battleType);
    }
    EXPECT_FALSE(GenerateEditCardFromTemplate(m_table, 1, "missing", card));
}

} // namespace
} // namespace Vantor::Velk
