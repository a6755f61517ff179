#include "game/menu/widgets/BattleBonusList.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk::Menu {
namespace {

TEST(BattleBonusListTest, BonusValuesByKind) {
    const struct {
        int32_t kind;
        float value;
    } cases[] = {{1, 500.0f},  {5, 500.0f}, {25, 1.2f},  {48, 3100.0f}, {56, 30.0f}, {62, 30.0f},
                 {70, 120.0f}, {2, -7.0f},  {55, -7.0f}, {71, -7.0f},   {0, -7.0f},  {-3, -7.0f}};
    for (const auto& test : cases) {
        EXPECT_FLOAT_EQ(BattleBonusList::BonusValue(test.kind, -7.0f), test.value) << test.kind;
    }
    EXPECT_FLOAT_EQ(BattleBonusList::MultiplierValue(1, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(BattleBonusList::MultiplierValue(14, 0.0f), 1.3f);
    EXPECT_FLOAT_EQ(BattleBonusList::MultiplierValue(16, 0.25f), 0.25f);
}

TEST(BattleBonusListTest, AddingAKindTwiceKeepsOneEntry) {
    BattleBonusList list;
    list.AddBonus(26);
    list.AddBonus(26);
    list.AddBonus(0);
    list.AddBonus(2); // unlisted kind: the entry keeps what it held (0 after Reset)
    std::vector<const BattleBonusEntry*> bonuses{nullptr};
    list.ListBonuses(bonuses);
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(bonuses[0]->kind, 26);
    EXPECT_FLOAT_EQ(bonuses[0]->value, 100.0f);
    EXPECT_EQ(bonuses[1]->kind, 2);
    EXPECT_FLOAT_EQ(bonuses[1]->value, 0.0f);
}

TEST(BattleBonusListTest, FractionsCollectOnKind12) {
    BattleBonusList list;
    EXPECT_FLOAT_EQ(list.AddFraction(0.0f), 0.0f);
    EXPECT_EQ(list.GetMultiplierCount(), 0);
    EXPECT_FLOAT_EQ(list.AddFraction(2.75f), 0.0f);
    EXPECT_FLOAT_EQ(list.AddFraction(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(list.AddFraction(3.25f), 3.0f);
    std::vector<const BattleBonusEntry*> multipliers;
    list.ListMultipliers(multipliers);
    ASSERT_EQ(multipliers.size(), 1u);
    EXPECT_EQ(multipliers[0]->kind, 12);
    EXPECT_FLOAT_EQ(multipliers[0]->value, 3.5f);

    BattleBonusList below;
    below.AddFraction(0.25f);
    EXPECT_FLOAT_EQ(below.AddFraction(1.5f), 0.0f); // a factor below 1 takes the whole amount
    std::vector<const BattleBonusEntry*> entries;
    below.ListMultipliers(entries);
    EXPECT_FLOAT_EQ(entries[0]->value, 1.75f);
}

TEST(BattleBonusListTest, ResetEmptiesEverythingAndFullListsTakeNoMore) {
    BattleBonusList list;
    for (int32_t kind = 1; kind <= 20; ++kind) {
        list.AddBonus(kind);
        list.AddMultiplier(kind);
    }
    EXPECT_EQ(list.GetBonusCount(), BattleBonusList::kBonusCapacity);
    EXPECT_EQ(list.GetMultiplierCount(), BattleBonusList::kMultiplierCapacity);
    list.extra[5] = 1;
    list.Reset();
    EXPECT_EQ(list.GetBonusCount(), 0);
    EXPECT_EQ(list.GetMultiplierCount(), 0);
    EXPECT_EQ(list.extra[5], 0);
    std::vector<const BattleBonusFlag*> flags;
    list.ListFlags(flags);
    EXPECT_TRUE(flags.empty());
}

} // namespace
} // namespace Vantor::Velk::Menu
