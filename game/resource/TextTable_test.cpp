#include "game/resource/TextTable.h"

#include "engine/core/LogTestSupport.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

std::vector<uint8_t> TextTablePackage(const std::string& text, bool withFirst = true) {
    std::vector<::Velk::Tools::EmbEntry> entries;
    entries.push_back({"", withFirst ? std::vector<uint8_t>{1, 2, 3} : std::vector<uint8_t>{}});
    entries.push_back({"", std::vector<uint8_t>(text.begin(), text.end())});
    return ::Velk::Tools::BuildEmbContainer(entries, false);
}

TEST(TextTableTest, LinesGiveNumbersToNames) {
    const std::vector<uint8_t> image =
        TextTablePackage("3,three\r\n1,one,extra\n7\n8,\n2,two\n5,three\r\n4,four\r\n4,quatre");
    TextTable table(image.data(), image.size());
    ASSERT_NE(nullptr, table.firstEntry);
    EXPECT_EQ(1, table.firstEntry[0]);
    EXPECT_EQ(5, table.Lookup("three")); // a later line replaces the number
    EXPECT_EQ(1, table.Lookup("one"));   // columns after the second are ignored
    EXPECT_EQ(-1, table.Lookup("7"));
    EXPECT_EQ(-1, table.Lookup(""));
    EXPECT_EQ(4, table.Lookup("four"));  // two names with the same number are both found
    EXPECT_EQ(4, table.Lookup("quatre"));
    std::vector<std::string> names = {"stale"};
    table.GetNamesInNumberOrder(names);
    ASSERT_EQ(5u, names.size());
    EXPECT_EQ("one", names[0]);
    EXPECT_EQ("two", names[1]);
    EXPECT_EQ(names[2], names[3]); // number 4 twice: one of its names twice
    EXPECT_EQ("three", names[4]);
}

TEST(TextTableTest, BadInputGivesAnEmptyTable) {
    {
        TextTable table(nullptr, 0);
        EXPECT_EQ(0u, table.Size());
        EXPECT_EQ(nullptr, table.firstEntry);
    }
    {
        const std::vector<uint8_t> image = TextTablePackage("1,one\nx2,two", false);
        TextTable table(image.data(), image.size());
        EXPECT_EQ(nullptr, table.firstEntry);
        EXPECT_EQ(-1, table.Lookup("one"));
        EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "bad lexical cast"));
    }
    {
        std::vector<uint8_t> image = TextTablePackage("1,one");
        image.resize(image.size() - 2); // the text entry runs past the image
        TextTable table(image.data(), image.size());
        EXPECT_EQ(-1, table.Lookup("one"));
    }
}

} // namespace
} // namespace Vantor::Velk
