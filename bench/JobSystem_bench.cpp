// Speed of the job system: one group of many small jobs run as a batch, with and without spawned
// children, on a few worker counts.

#include "engine/core/JobSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

using Vantor::Job;
using Vantor::JobCallable;
using Vantor::JobContext;

// Steps of arithmetic of a small job (about 0.1 us) and of a larger one (about 2 us).
constexpr int kSmallWork = 64;
constexpr int kLargeWork = 1400;

// The work of one job: a chain of multiplications the compiler cannot fold.
void DoJobWork(int steps) {
    int64_t value = 1;
    for (int i = 0; i < steps; ++i) {
        value = value * 1664525 + 1013904223;
        benchmark::DoNotOptimize(value);
    }
}

// A job: its work, then optional children.
class SmallJob : public JobCallable {
public:
    SmallJob(std::atomic<int64_t>& done, int children, int work = kSmallWork)
        : m_done(done), m_children(children), m_work(work) {}
    void Run(Job& job, JobContext&) override {
        DoJobWork(m_work);
        for (int i = 0; i < m_children; ++i) {
            job.Spawn(std::unique_ptr<JobCallable>(new SmallJob(m_done, 0, m_work)), nullptr);
        }
        m_done.fetch_add(1, std::memory_order_relaxed);
    }

private:
    std::atomic<int64_t>& m_done;
    int m_children;
    int m_work;
};

void RunGroupOfSmallJobs(benchmark::State& state) {
    const auto workers = static_cast<uint32_t>(state.range(0));
    const auto jobs = static_cast<int>(state.range(1));
    const auto children = static_cast<int>(state.range(2));
    const auto work = static_cast<int>(state.range(3));

    Vantor::JobSystem system;
    Vantor::JobSystemConfig config;
    config.workerCount = workers;
    if (system.Start(config) != Vantor::JobSystem::kOk) {
        state.SkipWithError("job system did not start");
        return;
    }
    std::atomic<int64_t> done{0};
    Vantor::JobGroup* group = system.CreateGroup("bench");
    for (int i = 0; i < jobs; ++i) {
        group->AddJob(std::unique_ptr<JobCallable>(new SmallJob(done, children, work)), nullptr);
    }

    for (auto _ : state) {
        group->Run();
    }

    const int64_t perBatch = static_cast<int64_t>(jobs) * (1 + children);
    if (done.load() != perBatch * static_cast<int64_t>(state.iterations())) {
        state.SkipWithError("not every job ran");
    }
    state.SetItemsProcessed(done.load());
    system.Shutdown();
}

BENCHMARK(RunGroupOfSmallJobs)
    ->ArgNames({"workers", "jobs", "children", "work"})
    ->Args({1, 256, 0, kSmallWork})
    ->Args({2, 256, 0, kSmallWork})
    ->Args({4, 256, 0, kSmallWork})
    ->Args({4, 1024, 0, kSmallWork})
    ->Args({4, 64, 8, kSmallWork})
    ->Args({1, 256, 0, kLargeWork})
    ->Args({4, 256, 0, kLargeWork})
    ->UseRealTime();

// The baseline: the same jobs' work in a plain loop on the calling thread. One worker should cost
// at most 1.1 times this; four workers at most half of one worker.
void RunJobsInAPlainLoop(benchmark::State& state) {
    const auto jobs = static_cast<int>(state.range(0));
    const auto work = static_cast<int>(state.range(1));
    for (auto _ : state) {
        for (int i = 0; i < jobs; ++i) {
            DoJobWork(work);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(jobs) * static_cast<int64_t>(state.iterations()));
}

BENCHMARK(RunJobsInAPlainLoop)
    ->ArgNames({"jobs", "work"})
    ->Args({256, kSmallWork})
    ->Args({256, kLargeWork})
    ->UseRealTime();

} // namespace
