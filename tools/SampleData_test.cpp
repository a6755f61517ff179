#include "tools/SampleData.h"

#include "game/resource/CpkBinderManager.h"
#include "tools/SampleGameData.h"
#include "tools/SampleSound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

TEST(SampleData, WritesEveryArchiveAndTheLooseFilesBelowRoot) {
    auto root = std::filesystem::path(testing::TempDir()) / "sample_data_test";
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(Velk::Tools::SampleData::Write(root, &error)) << error;
    for (const auto& row : Vantor::Velk::ArchiveTable) {
        EXPECT_TRUE(std::filesystem::is_regular_file(root / row.archiveFile)) << row.archiveFile;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(root / Velk::Tools::kSampleAcfPath));
    EXPECT_TRUE(std::filesystem::is_regular_file(root / Velk::Tools::kSampleGameDataPath));
    // Writing again over an existing tree succeeds.
    EXPECT_TRUE(Velk::Tools::SampleData::Write(root, &error)) << error;
    std::filesystem::remove_all(root);
}

TEST(SampleData, ReportsUnwritableRoot) {
    auto root = std::filesystem::path(testing::TempDir()) / "sample_data_file";
    std::filesystem::remove_all(root);
    {
        FILE* f = std::fopen(root.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::string error;
    EXPECT_FALSE(Velk::Tools::SampleData::Write(root, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    std::filesystem::remove(root);
}

} // namespace
