#include "game/menu/stadium/TextDataFileTable.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantor::Velk {
namespace {

TEST(TextDataFileTableTest, PathsGiveTheirIndexExactly) {
    std::set<std::string> distinct;
    for (int32_t i = 0; i < kTextDataFileCount; ++i) {
        EXPECT_EQ(GetTextDataFileIndex(TextDataFileTable()[static_cast<size_t>(i)]), i);
        distinct.insert(TextDataFileTable()[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_EQ(GetTextDataFileIndex("resource/text/Age/Age.dat"), 7);
    EXPECT_EQ(GetTextDataFileIndex("resource/text/xorm_sys_text.dat"), 6);
    const char* misses[] = {"resource/text/age/age.dat", "resource\\text\\Age\\Age.dat", "resource/text/Age/Age",
                            "resource/text/Age/Age.dat2", ""};
    for (const char* miss : misses) {
        EXPECT_EQ(GetTextDataFileIndex(miss), -1) << miss;
    }
    // Entries 1 and 3 share their tag; 0, 2 and 4 have tags of their own.
    const auto tag = [](int i) { return TextDataFileTable()[static_cast<size_t>(i)].substr(21, 3); };
    EXPECT_EQ(tag(1), tag(3));
    EXPECT_EQ(std::set<std::string>({tag(0), tag(1), tag(2), tag(4)}).size(), 4u);
}

} // namespace
} // namespace Vantor::Velk
