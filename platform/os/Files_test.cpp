#include "platform/os/Files.h"

#include "platform/os/OsHarness.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Platform::Os {
namespace {

using TestSupport::TempFolder;

std::string FilesTestRead(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, &bytes), FileReadResult::Ok);
    return bytes;
}

size_t FilesTestEntries(const std::filesystem::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(Files, ReadTellsMissingUnopenableAndNotRegular) {
    TempFolder folder;
    std::string bytes = "old";
    EXPECT_EQ(ReadWholeFile(folder / "none.dat", &bytes), FileReadResult::Missing);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile(folder / "none/inner.dat", &bytes), FileReadResult::Missing);
    EXPECT_EQ(ReadWholeFile(folder.Path().string(), &bytes), FileReadResult::Failed) << "a folder";
    ASSERT_TRUE(ReplaceFile(folder / "a.dat", std::string("abc")));
    Harness::FailNextFileOpens(1);
    EXPECT_EQ(ReadWholeFile(folder / "a.dat", &bytes), FileReadResult::NotOpened);
    EXPECT_FALSE(CanOpenForReading(folder / "none.dat"));
    EXPECT_TRUE(CanOpenForReading(folder / "a.dat"));
    EXPECT_EQ(FilesTestRead(folder / "a.dat"), "abc");
}

TEST(Files, ReplaceWritesWholeFilesAndKeepsTheOldOneOnEveryFailure) {
    TempFolder folder;
    const std::string path = folder / "save.dat";
    std::string big(300000, 'x');
    big[12345] = 'y';
    ASSERT_TRUE(ReplaceFile(path, big));
    EXPECT_EQ(FilesTestRead(path), big);
    ASSERT_TRUE(ReplaceFile(path, std::string()));
    EXPECT_EQ(FilesTestRead(path), "");
    ASSERT_TRUE(ReplaceFile(path, std::string("kept")));

    const struct {
        const char* name;
        void (*fault)();
    } faults[] = {
        {"open", [] { Harness::FailNextFileOpens(1); }},
        {"short write", [] { Harness::ShortenNextFileWrites(1); }},
        {"rename", [] { Harness::FailNextFileRenames(1); }},
    };
    for (const auto& fault : faults) {
        fault.fault();
        EXPECT_FALSE(ReplaceFile(path, big)) << fault.name;
        EXPECT_EQ(FilesTestRead(path), "kept") << fault.name;
        EXPECT_EQ(FilesTestEntries(folder.Path()), 1u) << fault.name << ": no temporary file is left";
    }
    EXPECT_FALSE(ReplaceFile(folder / "missing/save.dat", big)) << "the folder must exist";
    EXPECT_FALSE(ReplaceFile("", big));
}

TEST(Files, MoveIntoFolderKeepsTheNameAndNeverOverwrites) {
    TempFolder folder;
    const std::string file = folder / "a.dat";
    std::filesystem::create_directory(folder.Path() / "kept");
    ASSERT_TRUE(ReplaceFile(file, std::string("one")));
    EXPECT_FALSE(MoveFileIntoFolder(file, folder / "absent"));
    EXPECT_TRUE(MoveFileIntoFolder(file, folder / "kept"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(FilesTestRead(folder / "kept/a.dat"), "one");
    EXPECT_FALSE(MoveFileIntoFolder(file, folder / "kept")) << "the file is gone";
    ASSERT_TRUE(ReplaceFile(file, std::string("two")));
    EXPECT_FALSE(MoveFileIntoFolder(file, folder / "kept")) << "a file of that name is there";
    EXPECT_EQ(FilesTestRead(folder / "kept/a.dat"), "one");
    std::filesystem::create_directory(folder.Path() / "other");
    Harness::FailNextFileRenames(1);
    EXPECT_FALSE(MoveFileIntoFolder(file, folder / "other"));
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
} // namespace Platform::Os
