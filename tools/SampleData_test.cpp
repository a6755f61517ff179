#include "tools/SampleData.h"

#include "game/resource/CpkBinderManager.h"
#include "tools/SampleGameData.h"
#include "tools/SampleSound.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

TEST(SampleData, WritesEveryArchiveAndTheLooseFilesBelowRoot) {
    const Platform::Os::TestSupport::TempFolder temp("sample-data");
    const auto root = temp.Path() / "sample_data_test";
    std::string error;
    ASSERT_TRUE(Velk::Tools::SampleData::Write(root, &error)) << error;
    for (const auto& row : Vantor::Velk::ArchiveTable) {
        EXPECT_TRUE(std::filesystem::is_regular_file(root / row.archiveFile)) << row.archiveFile;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(root / Velk::Tools::kSampleAcfPath));
    EXPECT_TRUE(std::filesystem::is_regular_file(root / Velk::Tools::kSampleGameDataPath));
    // Writing again over an existing tree succeeds (the small card database is enough for that).
    EXPECT_TRUE(Velk::Tools::SampleData::Write(root, &error, Velk::Tools::SampleCards::Small)) << error;
}

TEST(SampleData, ReportsUnwritableRoot) {
    const Platform::Os::TestSupport::TempFolder temp("sample-data");
    const auto root = temp.Path() / "sample_data_file";
    {
        FILE* f = std::fopen(root.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::string error;
    EXPECT_FALSE(Velk::Tools::SampleData::Write(root, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

} // namespace
