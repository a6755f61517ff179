#include "game/resource/FileExists.h"

#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ArchiveTest;
using TestSupport::Bytes;

class FileExistsTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        WriteArchive(2, {{"scene/top.xml", Bytes("<form/>"), false, ""}});
        TestSupport::WriteTextFile(WorkFolder() / "loose" / "readme.txt", "loose file");
        TestSupport::WriteTextFile(WorkFolder() / "resource" / "form" / "only_loose.xml", "not in the archive");
        TestSupport::WriteTextFile(m_folder.Path() / "outside.txt", "above the working folder");
    }
};

TEST_F(FileExistsTest, AnswersThroughTheArchiveOrAsLooseFile) {
    ASSERT_EQ(StartManager(), 1);
    struct Case {
        const char* path;
        bool exists;
    };
    const Case cases[] = {
        {"resource/form/scene/top.xml", true},
        {"resource\\form\\scene\\top.xml", true}, // either separator
        {"resource/form/scene/missing.xml", false},
        {"resource/form/only_loose.xml", false}, // its archive is bound: no loose look-up
        {"loose/readme.txt", true},              // outside the prefixes: loose file
        {"loose\\readme.txt", true},
        {"loose/missing.txt", false},
        {"../outside.txt", false}, // would leave the working folder
        {"loose/../../outside.txt", false},
        {"", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FileExists(test.path), test.exists) << test.path;
    }
    const std::string absolute = (m_folder.Path() / "outside.txt").string();
    EXPECT_FALSE(FileExists(absolute));
}

TEST_F(FileExistsTest, LooseFileExistsAlthoughARequestForItFails) {
    ASSERT_EQ(StartManager(), 1);
    ASSERT_TRUE(FileExists("loose/readme.txt"));
    FileHandle* handle = FileHandle::Create();
    EXPECT_EQ(handle->OpenSync("loose/readme.txt", 0x4000, nullptr, 0), 0);
    EXPECT_EQ(handle->GetError(), -7);
    handle->Destroy();
}

TEST_F(FileExistsTest, UnboundArchiveFallsBackToLooseFiles) {
    ASSERT_EQ(StartManager(), 1);
    TestSupport::WriteTextFile(WorkFolder() / "resource" / "movie" / "op.usm", "movie");
    EXPECT_TRUE(FileExists("resource/movie/op.usm")); // data_05 is absent
}

} // namespace
} // namespace Vantor::Velk
