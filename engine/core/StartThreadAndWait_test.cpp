#include "engine/core/StartThreadAndWait.h"

#include "platform/os/OsHarness.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Vantor {
namespace {

struct StartThreadAndWaitJob {
    std::atomic<bool> release{false};
    std::atomic<bool> ran{false};
};

uint32_t StartThreadAndWaitTestJob(void* argument) {
    auto* job = static_cast<StartThreadAndWaitJob*>(argument);
    job->ran = true;
    while (!job->release) {
        Platform::Os::YieldThread();
    }
    return 77;
}

TEST(StartThreadAndWait, ReturnsOnceTheJobIsTakenNotWhenItEnds) {
    Platform::Os::Harness::ClearThreadRecords();
    StartThreadAndWaitJob job;
    ThreadDescription description;
    description.name = "job thread";
    description.stackSize = 0x10000;
    Platform::Os::ThreadHandle* handle = nullptr;
    ASSERT_EQ(StartThreadAndWait(description, &StartThreadAndWaitTestJob, &job, &handle), Thread::kStarted);
    ASSERT_NE(handle, nullptr);
    uint32_t code = 0;
    EXPECT_TRUE(Platform::Os::GetExitCodeThread(handle, &code));
    EXPECT_EQ(code, Platform::Os::kStillActive) << "the job is still waiting for its release";
    job.release = true;
    EXPECT_EQ(Platform::Os::WaitForThread(handle, Platform::Os::kInfinite), Platform::Os::kWaitObject0);
    EXPECT_TRUE(Platform::Os::GetExitCodeThread(handle, &code));
    EXPECT_EQ(code, 77u);
    EXPECT_TRUE(job.ran);
    const auto threads = Platform::Os::Harness::Threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].name, "job thread");
    EXPECT_EQ(threads[0].stackSize, 0x10000u);
    Platform::Os::CloseThread(handle);
}

TEST(StartThreadAndWait, AFailedStartNeverRunsTheJob) {
    StartThreadAndWaitJob job;
    job.release = true;
    ThreadDescription description;
    description.name = "job thread";
    Platform::Os::ThreadHandle* handle = nullptr;
    Platform::Os::Harness::FailNextThreadCreations(1);
    EXPECT_EQ(StartThreadAndWait(description, &StartThreadAndWaitTestJob, &job, &handle), Thread::kCreateFailed);
    EXPECT_EQ(handle, nullptr);
    description.priorityIndex = 9;
    EXPECT_EQ(StartThreadAndWait(description, &StartThreadAndWaitTestJob, &job, &handle), Thread::kBadPriority);
    EXPECT_FALSE(job.ran);
}

} // namespace
} // namespace Vantor
