#include "game/resource/GameDataFile.h"

#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/GameData.h"

#include "engine/core/Log.h"
#include "tools/GameDataWriter.h"
#include "engine/core/LogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::Bytes;

bool ResourceLogHas(const std::string& text) {
    return Vantor::Testing::LogHas("Resource", text);
}

std::string Value(const GameDataFile& file, const char* section, const char* key) {
    const std::string* value = file.Find(section, key);
    return value != nullptr ? *value : "<absent>";
}

TEST(GameDataFileTest, ParsesSectionsEntriesCommentsAndEscapes) {
    const std::string text = "\xEF\xBB\xBF"
                             "top = before any heading\r\n"
                             "# a comment\n"
                             "   ; another comment\n"
                             "\n"
                             "[ First ]\n"
                             "  name   =  a value with  inner  spaces  \n"
                             "equation = a = b\n"
                             "escaped = \\sline1\\nline2\\ttab\\\\end\\s\n"
                             "empty =\n"
                             "utf8 = 仮の技\n"
                             "[Second]\r\n"
                             "name = other\n"
                             "hash = # not a comment\n";
    GameDataFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(text, &error)) << error;

    ASSERT_EQ(file.Sections().size(), 3u);
    EXPECT_EQ(file.Sections()[0].Name(), "");
    EXPECT_EQ(file.Sections()[1].Name(), "First");
    EXPECT_EQ(file.Sections()[2].Name(), "Second");

    struct Case {
        const char* section;
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"", "top", "before any heading"},
        {"First", "name", "a value with  inner  spaces"},
        {"First", "equation", "a = b"},
        {"First", "escaped", " line1\nline2\ttab\\end "},
        {"First", "empty", ""},
        {"First", "utf8", "仮の技"},
        {"Second", "name", "other"},
        {"Second", "hash", "# not a comment"},
        {"Second", "missing", "<absent>"},
        {"second", "name", "<absent>"}, // names are case-sensitive
        {"Third", "name", "<absent>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(file, c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    EXPECT_STREQ(file.FindText("Second", "name"), "other");
    EXPECT_EQ(file.FindText("Second", "missing"), nullptr);

    // Entries keep file order.
    const GameDataSection* first = file.FindSection("First");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Entries().size(), 5u);
    EXPECT_EQ(first->Entries()[0].key, "name");
    EXPECT_EQ(first->Entries()[4].key, "utf8");
}

TEST(GameDataFileTest, RefusesBadTextsWholeAndNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[A]\nkey = 1\njust words\n", "line 3: line is neither"},
        {"[A\n", "line 1: section heading without a closing bracket"},
        {"[]\n", "line 1: empty section name"},
        {"[ ]\n", "line 1: empty section name"},
        {"[A]b]\n", "line 1: bracket inside"},
        {"[A]\nx = 1\n[A]\n", "line 3: section [A] appears twice"},
        {"[A]\nx = 1\nx = 2\n", "line 3: key x appears twice"},
        {"[A]\n = 1\n", "line 2: empty key"},
        {"[A]\nx = bad \\q escape\n", "line 2: unknown escape \\q"},
        {"[A]\nx = trailing \\\n", "line 2: backslash at the end"},
    };
    for (const Case& c : cases) {
        GameDataFile file;
        ASSERT_TRUE(file.Parse("[Old]\nkept = no\n"));
        std::string error;
        EXPECT_FALSE(file.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
        EXPECT_TRUE(file.Empty()) << c.text;
        EXPECT_EQ(file.Find("Old", "kept"), nullptr);
    }
}

TEST(GameDataFileTest, EmptyTextIsAnEmptyFile) {
    GameDataFile file;
    EXPECT_TRUE(file.Parse(""));
    EXPECT_TRUE(file.Empty());
    EXPECT_TRUE(file.Parse("# only a comment\n\n"));
    EXPECT_TRUE(file.Empty());
}

