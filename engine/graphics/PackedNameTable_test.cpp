#include "engine/graphics/PackedNameTable.h"

#include "engine/core/Log.h"
#include "engine/core/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// Builds a table image: header, offset array at 16, then the names.
std::vector<uint8_t> MakeTable(const std::vector<std::string>& names, int16_t count) {
    std::vector<uint8_t> image(16, 0xEE); // header bytes 2..11 are never read
    auto put16 = [&](size_t at, uint16_t v) {
        image[at] = static_cast<uint8_t>(v);
        image[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            image[at + b] = static_cast<uint8_t>(v >> (8 * b));
        }
    };
    put16(0, static_cast<uint16_t>(count));
    put32(12, 16);
    image.resize(16 + 4 * names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        put32(16 + 4 * i, static_cast<uint32_t>(image.size()));
        image.insert(image.end(), names[i].begin(), names[i].end());
        image.push_back(0);
    }
    return image;
}

int32_t Find(const std::vector<uint8_t>& table, const char* name) {
    return NameTable::Find(table.data(), table.size(), name);
}

bool GraphicsLogHas(const std::string& text) {
    return Vantor::Testing::LogHas("Graphics", text);
}

TEST(NameTableTest, FindsNamesIgnoringLetterCase) {
    const std::vector<uint8_t> table = MakeTable({"root", "Bone_01", "NULL", "null", "attach[1]"}, 5);
    struct Case {
        const char* name;
        int32_t index;
    };
    const Case cases[] = {
        {"root", 0}, {"ROOT", 0},      {"bone_01", 1},   {"BONE_01", 1},    {"null", 2}, // "NULL" wins over "null"
        {"Null", 2}, {"attach[1]", 4}, {"ATTACH[1]", 4}, {"attach{1}", -1},              // only A-Z fold
        {"roo", -1}, {"roots", -1},    {"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(table, c.name), c.index) << c.name;
    }
}

TEST(NameTableTest, OnlyAsciiLettersFoldCase) {
    // 0xC0 and 0xE0 differ by 0x20 like a letter pair but are not letters.
    const std::vector<uint8_t> table = MakeTable({"\xC0x", "@"}, 2);
    EXPECT_EQ(Find(table, "\xE0x"), -1);
    EXPECT_EQ(Find(table, "\xC0X"), 0);
    EXPECT_EQ(Find(table, "`"), -1); // '@' + 0x20
    EXPECT_EQ(Find(table, "@"), 1);
}

TEST(NameTableTest, CountOfZeroOrBelowFindsNothing) {
    EXPECT_EQ(Find(MakeTable({}, 0), "null"), -1);
    EXPECT_EQ(Find(MakeTable({"null"}, 0), "null"), -1);
    EXPECT_EQ(Find(MakeTable({"null"}, -1), "null"), -1);
    EXPECT_EQ(Find(MakeTable({"a", "b", "c"}, 2), "c"), -1); // the count limits the search
}

TEST(NameTableTest, NullArgumentsFindNothing) {
    const std::vector<uint8_t> table = MakeTable({"a"}, 1);
    EXPECT_EQ(NameTable::Find(nullptr, 100, "a"), -1);
    EXPECT_EQ(NameTable::Find(table.data(), table.size(), nullptr), -1);
}

TEST(NameTableTest, RefusesOffsetsOutsideTheImage) {
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    // Shorter than the header.
    std::vector<uint8_t> table = MakeTable({"a"}, 1);
    EXPECT_EQ(NameTable::Find(table.data(), 15, "a"), -1);
    EXPECT_TRUE(GraphicsLogHas("shorter than its header"));

    // The offset array runs past the end: the count claims more names than there is room for.
    table = MakeTable({"a", "b"}, 2);
    table[0] = 200;
    EXPECT_EQ(Find(table, "a"), -1);
    EXPECT_TRUE(GraphicsLogHas("offset array of 200 names"));

    // The array offset itself points past the end.
    table = MakeTable({"a"}, 1);
    table[12] = 0xFF;
    table[13] = 0xFF;
    table[14] = 0xFF;
    table[15] = 0xFF;
    EXPECT_EQ(Find(table, "a"), -1);

    // A name offset past the end; entries before it are still found.
    table = MakeTable({"a", "b", "c"}, 3);
    table[20] = 0xF0;
    table[21] = 0xFF;
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    EXPECT_EQ(Find(table, "a"), 0);
    EXPECT_EQ(Find(table, "c"), -1);
    EXPECT_TRUE(GraphicsLogHas("name 1"));

    // The last name lacks its terminator inside the image.
    table = MakeTable({"a", "bb"}, 2);
    table.pop_back();
    EXPECT_EQ(Find(table, "bb"), -1);
    EXPECT_EQ(Find(table, "zz"), -1);
    EXPECT_EQ(Find(table, "a"), 0);
}

} // namespace
} // namespace Vantor
