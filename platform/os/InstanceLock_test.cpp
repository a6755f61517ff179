#include "platform/os/InstanceLock.h"

#include "platform/os/OsHarness.h"
#include "platform/os/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::Os {
namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lock-test-XXXXXX").string();
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        m_folder = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old != nullptr) {
            m_oldRuntime = old;
        }
        ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override {
        if (m_oldRuntime) {
            ::setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        Harness::SetLocalAppDataFolder(u"");
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string m_folder;
    std::optional<std::string> m_oldRuntime;
};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstReleases) {
    InstanceLock first;
    InstanceLock second;
    EXPECT_EQ(InstanceLock::Result::Acquired, first.Acquire("VantorGame"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(InstanceLock::Result::HeldElsewhere, second.Acquire("VantorGame"));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(InstanceLock::Result::Acquired, second.Acquire("OtherName"));

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(InstanceLock::Result::Acquired, second.Acquire("VantorGame"));
    EXPECT_EQ(InstanceLock::Result::HeldElsewhere, first.Acquire("VantorGame"));
}

TEST_F(InstanceLockTest, LockFileIsPrivateToTheUser) {
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire("VantorGame"));
    struct stat info {};
    ASSERT_EQ(0, ::stat((m_folder + "/VantorGame.lock").c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(::geteuid(), info.st_uid);
}

TEST_F(InstanceLockTest, DestructionReleases) {
    {
        InstanceLock lock;
        ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire("VantorGame"));
    }
    InstanceLock again;
    EXPECT_EQ(InstanceLock::Result::Acquired, again.Acquire("VantorGame"));
}

TEST_F(InstanceLockTest, AnotherProcessIsRefused) {
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire("VantorGame"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits nothing of the lock: it opens the file anew.
        InstanceLock other;
        const InstanceLock::Result result = other.Acquire("VantorGame");
        ::_exit(result == InstanceLock::Result::HeldElsewhere ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(InstanceLockTest, NamesWithFoldersFail) {
    InstanceLock lock;
    const char* const names[] = {"", ".", "..", "a/b", "..\\x", "/etc/passwd"};
    for (const char* name : names) {
        EXPECT_EQ(InstanceLock::Result::Failed, lock.Acquire(name)) << name;
        EXPECT_FALSE(lock.IsHeld());
    }
}

TEST_F(InstanceLockTest, FallsBackToTheLocalAppDataFolder) {
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::create_directory(m_folder + "/appdata");
    Harness::SetLocalAppDataFolder(Utf8ToUtf16(m_folder + "/appdata"));
    InstanceLock lock;
    EXPECT_EQ(InstanceLock::Result::Acquired, lock.Acquire("VantorGame"));
    EXPECT_TRUE(fs::exists(m_folder + "/appdata/VantorGame.lock"));
}

TEST_F(InstanceLockTest, MissingFolderFails) {
    ::setenv("XDG_RUNTIME_DIR", (m_folder + "/missing").c_str(), 1);
    InstanceLock lock;
    EXPECT_EQ(InstanceLock::Result::Failed, lock.Acquire("VantorGame"));
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
} // namespace Platform::Os
