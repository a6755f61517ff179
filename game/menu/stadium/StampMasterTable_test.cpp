#include "game/menu/stadium/StampMasterTable.h"

#include "game/menu/stadium/StampTableTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

using TestSupport::ParseTableText;

TEST(StampMasterTableTest, ListsAreEmptyUntilLoadedAndReadTheirColumns) {
    StampMasterTable table;
    EXPECT_EQ(StampMasterTable::GetInstance(), &table);
    EXPECT_EQ(table.StampCount(), 0);
    EXPECT_EQ(table.GetStamp(0), nullptr);
    EXPECT_EQ(table.FindStamp(1), nullptr);

    EXPECT_EQ(ParseTableText(table.Stamps(), "StampMasterTable",
                        R"(<StampMasterTable><Row id="4" category="7" number="63" unlock_type="2"/>)"
                        R"(<Row id="4" category="1" number="1"/><Row id="8" number="64" unlock_type="0"/>)"
                        R"(</StampMasterTable>)"),
              kXmlTableRead);
    ASSERT_EQ(table.StampCount(), 3);
    // The first record of an id is the one found.
    ASSERT_NE(table.FindStamp(4), nullptr);
    EXPECT_EQ(table.FindStamp(4), table.GetStamp(0));
    EXPECT_EQ(table.FindStamp(4)->number, 63);
    EXPECT_EQ(table.FindStamp(4)->unlockType, 2);
    EXPECT_EQ(table.GetStamp(1)->unlockType, -1); // missing column
    // A number outside the 64-bit mask is refused: the stamp is never granted.
    EXPECT_EQ(table.FindStamp(8)->number, 0);
    EXPECT_EQ(table.FindStamp(8)->unlockType, -1);
    EXPECT_EQ(table.GetStamp(3), nullptr);
    EXPECT_EQ(table.GetStamp(-1), nullptr);

    EXPECT_EQ(ParseTableText(table.Rewards(), "StampRewardTable",
                        R"(<StampRewardTable><Row id="2" kind="3" value="-5" category="0" threshold="4")"
                        R"( type="2" offset="1"/></StampRewardTable>)"),
              kXmlTableRead);
    ASSERT_EQ(table.RewardCount(), 1);
    const RewardCondition* rule = table.GetReward(0);
    EXPECT_EQ(rule->kind, 3);
    EXPECT_EQ(rule->value, -5);
    EXPECT_EQ(rule->mode, -1);
    EXPECT_EQ(rule->type, 2);
    EXPECT_EQ(rule->offset, 1);
    table.MarkFirstEntry();
    EXPECT_TRUE(table.IsFirstEntryMarked());
}

TEST(StampMasterTableTest, ABadColumnOrRootLeavesTheListEmpty) {
    StampMasterTable table;
    EXPECT_EQ(ParseTableText(table.Stamps(), "StampMasterTable",
                        R"(<StampMasterTable><Row id="4"/><Row id="five"/></StampMasterTable>)"),
              kXmlTableBadData);
    EXPECT_EQ(table.StampCount(), 0);
    EXPECT_EQ(table.FindStamp(4), nullptr);
    EXPECT_EQ(ParseTableText(table.Rewards(), "StampRewardTable", R"(<Other><Row id="1"/></Other>)"), kXmlTableNoRoot);
    EXPECT_EQ(table.RewardCount(), 0);
}

TEST(StampMasterTableTest, AnUnstartedLoadCountsAsFinished) {
    StampMasterTable table;
    EXPECT_TRUE(table.FinishLoad());
    EXPECT_EQ(table.GetStampLoadState(), kTableLoadIdle);
}

} // namespace
} // namespace Vantor::Velk
