#pragma once
// Shared by the master-table tests: a working folder with the mox7 archive written from XML tables
// (paths below "resource/mox7/"), the file access brought up over it, and the number of loads of a file.

#include "game/resource/FileLoaderTestSupport.h"

#include "platform/archive/ArchiveHarness.h"
#include "tools/XmlTableWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk::TestSupport {

inline std::string MasterTableXml(const std::string& root,
                                  const std::vector<::Velk::Tools::XmlTableWriter::Columns>& rows) {
    ::Velk::Tools::XmlTableWriter writer(root);
    for (const auto& row : rows) {
        writer.Row(row);
    }
    return writer.Build();
}

class MasterTableTest : public ArchiveTest {
protected:
    // Writes the mox7 archive with the files (path below "resource/mox7/", text) and starts the file
    // access.
    void WriteMox7(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<::Velk::Tools::PackEntry> entries;
        for (const auto& [path, text] : files) {
            entries.push_back({path, Bytes(text), false, ""});
        }
        WriteArchive(8, entries);
        ASSERT_EQ(StartManager(), 1);
    }

    // Loads of a file that reached the archive (by the end of its path).
    static int LoadsOf(const std::string& pathEnd) {
        int count = 0;
        for (const Platform::Archive::Harness::LoadRecord& load : Platform::Archive::Harness::Loads()) {
            if (load.path.size() >= pathEnd.size() &&
                load.path.compare(load.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
                ++count;
            }
        }
        return count;
    }
};

} // namespace Vantor::Velk::TestSupport
