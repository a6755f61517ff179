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

} // namespace
} // namespace Vantor::Velk
