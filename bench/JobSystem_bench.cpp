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

// A small job: a little arithmetic on its own counter, then optional children.
class SmallJob : public JobCallable {
public:
    SmallJob(std::atomic<int64_t>& done, int children) : m_done(done), m_children(children) {}
    void Run(Job& job, JobContext&) override {
        int64_t value = 1;
        for (int i = 0; i < 64; ++i) {
            value = value * 1664525 + 1013904223;
        }
        benchmark::DoNotOptimize(value);
        for (int i = 0; i < m_children; ++i) {
            job.Spawn(std::unique_ptr<JobCallable>(new SmallJob(m_done, 0)), nullptr);
        }
        m_done.fetch_add(1, std::memory_order_relaxed);
    }

private:
    std::atomic<int64_t>& m_done;
    int m_children;
};

void RunGroupOfSmallJobs(benchmark::State& state) {
    const auto workers = static_cast<uint32_t>(state.range(0));
    const auto jobs = static_cast<int>(state.range(1));
    const auto children = static_cast<int>(state.range(2));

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
        group->AddJob(std::unique_ptr<JobCallable>(new SmallJob(done, children)), nullptr);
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
    ->ArgNames({"workers", "jobs", "children"})
    ->Args({1, 256, 0})
    ->Args({2, 256, 0})
    ->Args({4, 256, 0})
    ->Args({4, 1024, 0})
    ->Args({4, 64, 8})
    ->UseRealTime();

} // namespace
