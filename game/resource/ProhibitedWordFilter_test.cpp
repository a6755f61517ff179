#include "game/resource/ProhibitedWordFilter.h"

#include "game/data/SaveCommonData.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"

#include "tools/WordListWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

constexpr size_t kEnglish = static_cast<size_t>(Language::English);
constexpr size_t kFrench = static_cast<size_t>(Language::French);
constexpr size_t kItalian = static_cast<size_t>(Language::Italian);

ProhibitedWordLists Parse(std::string_view plain) {
    ProhibitedWordLists lists;
    lists[0].push_back("stale"); // emptied by the parse
    ProhibitedWordFilter::ParseLists(plain, &lists);
    return lists;
}

using Words = std::vector<std::string>;

TEST(ProhibitedWordLists, ColumnsFillTheirLanguages) {
    ProhibitedWordLists lists = Parse("one,deux\nsolo\n");
    EXPECT_EQ(lists[kEnglish], (Words{"one", "solo"}));
    EXPECT_EQ(lists[kFrench], (Words{"deux"}));
    EXPECT_TRUE(lists[static_cast<size_t>(Language::Japanese)].empty());

    lists = Parse("e,f,i,g,s,r,b,l,ninth,tenth\n");
    const Language order[] = {Language::English,
                              Language::French,
                              Language::Italian,
                              Language::German,
                              Language::Spanish,
                              Language::Russian,
                              Language::BrazilianPortuguese,
                              Language::LatinAmericanSpanish};
    const char* words[] = {"e", "f", "i", "g", "s", "r", "b", "l"};
    for (size_t column = 0; column < 8; ++column) {
        EXPECT_EQ(lists[static_cast<size_t>(order[column])], (Words{words[column]})) << column;
        EXPECT_EQ(ProhibitedWordFilter::ListLanguage(column), static_cast<int32_t>(order[column]));
    }
    EXPECT_EQ(ProhibitedWordFilter::ListLanguage(8), -1);
    EXPECT_TRUE(lists[static_cast<size_t>(Language::Japanese)].empty());
}

TEST(ProhibitedWordLists, LinesNeedALineFeed) {
    EXPECT_EQ(Parse("first\nlast")[kEnglish], (Words{"first"}));
    EXPECT_EQ(Parse("first\nlast\n")[kEnglish], (Words{"first", "last"}));
    EXPECT_EQ(Parse(std::string("first\n\0\0\0", 9))[kEnglish], (Words{"first"})); // the zero tail is no line
    EXPECT_EQ(Parse("a\r\nb\r\n")[kEnglish], (Words{"a", "b"}));
    EXPECT_EQ(Parse("a\rb\n")[kEnglish], (Words{"a\rb"}));
}

TEST(ProhibitedWordLists, QuotesCommasAndEmptyColumns) {
    // Empty columns fill nothing; a trailing comma adds no column.
    ProhibitedWordLists lists = Parse("a,,c,\n\n,x\n");
    EXPECT_EQ(lists[kEnglish], (Words{"a"}));
    EXPECT_EQ(lists[kFrench], (Words{"x"}));
    EXPECT_EQ(lists[kItalian], (Words{"c"}));

    // A comma survives only right after a double quote; other commas separate columns.
    lists = Parse("\"x,y\",z\n");
    EXPECT_EQ(lists[kEnglish], (Words{"x"}));
    EXPECT_EQ(lists[kFrench], (Words{"y,z"}));
    lists = Parse("\"quoted\" word,#hash\n");
    EXPECT_EQ(lists[kEnglish], (Words{"quoted word"}));
    EXPECT_EQ(lists[kFrench], (Words{",hash"}));
    lists = Parse("a/b,c\n");
    EXPECT_EQ(lists[kEnglish], (Words{"a"}));
    EXPECT_EQ(lists[kFrench], (Words{"b"}));
    EXPECT_EQ(lists[kItalian], (Words{"c"}));
}

