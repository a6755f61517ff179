#include "tools/GameDataWriter.h"

#include "tools/SampleGameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace Velk::Tools {
namespace {

TEST(GameDataWriterTest, WritesHeadingsEntriesAndEscapes) {
    GameDataWriter writer;
    writer.Set("Words", "plain", "text");
    writer.Set("Words", "spaced", "  two  ");
    writer.Set("Words", "escapes", "a\\b\nc\td");
    writer.Set("", "loose", "first of all");
    writer.Set("More", "empty", "");
    writer.Set("Words", "plain", "replaced"); // keeps its place
    writer.Set("More", "blank", "   ");
    std::string text;
    std::string error;
    ASSERT_TRUE(writer.Build(&text, &error)) << error;
    EXPECT_EQ(text, "loose = first of all\n"
                    "\n"
                    "[Words]\n"
                    "plain = replaced\n"
                    "spaced = \\s\\stwo\\s\\s\n"
                    "escapes = a\\\\b\\nc\\td\n"
                    "\n"
                    "[More]\n"
                    "empty = \n"
                    "blank = \\s\\s\\s\n");
    EXPECT_EQ(writer.SectionCount(), 3u);
}

TEST(GameDataWriterTest, RefusesNamesItCannotWrite) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"A]", "k", "v"},
        {"[A", "k", "v"},
        {" A", "k", "v"},
        {"A\n", "k", "v"},
        {"A", "", "v"},
        {"A", "k=", "v"},
        {"A", " k", "v"},
        {"A", "k\t", "v"},
        {"A", "[k", "v"},
        {"A", "#k", "v"},
        {"A", ";k", "v"},
        {"A", "k\n", "v"},
        {"A", "k", "carriage\rreturn"},
    };
    for (const Case& c : cases) {
        GameDataWriter writer;
        writer.Set(c.section, c.key, c.value);
        std::string text = "untouched";
        std::string error;
        EXPECT_FALSE(writer.Build(&text, &error)) << c.section << "/" << c.key;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(text, "untouched");
    }
}

TEST(GameDataWriterTest, SampleFileIsWrittenBelowTheWorkingFolder) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velk-gamedata-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(WriteSampleGameData(root, &error)) << error;
    std::ifstream file(root / Velk::Tools::kSampleGameDataPath, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();

    GameDataWriter writer;
    AddSampleGameData(&writer);
    std::string expected;
    ASSERT_TRUE(writer.Build(&expected, &error)) << error;
    EXPECT_EQ(contents.str(), expected);
    EXPECT_NE(expected.find("[HeroAvatar]\n"), std::string::npos);
    EXPECT_NE(expected.find("RaceTechnique.7.2.5 = "), std::string::npos);
    EXPECT_NE(expected.find("[CardRules]\n"), std::string::npos);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Velk::Tools
