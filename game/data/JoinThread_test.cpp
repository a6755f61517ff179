#include "game/data/JoinThread.h"

#include "platform/os/Thread.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

unsigned ReturnArgument(void* argument) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(argument));
}

TEST(JoinThread, WaitsReadsTheExitCodeAndClearsTheHolder) {
    Platform::Os::ThreadHandle* holder =
        Platform::Os::CreateThreadSuspended(65536, &ReturnArgument, reinterpret_cast<void*>(uintptr_t{42}), nullptr);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(Platform::Os::ResumeThread(holder));
    EXPECT_EQ(JoinThread(holder), 42u);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(JoinThread(holder), 0u); // an empty holder is left alone
    EXPECT_EQ(holder, nullptr);
}

} // namespace
} // namespace Vantor::Velk