TEST(ProhibitedWordLists, SeparatorTable) {
    const std::string separators("\0\r !\"&'()+,-./:;<=>?[\\]_`{|}~", 29);
    int count = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const bool expected = separators.find(static_cast<char>(byte)) != std::string::npos;
        EXPECT_EQ(ProhibitedWordFilter::IsSeparator(static_cast<uint8_t>(byte)), expected) << byte;
        count += expected ? 1 : 0;
    }
    EXPECT_EQ(count, 29);
}

TEST(TextFilterBase, AcceptsEveryText) {
    TextFilter filter;
    int32_t ok = 0;
    EXPECT_EQ(filter.CheckAll("anything", &ok), 1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(filter.Prepare(), 1);
}

// A filter whose slots give chosen results, for the combination rules of CheckAll.
class ScriptedFilter : public TextFilter {
public:
    ScriptedFilter(int32_t first, int32_t firstOk, int32_t second, int32_t secondOk)
        : m_first(first), m_firstOk(firstOk), m_second(second), m_secondOk(secondOk) {}
    int32_t Check(std::string, int32_t* ok) override {
        *ok = m_firstOk;
        return m_first;
    }
    int32_t CheckRef(const std::string&, int32_t* ok) override {
        *ok = m_secondOk;
        return m_second;
    }

private:
    int32_t m_first, m_firstOk, m_second, m_secondOk;
};

TEST(TextFilterBase, CheckAllCombinesBothSlots) {
    struct Case {
        int32_t first, firstOk, second, secondOk, status, ok;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1}, {1, 0, 1, 1, 1, 0}, {1, 1, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1},
        {0, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1}, {0, 2, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptedFilter filter(c.first, c.firstOk, c.second, c.secondOk);
        int32_t ok = -1;
        EXPECT_EQ(filter.CheckAll("text", &ok), c.status);
        EXPECT_EQ(ok, c.ok);
    }
}

class ProhibitedWordFilterTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        m_common = std::make_unique<SaveCommonData>();
        m_common->SetLanguage(static_cast<int32_t>(Language::English));
    }
    void TearDown() override {
        m_common.reset();
        ArchiveTest::TearDown();
    }

    // Puts the list file into the archive of "resource/mox7" and starts the binder manager.
    void InstallListFile(const std::vector<uint8_t>& image) {
        WriteArchive(8, {{"steam/_.data", image, false, ""}});
        ASSERT_EQ(StartManager(), 1);
    }

    std::vector<uint8_t> ListImage(const ::Velk::Tools::WordListWriter& writer) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(writer.Build(m_keys.WordListKey(), m_keys.WordListIv(), &image, &error)) << error;
        return image;
    }

    int32_t CheckText(ProhibitedWordFilter& filter, const std::string& text) {
        int32_t ok = -1;
        EXPECT_EQ(filter.CheckAll(text, &ok), 1);
        return ok;
    }

    std::unique_ptr<SaveCommonData> m_common;
};

