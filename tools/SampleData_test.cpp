#include "tools/SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SampleData, WritesResourceTreeBelowRoot) {
    auto root = std::filesystem::path(testing::TempDir()) / "sample_data_test";
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(Velk::Tools::SampleData::Write(root, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(root / "resource"));
    // Writing again over an existing tree succeeds.
    EXPECT_TRUE(Velk::Tools::SampleData::Write(root, &error)) << error;
    std::filesystem::remove_all(root);
}

TEST(SampleData, ReportsUnwritableRoot) {
    auto root = std::filesystem::path(testing::TempDir()) / "sample_data_file";
    std::filesystem::remove_all(root);
    { FILE* f = std::fopen(root.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    std::string error;
    EXPECT_FALSE(Velk::Tools::SampleData::Write(root, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    std::filesystem::remove(root);
}

} // namespace
