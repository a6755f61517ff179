#include "game/menu/character/CharaInitialFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// The label of the group a reading joins with a language's table ("" when none).
std::string GroupOf(int32_t language, const std::u16string& reading) {
    const CharaInitialFilterTable& table = CharaInitialFilterTables(language);
    const int32_t entry = table.FindEntry(reading);
    return entry < 0 ? std::string() : table.Entries()[static_cast<size_t>(entry)].label;
}

TEST(CharaInitialFiltersTest, TablesHaveTheirEntriesAndLanguagesOutsideTheRangeReadEnglish) {
    const size_t counts[] = {46, 26, 26, 26, 30, 27, 27, 26, 33};
    for (int32_t language = 0; language < 9; ++language) {
        EXPECT_EQ(counts[language], CharaInitialFilterTables(language).Entries().size()) << language;
        for (const CharaInitialFilter& filter : CharaInitialFilterTables(language).Entries()) {
            EXPECT_NE(nullptr, filter.pattern) << filter.label;
        }
    }
    EXPECT_EQ(&CharaInitialFilterTables(1), &CharaInitialFilterTables(9));
    EXPECT_EQ(&CharaInitialFilterTables(1), &CharaInitialFilterTables(-1));
    EXPECT_EQ("A", CharaInitialFilterTables(1).Entries().front().label);
    EXPECT_EQ("Z", CharaInitialFilterTables(1).Entries().back().label);
    EXPECT_EQ("Ñ", CharaInitialFilterTables(6).Entries()[14].label);
    EXPECT_EQ("Я", CharaInitialFilterTables(8).Entries().back().label);
}

TEST(CharaInitialFiltersTest, ReadingsJoinTheGroupOfTheirFirstLetter) {
    struct Case {
        int32_t language;
        std::u16string reading;
        const char* group;
    };
    const Case cases[] = {
        {0, u"っぱ", "つ"},     {0, u"ヅラ", "つ"},   {0, u"ぱん", "は"},     {0, u"ヴァン", "う"},
        {0, u"ヵ", "か"},       {0, u"ヶ", "け"},     {0, u"ーあ", ""},       {0, u"\u3094あ", ""},
        {0, u"あばたー", "あ"}, {0, u"ん", "ん"},     {0, u"１２", ""},       {0, u"", ""},
        {3, u"Œuf", "O"},       {2, u"Œuf", ""},      {2, u"Èra", "E"},       {4, u"Äpfel", "Ä"},
        {4, u"äpfel", "Ä"},     {4, u"Apfel", "A"},   {4, u"ßa", "ß"},        {5, u"Ñu", "Ñ"},
        {6, u"ñu", "Ñ"},        {5, u"Ábaco", ""},    {5, u"abaco", "A"},     {7, u"Ção", "C"},
        {8, u"ёлка", "Ё"},      {8, u"Яблоко", "Я"},  {1, u"zed", "Z"},       {9, u"zed", "Z"},
        {-1, u"Èra", ""},       {1, u"1st", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.group, GroupOf(c.language, c.reading)) << c.language << " " << c.group;
    }
}

TEST(CharaInitialFiltersTest, PatternsMatchTheirFirstCodeUnit) {
    const auto pattern = CharaInitialPattern::Compile(u"^[っ-づッ-ヅ]+");
    ASSERT_NE(nullptr, pattern);
    EXPECT_TRUE(pattern->Matches(u"つ"));
    EXPECT_TRUE(pattern->Matches(u"ヅあ"));
    EXPECT_FALSE(pattern->Matches(u"て"));
    EXPECT_FALSE(pattern->Matches(u""));
    const auto empty = CharaInitialPattern::Compile(u"");
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->Matches(u""));
    EXPECT_TRUE(empty->Matches(u"x"));
    EXPECT_EQ(nullptr, CharaInitialPattern::Compile(u"[ab]"));
    EXPECT_EQ(nullptr, CharaInitialPattern::Compile(u"^[b-a]+"));
    EXPECT_EQ(nullptr, CharaInitialPattern::Compile(u"^[\\d]+"));
}

TEST(CharaInitialFiltersTest, GroupingKeepsListOrderSharesPatternsAndResets) {
    std::vector<Menu::MenuCharaSelectListItemData> entries;
    const std::vector<std::u16string> readings = {u"かい", u"あお", u"がく", u"ーん", u"かぜ"};
    for (const std::u16string& reading : readings) {
        entries.emplace_back("n", 0, 0, reading, 1, 1);
    }
    std::vector<CharaInitialGroup> groups;
    GroupCharaReadings(0, entries, &groups);
    ASSERT_EQ(46u, groups.size());
    const CharaInitialGroup& ka = groups[5];
    EXPECT_EQ("か", ka.label());
    EXPECT_EQ(1, ka.hasMembers());
    ASSERT_EQ(3u, ka.members().size());
    EXPECT_EQ(&entries[0], ka.members()[0]);
    EXPECT_EQ(&entries[2], ka.members()[1]);
    EXPECT_EQ(&entries[4], ka.members()[2]);
    EXPECT_EQ(1u, groups[0].members().size());
    EXPECT_EQ(0, groups[1].hasMembers());
    EXPECT_TRUE(groups[1].members().empty());
    // Groups share the table's compiled patterns.
    EXPECT_EQ(CharaInitialFilterTables(0).Entries()[5].pattern.get(), ka.pattern().get());

    CharaInitialGroup group = groups[5];
    group.Reset();
    EXPECT_EQ("", group.label());
    EXPECT_EQ(0, group.hasMembers());
    EXPECT_TRUE(group.members().empty());
    ASSERT_NE(nullptr, group.pattern());
    EXPECT_TRUE(group.pattern()->IsEmptyPattern());
    group.Join(&entries[1]);
    group.Set("い", CharaInitialFilterTables(0).Entries()[1].pattern);
    EXPECT_EQ("い", group.label());
    EXPECT_EQ(0, group.hasMembers());
    EXPECT_TRUE(group.members().empty());
}

} // namespace
} // namespace Vantor::Velk
