#include "game/battle/demo/DemoCommandTable.h"

#include "game/battle/demo/DemoCommandNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Vantor::Velk {
namespace {

TEST(DemoCommandTableTest, BuildIndexesEveryRowByName) {
    DemoCommandTable::Clear();
    EXPECT_EQ(DemoCommandTable::GetIndexSize(), 0u);
    EXPECT_EQ(DemoCommandTable::FindId("ＥＮＤ"), -1);
    DemoCommandTable::Build();
    ASSERT_EQ(DemoCommandTable::GetRowCount(), 237u);
    EXPECT_EQ(DemoCommandTable::GetIndexSize(), 237u);
    for (size_t row = 0; row < kDemoCommandCount; ++row) {
        EXPECT_EQ(DemoCommandTable::FindId(kDemoCommandNames[row]), static_cast<int32_t>(row)) << row;
    }
    EXPECT_EQ(DemoCommandTable::FindId("ＥＮＤ"), 0);
    EXPECT_EQ(DemoCommandTable::FindId("位置セット４"), 3);
    EXPECT_EQ(DemoCommandTable::FindId("位置セット５"), 4);
    // Names are compared byte by byte: no trimming, no partial match.
    EXPECT_EQ(DemoCommandTable::FindId("位置セット"), -1);
    EXPECT_EQ(DemoCommandTable::FindId(""), -1);
}

TEST(DemoCommandTableTest, BuildTwiceKeepsOneEntryPerRowAndClearEmpties) {
    DemoCommandTable::Build();
    DemoCommandTable::Build();
    EXPECT_EQ(DemoCommandTable::GetIndexSize(), 237u);
    DemoCommandTable::Clear();
    EXPECT_EQ(DemoCommandTable::GetIndexSize(), 0u);
    EXPECT_EQ(DemoCommandTable::FindId("位置セット４"), -1);
}

TEST(DemoCommandTableTest, NamesAreUniqueAndFitTheirField) {
    std::set<std::string> names;
    for (size_t row = 0; row < kDemoCommandCount; ++row) {
        const std::string name = kDemoCommandNames[row];
        EXPECT_LE(name.size(), 71u) << row;
        EXPECT_TRUE(names.insert(name).second) << row;
    }
}

} // namespace
} // namespace Vantor::Velk
