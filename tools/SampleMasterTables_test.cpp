#include "tools/SampleMasterTables.h"

#include "tools/XmlTableWriter.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace Velk::Tools {
namespace {

TEST(XmlTableWriterTest, RowsKeepTheirColumnOrderAndValuesAreEscaped) {
    XmlTableWriter writer("SomeTable");
    writer.Row({{"id", "1"}, {"name", "a<b & \"c\">"}}).Row({});
    EXPECT_EQ(writer.RowCount(), 2u);
    EXPECT_EQ(writer.Build(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SomeTable>\n"
                              "  <Row id=\"1\" name=\"a&lt;b &amp; &quot;c&quot;&gt;\"/>\n"
                              "  <Row/>\n"
                              "</SomeTable>\n");
}

TEST(SampleMasterTablesTest, EveryTableIsNamedAfterItsFileBelowTheMox7Folder) {
    const auto tables = SampleMasterTables();
    EXPECT_EQ(tables.size(), 45u);
    std::set<std::string> paths;
    for (const auto& [path, text] : tables) {
        EXPECT_TRUE(paths.insert(path).second) << path;
        ASSERT_EQ(path.rfind("resource/mox7/", 0), 0u) << path;
        const std::string name = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5);
        EXPECT_NE(text.find("<" + name + ">"), std::string::npos) << path;
        EXPECT_NE(text.find("</" + name + ">"), std::string::npos) << path;
        EXPECT_NE(text.find("<Row "), std::string::npos) << path;
    }
}

TEST(SampleMasterTablesTest, WritesEveryFileAndReportsAnUnwritableRoot) {
    Platform::Os::TestSupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSampleMasterTables(folder.Path(), &error)) << error;
    for (const auto& [path, text] : SampleMasterTables()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / path)) << path;
    }
    const std::filesystem::path blocker = folder.Path() / "blocked";
    { std::ofstream(blocker) << "x"; }
    EXPECT_FALSE(WriteSampleMasterTables(blocker, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Velk::Tools