TEST(GameDataFileTest, WriterOutputReadsBackUnchanged) {
    const std::vector<std::string> values = {
        "",          " ",          "  leading", "trailing  ", "in  side",  "back\\slash", "\\n literally",
        "new\nline", "\ttabbed\t", "a = b",     "# hash",     "[bracket]", "仮の昇格技",  "\\",
    };
    ::Velk::Tools::GameDataWriter writer;
    for (size_t i = 0; i < values.size(); ++i) {
        writer.Set("Values", "v." + std::to_string(i), values[i]);
    }
    writer.Set("", "unnamed", "first");
    writer.Set("Other", "key with spaces", "x");
    std::string text;
    std::string error;
    ASSERT_TRUE(writer.Build(&text, &error)) << error;

    GameDataFile file;
    ASSERT_TRUE(file.Parse(text, &error)) << error << "\n" << text;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(Value(file, "Values", ("v." + std::to_string(i)).c_str()), values[i]) << i;
    }
    EXPECT_EQ(Value(file, "", "unnamed"), "first");
    EXPECT_EQ(Value(file, "Other", "key with spaces"), "x");
}

class GameDataLoadTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
        WriteArchive(1, {
                            {"gamedata/good.txt", Bytes("[A]\nkey = value\n"), false, ""},
                            {"gamedata/bad.txt", Bytes("[A]\nno equals sign\n"), false, ""},
                            {"gamedata/empty.txt", Bytes(""), false, ""},
                        });
        ASSERT_EQ(StartManager(), 1);
    }
    void TearDown() override {
        GameData::Reset();
        ArchiveTest::TearDown();
    }
};

TEST_F(GameDataLoadTest, LoadsThroughTheFileLayer) {
    GameDataFile file;
    ASSERT_TRUE(file.Load("resource/common/gamedata/good.txt"));
    EXPECT_EQ(Value(file, "A", "key"), "value");
    EXPECT_TRUE(file.Load("resource/common/gamedata/empty.txt"));
    EXPECT_TRUE(file.Empty());
}

TEST_F(GameDataLoadTest, MissingOrBadFileLeavesItEmptyWithALogLine) {
    GameDataFile file;
    ASSERT_TRUE(file.Load("resource/common/gamedata/good.txt"));
    EXPECT_FALSE(file.Load("resource/common/gamedata/missing.txt"));
    EXPECT_TRUE(file.Empty());
    EXPECT_TRUE(ResourceLogHas("game data resource/common/gamedata/missing.txt could not be read (error -7)"));

    ASSERT_TRUE(file.Load("resource/common/gamedata/good.txt"));
    EXPECT_FALSE(file.Load("resource/common/gamedata/bad.txt"));
    EXPECT_TRUE(file.Empty());
    EXPECT_TRUE(ResourceLogHas("game data resource/common/gamedata/bad.txt rejected: line 2"));

    EXPECT_FALSE(file.Load(nullptr));
}

TEST_F(GameDataLoadTest, ProcessWideDataLoadsInstallsAndResets) {
    ASSERT_TRUE(GameData::Load("resource/common/gamedata/good.txt"));
    EXPECT_EQ(Value(GameData::Get(), "A", "key"), "value");

    GameDataFile installed;
    ASSERT_TRUE(installed.Parse("[B]\nk = installed\n"));
    GameData::Install(installed);
    EXPECT_EQ(Value(GameData::Get(), "B", "k"), "installed");
    EXPECT_EQ(GameData::Get().Find("A", "key"), nullptr);

    // After a reset the first Get reads the standard file, which these archives do not hold.
    GameData::Reset();
    EXPECT_TRUE(GameData::Get().Empty());
    EXPECT_TRUE(ResourceLogHas(GameData::kFilePath));

    EXPECT_FALSE(GameData::Load("resource/common/gamedata/bad.txt"));
    EXPECT_TRUE(GameData::Get().Empty());
}

} // namespace
} // namespace Vantor::Velk
