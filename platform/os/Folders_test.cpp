#include "platform/os/Folders.h"

#include "platform/os/OsHarness.h"
#include "platform/os/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace Platform::Os {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "folders-test-XXXXXX").string();
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        m_folder = pattern;
    }
    void TearDown() override {
        Harness::SetModuleFileName(u"");
        Harness::SetCurrentDirectory(u"");
        Harness::SetLocalAppDataFolder(u"");
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::u16string Wide(const std::string& relative) const { return Utf8ToUtf16(m_folder + "/" + relative); }

    std::string m_folder;
};

TEST_F(FoldersTest, ModuleFileNameIsTheRunningProgramUnlessOverridden) {
    EXPECT_EQ(fs::read_symlink("/proc/self/exe").string(), Utf16ToUtf8(GetModuleFileName()));
    Harness::SetModuleFileName(u"C:\\Game\\bin\\app.exe");
    EXPECT_EQ(u"C:\\Game\\bin\\app.exe", GetModuleFileName());
    Harness::SetModuleFileName(u"");
    EXPECT_EQ(fs::read_symlink("/proc/self/exe").string(), Utf16ToUtf8(GetModuleFileName()));
}

TEST_F(FoldersTest, CurrentDirectoryHasNoTrailingSeparatorExceptAtTheRoot) {
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    const std::u16string inside = GetCurrentDirectory();
    fs::current_path("/");
    const std::u16string root = GetCurrentDirectory();
    fs::current_path(previous);
    EXPECT_EQ(Utf8ToUtf16(fs::canonical(m_folder).string()), inside);
    EXPECT_EQ(u"/", root);

    Harness::SetCurrentDirectory(u"C:\\");
    EXPECT_EQ(u"C:\\", GetCurrentDirectory());
}

TEST_F(FoldersTest, SetCurrentDirectoryEntersExistingFoldersOnly) {
    const fs::path previous = fs::current_path();
    fs::create_directories(m_folder + "/inner/deeper");
    // Backslashes separate folders as slashes do.
    ASSERT_TRUE(SetCurrentDirectory(Utf8ToUtf16(m_folder) + u"\\inner\\deeper"));
    EXPECT_EQ(fs::canonical(m_folder + "/inner/deeper"), fs::current_path());
    EXPECT_FALSE(SetCurrentDirectory(Wide("missing")));
    EXPECT_FALSE(SetCurrentDirectory(u""));
    EXPECT_EQ(fs::canonical(m_folder + "/inner/deeper"), fs::current_path());
    fs::current_path(previous);
}

TEST_F(FoldersTest, LocalAppDataFollowsItsSourcesInOrder) {
    struct Case {
        const char* what;
        const char* vantor;
        const char* xdg;
        const char* home;
        std::optional<std::u16string> expected;
    };
    const Case cases[] = {
        {"own variable first", "/data/vantor/", "/data/xdg", "/home/u", u"/data/vantor"},
        {"then XDG", nullptr, "/data/xdg", "/home/u", u"/data/xdg"},
        {"empty values are skipped", "", "", "/home/u/", u"/home/u/.local/share"},
        {"then the home folder", nullptr, nullptr, "/home/u", u"/home/u/.local/share"},
        {"none", nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv vantor("VANTOR_LOCALAPPDATA", c.vantor);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::u16string folder = u"unchanged";
        EXPECT_EQ(c.expected.has_value(), GetLocalAppDataFolder(&folder)) << c.what;
        EXPECT_EQ(c.expected.value_or(u"unchanged"), folder) << c.what;
    }
    ScopedEnv vantor("VANTOR_LOCALAPPDATA", "/data/vantor");
    Harness::SetLocalAppDataFolder(u"/override");
    std::u16string folder;
    EXPECT_TRUE(GetLocalAppDataFolder(&folder));
    EXPECT_EQ(u"/override", folder);
    EXPECT_FALSE(GetLocalAppDataFolder(nullptr));
}

TEST_F(FoldersTest, CreateDirectoryTreeReportsWhatHappened) {
    std::ofstream(m_folder + "/file") << "x";
    struct Case {
        const char* what;
        std::u16string path;
        int32_t expected;
    };
    const Case cases[] = {
        {"new nested folders", Wide("a/b/c"), kErrorSuccess},
        {"the same again", Wide("a/b/c"), kErrorAlreadyExists},
        {"an existing parent", Wide("a/b"), kErrorAlreadyExists},
        {"backslashes and a trailing separator", Wide("a\\d\\e\\"), kErrorSuccess},
        {"a file of that name", Wide("file"), kErrorFileExists},
        {"a file in the way", Wide("file/sub"), kErrorPathNotFound},
        {"empty", u"", kErrorBadPathName},
        {"embedded null", std::u16string(u"a\0b", 3), kErrorBadPathName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CreateDirectoryTree(c.path)) << c.what;
    }
    EXPECT_TRUE(fs::is_directory(m_folder + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(m_folder + "/a/d/e"));
    EXPECT_TRUE(fs::is_regular_file(m_folder + "/file"));
}

TEST_F(FoldersTest, CreateDirectoryTreeOfARelativeDrivePathStaysInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    const int32_t result = CreateDirectoryTree(u"C:\\Users\\Player\\Save");
    fs::current_path(previous);
    EXPECT_EQ(kErrorSuccess, result);
    EXPECT_TRUE(fs::is_directory(m_folder + "/C:/Users/Player/Save"));
}

TEST_F(FoldersTest, CreateDirectoryTreeReportsDeniedAccess) {
    // The kernel's own file system refuses new folders even to the superuser.
    EXPECT_EQ(kErrorAccessDenied, CreateDirectoryTree(u"/sys/velk-os-test/inner"));
    if (::geteuid() != 0) {
        fs::create_directory(m_folder + "/locked");
        fs::permissions(m_folder + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(kErrorAccessDenied, CreateDirectoryTree(Wide("locked/inner")));
        fs::permissions(m_folder + "/locked", fs::perms::owner_all);
    }
}

TEST_F(FoldersTest, CreateDirectoryCreatesOneLevel) {
    EXPECT_TRUE(CreateDirectory(Wide("one")));
    EXPECT_FALSE(CreateDirectory(Wide("one")));
    EXPECT_FALSE(CreateDirectory(Wide("two\\three")));
    EXPECT_TRUE(CreateDirectory(Wide("one\\inner")));
    EXPECT_FALSE(CreateDirectory(u""));
    EXPECT_TRUE(fs::is_directory(m_folder + "/one/inner"));
}

TEST(ToSystemPathTest, MapsBackslashesAndKeepsTheRest) {
    struct Case {
        std::u16string path;
        std::string expected;
    };
    const Case cases[] = {
        {u"C:\\Game\\bin\\app.exe", "C:/Game/bin/app.exe"},
        {u"save\\config.ini", "save/config.ini"},
        {u"/already/unix", "/already/unix"},
        {u"\u30C7\u30FC\u30BF\\x", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/x"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ToSystemPath(c.path));
        EXPECT_EQ(c.expected, ToSystemPath(Utf16ToUtf8(c.path)));
    }
}

} // namespace
} // namespace Platform::Os