TEST_F(ProhibitedWordFilterTest, WholeWordExamples) {
    ::Velk::Tools::WordListWriter writer;
    writer.AddLine({"abc", "chat"});
    writer.AddLine({"cat"});
    InstallListFile(ListImage(writer));
    ProhibitedWordFilter filter(&m_keys);
    ASSERT_EQ(filter.Lists()[kEnglish], (Words{"abc", "cat"}));

    struct Case {
        const char* text;
        int32_t ok;
    };
    const Case cases[] = {
        {"abc", 0},
        {"xabc", 1},
        {"abcd", 1},
        {"a-abc!", 0},
        {"#abc", 1},
        {"ABC", 0},
        {"say Abc.", 0},
        {"bobcat catx", 1}, // a letter before the first, a letter after the second
        {"bobcat cat", 0},
        {"xcatx,cat", 0},
        {"abcabc", 1},
        {"\xC3\xA9"
         "abc",
         1}, // a multi-byte character is no separator
        {"", 1},
        {"chat", 1}, // a French word
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(CheckText(filter, testCase.text), testCase.ok) << testCase.text;
    }
    int32_t ok = -1;
    EXPECT_EQ(filter.Contains("ABC", &ok), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(filter.Check("fine", &ok), 1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(filter.CheckRef("cat!", &ok), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(filter.Prepare(), 1);
}

TEST_F(ProhibitedWordFilterTest, TheLanguageSettingChoosesTheList) {
    ::Velk::Tools::WordListWriter writer;
    writer.AddLine({"abc", "chat"});
    InstallListFile(ListImage(writer));
    ProhibitedWordFilter filter(&m_keys);

    m_common->SetLanguage(static_cast<int32_t>(Language::French));
    EXPECT_EQ(CheckText(filter, "le chat"), 0);
    EXPECT_EQ(CheckText(filter, "abc"), 1);
    m_common->SetLanguage(static_cast<int32_t>(Language::Japanese));
    EXPECT_EQ(CheckText(filter, "abc chat"), 1);
    m_common->SetLanguage(77); // not a language: the English list
    EXPECT_EQ(CheckText(filter, "abc"), 0);
}

TEST_F(ProhibitedWordFilterTest, AnUnreadableFileLetsEveryTextPass) {
    ::Velk::Tools::WordListWriter writer;
    writer.AddLine({"abc"});
    std::vector<uint8_t> image = ListImage(writer);

    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<uint8_t> truncated(image.begin(), image.end() - 3); // not a whole block
    std::vector<uint8_t> wrongPadding = image;
    wrongPadding.back() ^= 0x5A; // the padding breaks
    const Case cases[] = {{"bad length", truncated}, {"bad padding", wrongPadding}, {"empty", {}}};
    for (const Case& testCase : cases) {
        StopManager();
        InstallListFile(testCase.image);
        ProhibitedWordFilter filter(&m_keys);
        for (const Words& list : filter.Lists()) {
            EXPECT_TRUE(list.empty()) << testCase.what;
        }
        EXPECT_EQ(CheckText(filter, "abc"), 1) << testCase.what;
        EXPECT_EQ(filter.LoadLists(), 0) << testCase.what;
    }
}

TEST_F(ProhibitedWordFilterTest, AMissingFileOrKeyLeavesTheListsAsTheyWere) {
    WriteArchive(8, {{"steam/other.data", {1, 2, 3}, false, ""}});
    ASSERT_EQ(StartManager(), 1);
    ProhibitedWordFilter missing(&m_keys);
    EXPECT_EQ(missing.LoadLists(), 0);
    EXPECT_EQ(CheckText(missing, "abc"), 1);

    StopManager();
    ::Velk::Tools::WordListWriter writer;
    writer.AddLine({"abc"});
    InstallListFile(ListImage(writer));
    ProhibitedWordFilter loaded(&m_keys);
    EXPECT_EQ(loaded.LoadLists(), 1);
    EXPECT_EQ(CheckText(loaded, "abc"), 0);

    ProhibitedWordFilter keyless(nullptr);
    EXPECT_EQ(keyless.LoadLists(), 0);
    EXPECT_EQ(CheckText(keyless, "abc"), 1);
}

TEST(ProhibitedWordDecipher, OutputKeepsTheZeroTail) {
    const std::string key = "0123456789abcdef0123456789ABCDEF";
    const std::string iv = "fedcba9876543210FEDCBA9876543210";
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WordListWriter::Encipher("abc\n", key, iv, &image, &error)) << error;
    ASSERT_EQ(image.size(), 16u);
    std::string plain;
    ASSERT_TRUE(ProhibitedWordFilter::Decipher(image.data(), image.size(), key, iv, &plain, &error)) << error;
    EXPECT_EQ(plain.size(), 32u); // ((16 / 32) + 1) * 32
    EXPECT_EQ(plain, std::string("abc\n") + std::string(28, '\0'));
    EXPECT_FALSE(ProhibitedWordFilter::Decipher(image.data(), image.size(), "short", iv, &plain, &error));
}

} // namespace
} // namespace Vantor::Velk
