#include "tools/SampleGameSystemTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Velk::Tools {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SampleGameSystemTables, WritesTheThreeTablesBelowTheMox7DataFolder) {
    const auto root = std::filesystem::path(testing::TempDir()) / "sample_game_system_tables";
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(WriteSampleGameSystemTables(root, &error)) << error;
    const std::filesystem::path folder = root / "resource" / "mox7" / "common" / "data";
    EXPECT_EQ(ReadAll(folder / "StampMasterTable.xml"), SampleStampMasterTableXml());
    EXPECT_EQ(ReadAll(folder / "StampRewardTable.xml"), SampleStampRewardTableXml());
    EXPECT_EQ(ReadAll(folder / "LevelUpRewardTable.xml"), SampleLevelUpRewardTableXml());
    EXPECT_EQ(ReadAll(root / "resource/mox7/bgm_setting/data/BgmSettingBgmListTable.xml"), SampleBgmListTableXml());
    std::filesystem::remove_all(root);
}

TEST(SampleGameSystemTables, ReportsAnUnwritableRoot) {
    const auto root = std::filesystem::path(testing::TempDir()) / "sample_game_system_tables_file";
    std::filesystem::remove_all(root);
    std::ofstream(root) << "a file, not a folder";
    std::string error;
    EXPECT_FALSE(WriteSampleGameSystemTables(root, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(root);
}

} // namespace
} // namespace Velk::Tools
