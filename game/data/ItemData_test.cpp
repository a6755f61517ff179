#include "game/data/ItemData.h"

#include "game/data/ItemDataTable.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class ItemDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        AccessoryRecord a;
        a.id = 30;
        AccessoryRecord b;
        b.id = 4;
        AccessoryRecord c;
        c.id = 17;
        ItemData::GetInstance().SetAccessories({a, b, c});
        AccessoryUnitSetRecord first;
        first.id = 9;
        first.unitSetNameId = "FIRST";
        AccessoryUnitSetRecord second;
        second.id = 9;
        second.unitSetNameId = "SECOND";
        ItemData::GetInstance().SetUnitSets({first, second});
    }
    void TearDown() override {
        ItemData::GetInstance().Clear();
        ItemDataTable::GetInstance().Clear();
    }
};

TEST_F(ItemDataTest, IndexesFollowTheIdOrder) {
    EXPECT_EQ(ItemData::FindIndexById(4), 0);
    EXPECT_EQ(ItemData::FindIndexById(17), 1);
    EXPECT_EQ(ItemData::FindIndexById(30), 2);
    for (int32_t id : {-1, 0, 5, 31}) {
        EXPECT_EQ(ItemData::FindIndexById(id), -1) << id;
    }
    ASSERT_NE(ItemData::FindById(1), nullptr);
    EXPECT_EQ(ItemData::FindById(1)->id, 17);
    EXPECT_EQ(ItemData::FindById(-1), nullptr);
    EXPECT_EQ(ItemData::FindById(3), nullptr);
    EXPECT_EQ(ItemData::FindAccessory(30)->id, 30);
    EXPECT_EQ(ItemData::FindAccessory(31), nullptr);
}

TEST_F(ItemDataTest, UnitSetsAreSearchedInFileOrder) {
    ASSERT_NE(FindAccessoryUnitSet(9), nullptr);
    EXPECT_EQ(FindAccessoryUnitSet(9)->unitSetNameId, "FIRST");
    EXPECT_EQ(FindAccessoryUnitSet(10), nullptr);
    ItemData::GetInstance().Clear();
    EXPECT_EQ(FindAccessoryUnitSet(9), nullptr);
}

TEST_F(ItemDataTest, ItemRowsAndNames) {
    ItemDataTable::GetInstance().SetRows({ItemDataRow{3, 1, 2, 10, 50, ""}, ItemDataRow{3, 0, 0, 1, 1, "SECOND"}});
    ASSERT_NE(FindItemDataRow(3), nullptr);
    EXPECT_EQ(FindItemDataRow(3)->ownMax, 10);
    EXPECT_EQ(FindItemDataRow(4), nullptr);
    std::string name = "x";
    GetItemName(nullptr, name);
    EXPECT_EQ(name, "none");
    GetItemName(FindItemDataRow(3), name); // an empty label is not looked up
    EXPECT_EQ(name, "none");
}

} // namespace
} // namespace Vantor::Velk
