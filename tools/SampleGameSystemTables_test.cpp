#include "tools/SampleGameSystemTables.h"

#include "platform/os/TempFolder.h"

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
    const Platform::Os::TestSupport::TempFolder temp("sample-tables");
    const auto root = temp.Path() / "sample_game_system_tables";
    std::string error;
    ASSERT_TRUE(WriteSampleGameSystemTables(root, &error)) << error;
    const std::filesystem::path folder = root / "resource" / "mox7" / "common" / "data";
    EXPECT_EQ(ReadAll(folder / "StampMasterTable.xml"), SampleStampMasterTableXml());
    EXPECT_EQ(ReadAll(folder / "StampRewardTable.xml"), SampleStampRewardTableXml());
    EXPECT_EQ(ReadAll(folder / "LevelUpRewardTable.xml"), SampleLevelUpRewardTableXml());
    EXPECT_EQ(ReadAll(root / "resource/mox7/bgm_setting/data/BgmSettingBgmListTable.xml"), SampleBgmListTableXml());
}

TEST(SampleGameSystemTables, ReportsAnUnwritableRoot) {
    const Platform::Os::TestSupport::TempFolder temp("sample-tables");
    const auto root = temp.Path() / "sample_game_system_tables_file";
    std::ofstream(root) << "a file, not a folder";
    std::string error;
    EXPECT_FALSE(WriteSampleGameSystemTables(root, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Velk::Tools
