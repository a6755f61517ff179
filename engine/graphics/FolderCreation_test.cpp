#include "engine/graphics/FolderCreation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Vantor {
namespace {

namespace fs = std::filesystem;

class FolderCreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("velk-folders-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The root in the game's path form, ending without a separator.
    std::u16string Root() const {
        const std::string text = m_root.string();
        return std::u16string(text.begin(), text.end());
    }

    fs::path m_root;
};

TEST_F(FolderCreationTest, CreatesEveryLevelButTheFileName) {
    EXPECT_EQ(EnsureFolderOfPathW(Root() + u"\\a\\b\\c.ini"), 0);
    EXPECT_TRUE(fs::is_directory(m_root / "a"));
    EXPECT_TRUE(fs::is_directory(m_root / "a" / "b"));
    EXPECT_FALSE(fs::exists(m_root / "a" / "b" / "c.ini"));
    // Everything exists already: still success.
    EXPECT_EQ(EnsureFolderOfPathW(Root() + u"\\a\\b\\c.ini"), 0);
}

TEST_F(FolderCreationTest, NarrowPathsAreConvertedFirst) {
    const std::string root = m_root.string();
    EXPECT_EQ(EnsureFolderOfPath((root + "\\x\\y\\config.ini").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(m_root / "x" / "y"));
    EXPECT_FALSE(fs::exists(m_root / "x" / "y" / "config.ini"));
}

TEST_F(FolderCreationTest, PathWithoutBackslashCreatesNothing) {
    const std::string plain = (m_root / "plain" / "file.ini").string(); // '/' only
    EXPECT_EQ(EnsureFolderOfPath(plain.c_str()), 0);
    EXPECT_EQ(EnsureFolderOfPathW(u"file.ini"), 0);
    EXPECT_FALSE(fs::exists(m_root / "plain"));
}

TEST_F(FolderCreationTest, NullPathFails) {
    EXPECT_EQ(EnsureFolderOfPath(nullptr), -3);
    EXPECT_EQ(EnsureFolderOfPathW(static_cast<const char16_t*>(nullptr)), -3);
}

TEST_F(FolderCreationTest, LevelThatCannotBeMadeFailsAndInnerLevelsAreNotTried) {
    {
        std::ofstream file(m_root / "blocker");
        file << "a file where a folder should be";
    }
    EXPECT_EQ(EnsureFolderOfPathW(Root() + u"\\blocker\\inner\\c.ini"), -3);
    EXPECT_TRUE(fs::is_regular_file(m_root / "blocker"));
    // The empty folder before a leading backslash cannot be made.
    EXPECT_EQ(EnsureFolderOfPathW(u"\\c.ini"), -3);
}

} // namespace
} // namespace Vantor
