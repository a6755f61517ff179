#include "game/resource/ResourcePath.h"

#include "game/resource/FileLoaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

struct SplitCase {
    const char* path;
    int32_t result;
    const char* directory;
    const char* fileName;
    const char* baseName;
};

TEST(ResourcePath, SplitsIntoDirectoryFileNameAndBaseName) {
    const SplitCase cases[] = {
        {"C:\\a\\b.c.xml", 1, "C:\\a\\", "b.c.xml", "b.c"},
        {"resource/form/x.frm", 1, "", "resource/form/x.frm", "resource/form/x"}, // "/" is no separator
        {"name.", 1, "", "name.", "name"},
        {"C:file.txt", 1, "C:", "file.txt", "file"},
        {"dir\\sub\\file.emd", 1, "dir\\sub\\", "file.emd", "file"},
        {"a:b:c\\d.e", 1, "a:b:c\\", "d.e", "d"}, // the first ":" ends the drive; "b:c\" is the folder
        {".hidden", 0, "", "", ""},
        {"noextension", 0, "", "", ""},
        {"dir\\.xml", 0, "", "", ""},
        {"dir.d\\file", 0, "", "", ""}, // the dot is in the folder part
        {"", 0, "", "", ""},
    };
    for (const SplitCase& test : cases) {
        SCOPED_TRACE(test.path);
        ResourcePath path;
        ASSERT_EQ(path.Split(test.path), test.result);
        std::string directory = "unset";
        std::string fileName = "unset";
        std::string baseName = "unset";
        path.GetDirectory(&directory);
        path.GetFileName(&fileName);
        path.GetBaseName(&baseName);
        if (test.result == 1) {
            EXPECT_EQ(directory, test.directory);
            EXPECT_EQ(fileName, test.fileName);
            EXPECT_EQ(baseName, test.baseName);
        } else {
            EXPECT_EQ(directory, "unset");
            EXPECT_EQ(fileName, "unset");
            EXPECT_EQ(baseName, "unset");
        }
    }
}

TEST(ResourcePath, FailedSplitKeepsThePreviousStrings) {
    ResourcePath path;
    ASSERT_EQ(path.Split("C:\\a\\b.xml"), 1);
    EXPECT_EQ(path.Split("C:\\a\\noextension"), 0);
    std::string fileName;
    path.GetFileName(&fileName);
    EXPECT_EQ(fileName, "b.xml");
    path.Clear();
    EXPECT_FALSE(path.HasFileName());
    EXPECT_FALSE(path.HasDirectory());
    fileName = "kept";
    path.GetFileName(&fileName);
    EXPECT_EQ(fileName, "kept");
}

TEST(ResourcePath, ComponentsLongerThanTheirBufferAreRefused) {
    const std::string fits(255, 'n');
    const std::string tooLong(256, 'n');
    struct Case {
        std::string path;
        int32_t result;
    };
    const Case cases[] = {
        {fits + ".x", 1},
        {tooLong + ".x", 0}, // base name
        {"a." + tooLong, 0}, // extension
        {"a." + fits, 1},
        {std::string(254, 'd') + "\\a.x", 1}, // folder of 255 with its separator
        {std::string(255, 'd') + "\\a.x", 0}, // folder of 256
        {std::string(255, 'v') + ":a.x", 0},  // drive of 256 with its colon
        {std::string(200, 'd') + "\\" + std::string(200, 'e') + "\\a.x", 0},
    };
    for (const Case& test : cases) {
        ResourcePath path;
        EXPECT_EQ(path.Split(test.path), test.result) << test.path.size();
    }
}

using OpenFormTest = TestSupport::ArchiveTest;

TEST_F(OpenFormTest, TestsTheXmlSiblingOfAFormPath) {
    WriteArchive(2, {{"scene/top.xml", TestSupport::Bytes("<form/>"), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    EXPECT_EQ(ResourcePath::OpenForm("resource/form/scene/top.frm"), 1);
    EXPECT_EQ(ResourcePath::OpenForm("resource/form/scene/other.frm"), 0);
    EXPECT_EQ(ResourcePath::OpenForm("resource/form/scene/top.xml"), 1); // tested as it is
    EXPECT_EQ(ResourcePath::OpenForm("resource/form/scene/top.bin"), 0);
    EXPECT_EQ(ResourcePath::OpenForm("resource/form/scene/.frm"), 0); // nothing to split
    // A form path longer than the working buffer is refused.
    const std::string longPath = "resource/form/" + std::string(250, 'x') + ".frm";
    EXPECT_EQ(ResourcePath::OpenForm(longPath), 0);
}

} // namespace
} // namespace Vantor::Velk
