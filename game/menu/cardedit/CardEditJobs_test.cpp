#include "game/menu/cardedit/CardEditScenes.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(CardEditJobs, RunsPendingJobsWithACallbackAndTheOwnStepOnlyWhenFlagged) {
    CardEditJobs jobs;
    int first = 0;
    int second = 0;
    jobs.Add([&first] { ++first; });
    const size_t done = jobs.Add([&second] { ++second; });
    jobs.Add(nullptr);
    jobs.MarkDone(done);
    jobs.MarkDone(99);
    jobs.Update();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(jobs.StepCount(), 0u);
    jobs.SetStepFlag(true);
    jobs.Update();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(jobs.StepCount(), 1u);
}

} // namespace
} // namespace Vantor::Velk
