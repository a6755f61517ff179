#include "tools/BattleTableWriter.h"

#include "tools/SampleBattleTables.h"

#include "platform/archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {
namespace {

int32_t Int32At(const std::vector<uint8_t>& image, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, image.data() + offset, sizeof(value));
    return value;
}

uint64_t Uint64At(const std::vector<uint8_t>& image, size_t offset) {
    uint64_t value = 0;
    std::memcpy(&value, image.data() + offset, sizeof(value));
    return value;
}

TEST(BattleTableWriterTest, FileTableLayout) {
    BattleTableWriter writer;
    BattleFileRow row;
    row.folder = "Battle/common/";
    row.label = "BASE";
    row.names[0] = "BBBASE.emb";
    ASSERT_TRUE(writer.AddRow(0, row));
    row.names[0] = "BGCMN.emb";
    ASSERT_TRUE(writer.AddRow(1, row));
    ASSERT_TRUE(writer.AddRow(6, row));
    EXPECT_FALSE(writer.AddRow(8, row));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.BuildFileTable(&image, &error)) << error;
    EXPECT_EQ(Int32At(image, 4), 1);
    EXPECT_EQ(Int32At(image, 8), 1);
    EXPECT_EQ(Int32At(image, 28), 1);
    // Name rows back to back after the 232-byte header.
    EXPECT_EQ(Uint64At(image, 40), 232u);
    EXPECT_EQ(Uint64At(image, 48), 232u + 416u);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 232 + 416), "BGCMN.emb");
    // Group 6 has no label column; groups 0 and 1 have one each.
    EXPECT_EQ(Uint64At(image, 104 + 8 * 6), 0u);
    const uint64_t labels = Uint64At(image, 104);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + labels), "BASE");
    const uint64_t folders = Uint64At(image, 168);
    EXPECT_EQ(image.size(), folders + 3 * 128);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + folders + 2 * 128), "Battle/common/");
}

TEST(BattleTableWriterTest, TextsThatDoNotFitAreRefused) {
    BattleTableWriter names;
    BattleFileRow row;
    row.names[0] = std::string(32, 'B');
    names.AddRow(0, row);
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(names.BuildFileTable(&image, &error));
    EXPECT_NE(error.find("32-byte"), std::string::npos);

    BattleTableWriter folders;
    BattleFileRow longFolder;
    longFolder.folder = std::string(128, 'f');
    folders.AddRow(0, longFolder);
    EXPECT_FALSE(folders.BuildFileTable(&image, &error));

    BattleTableWriter effects;
    effects.AddEffectId({std::string(31, 'e'), 0, 0, 0, -1});
    EXPECT_TRUE(effects.BuildEffectIdTable(&image, &error));
    EXPECT_EQ(image.size(), 12u + 48u);
    effects.AddEffectId({std::string(32, 'e'), 0, 0, 0, -1});
    EXPECT_FALSE(effects.BuildEffectIdTable(&image, &error));
}

TEST(BattleTableWriterTest, SampleTablesAreWrittenBelowResourceBattle) {
    Platform::Archive::TestSupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSampleBattleTables(folder.Path(), &error)) << error;
    const std::filesystem::path battle = folder.Path() / "resource" / "Battle";
    EXPECT_TRUE(std::filesystem::exists(battle / "QVFileTable64.bin"));
    EXPECT_EQ(std::filesystem::file_size(battle / "QVEfctIDTable.etb"), 12u + 48u);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "resource" / kSampleBattleBaseFolder / kSampleBattleBaseName));
}

} // namespace
} // namespace Velk::Tools
