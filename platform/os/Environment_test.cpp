#include "platform/os/Environment.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Platform::Os {
namespace {

TEST(EnvironmentTest, ReadsVariablesAndTellsUnsetFromEmpty) {
    ::setenv("VANTOR_OS_TEST_VALUE", "some value", 1);
    ::setenv("VANTOR_OS_TEST_EMPTY", "", 1);
    ::unsetenv("VANTOR_OS_TEST_UNSET");
    EXPECT_EQ(std::optional<std::string>("some value"), GetEnvironmentVariable("VANTOR_OS_TEST_VALUE"));
    EXPECT_EQ(std::optional<std::string>(""), GetEnvironmentVariable("VANTOR_OS_TEST_EMPTY"));
    EXPECT_EQ(std::nullopt, GetEnvironmentVariable("VANTOR_OS_TEST_UNSET"));
    EXPECT_EQ(std::nullopt, GetEnvironmentVariable(nullptr));
    EXPECT_EQ(std::nullopt, GetEnvironmentVariable(""));
    ::unsetenv("VANTOR_OS_TEST_VALUE");
    ::unsetenv("VANTOR_OS_TEST_EMPTY");
}

TEST(EnvironmentTest, ProcessorCountIsTheSystemsOnlineCount) {
    EXPECT_EQ(static_cast<uint32_t>(::sysconf(_SC_NPROCESSORS_ONLN)), GetProcessorCount());
    EXPECT_GE(GetProcessorCount(), 1u);
}

TEST(EnvironmentTest, ErrorLinesAreKeptForTheHarness) {
    Harness::ClearErrorLines();
    WriteErrorLine("first problem");
    WriteErrorLine("");
    WriteErrorLine(nullptr);
    WriteErrorLine("%s %n not a format");
    EXPECT_EQ((std::vector<std::string>{"first problem", "", "", "%s %n not a format"}), Harness::ErrorLines());
    Harness::ClearErrorLines();
    EXPECT_TRUE(Harness::ErrorLines().empty());
}

TEST(EnvironmentTest, ErrorLinesFromManyThreadsAreAllKept) {
    Harness::ClearErrorLines();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([] {
            for (int i = 0; i < 25; ++i) {
                WriteErrorLine("line");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(100u, Harness::ErrorLines().size());
    Harness::ClearErrorLines();
}

TEST(EnvironmentTest, NoDebuggerIsPresentUnlessTheHarnessSaysSo) {
    EXPECT_FALSE(IsDebuggerPresent());
    Harness::SetDebuggerPresent(true);
    EXPECT_TRUE(IsDebuggerPresent());
    Harness::SetDebuggerPresent(false);
    EXPECT_FALSE(IsDebuggerPresent());
}

} // namespace
} // namespace Platform::Os
