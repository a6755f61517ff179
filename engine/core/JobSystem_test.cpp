#include "engine/core/JobSystem.h"

#include "engine/core/Heap.h"
#include "engine/core/Thread.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vantor {
namespace {

namespace Harness = Platform::Os::Harness;

// A job callable running a function; counts its own destruction when asked.
class FunctionCallable : public JobCallable {
public:
    using Function = std::function<void(Job&, JobContext&)>;

    FunctionCallable(Function function, std::atomic<int>* destroyed)
        : m_function(std::move(function)), m_destroyed(destroyed) {}
    ~FunctionCallable() override {
        if (m_destroyed != nullptr) {
            m_destroyed->fetch_add(1);
        }
    }
    void Run(Job& job, JobContext& context) override { m_function(job, context); }

private:
    Function m_function;
    std::atomic<int>* m_destroyed;
};

std::unique_ptr<JobCallable> Callable(FunctionCallable::Function function, std::atomic<int>* destroyed = nullptr) {
    return std::unique_ptr<JobCallable>(new FunctionCallable(std::move(function), destroyed));
}

// Counts a run and spawns a tree of children below the job: fanout^1 + ... + fanout^depth of them.
void RunTree(Job& job, int fanout, int depth, std::atomic<int>& ran) {
    ran.fetch_add(1);
    if (depth == 0) {
        return;
    }
    for (int i = 0; i < fanout; ++i) {
        job.Spawn(Callable([fanout, depth, &ran](Job& child, JobContext&) { RunTree(child, fanout, depth - 1, ran); }),
                  nullptr);
    }
}

int TreeSize(int fanout, int depth) {
    int total = 1;
    int level = 1;
    for (int d = 0; d < depth; ++d) {
        level *= fanout;
        total += level;
    }
    return total;
}

void WaitUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        std::this_thread::yield();
    }
}

JobSystemConfig Config(uint32_t workers, uint64_t affinityMask = 0, uint32_t stackSize = 65536) {
    JobSystemConfig config;
    config.workerCount = workers;
    config.stackSize = stackSize;
    config.priorityIndex = 2;
    config.affinityMask = affinityMask;
    return config;
}

std::vector<Harness::ThreadRecord> WorkerRecords() {
    std::vector<Harness::ThreadRecord> workers;
    for (const Harness::ThreadRecord& record : Harness::Threads()) {
        if (record.name == JobSystem::kWorkerName) {
            workers.push_back(record);
        }
    }
    return workers;
}

// Worker callback events, kept process-wide because the callback is a plain function.
std::mutex g_eventMutex;
std::vector<std::pair<JobWorkerEvent, uint32_t>> g_events;

void RecordWorkerEvent(JobWorkerEvent event, uint32_t workerIndex) {
    std::lock_guard<std::mutex> guard(g_eventMutex);
    g_events.emplace_back(event, workerIndex);
}

std::vector<std::pair<JobWorkerEvent, uint32_t>> TakeWorkerEvents() {
    std::lock_guard<std::mutex> guard(g_eventMutex);
    return std::exchange(g_events, {});
}

class JobSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHarness();
        Harness::ClearThreadRecords();
        TakeWorkerEvents();
    }
    void TearDown() override { ResetHarness(); }

    static void ResetHarness() {
        Harness::FailNextThreadCreations(0);
        Harness::SetProcessAffinityReadable(true);
        Harness::SetProcessAffinityMask(0);
        HeapFaults::FailNextAllocations(0);
    }
};

TEST_F(JobSystemTest, PublishesItselfAsTheInstanceWhileItLives) {
    JobSystem* before = JobSystem::GetInstance();
    ASSERT_NE(before, nullptr); // the process-wide system
    {
        JobSystem system;
        EXPECT_EQ(JobSystem::GetInstance(), &system);
        EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);
        EXPECT_EQ(system.GetActiveConfig().priorityIndex, 2);
        EXPECT_EQ(system.GetPendingConfig().priorityIndex, 2);
    }
    EXPECT_EQ(JobSystem::GetInstance(), before);
}

TEST_F(JobSystemTest, FiveJobsOnThreeWorkersFillTheQueuesThenTheSharedDequeInOrder) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(3)), JobSystem::kOk);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Idle);
    JobGroup* group = system.CreateGroup("five");
    ASSERT_NE(group, nullptr);

    std::atomic<int> workerOf[6];
    for (std::atomic<int>& w : workerOf) {
        w = -1;
    }
    std::atomic<int> started{0};
    std::atomic<bool> fifthStarted{false};
    std::atomic<int> ran{0};
    std::mutex orderMutex;
    std::vector<int> order;

    auto body = [&](int number, Job& job, JobContext& context) {
        workerOf[number] = static_cast<int>(job.GetWorkerIndex());
        EXPECT_EQ(job.GetWorkerIndex(), context.GetWorkerIndex());
        EXPECT_EQ(job.GetContext(), &context);
        {
            std::lock_guard<std::mutex> guard(orderMutex);
            order.push_back(number);
        }
        if (number <= 3) {
            // The first three run side by side, one on each worker.
            started.fetch_add(1);
            WaitUntil([&] { return started.load() >= 3; });
        }
        if (number == 2 || number == 3) {
            WaitUntil([&] { return fifthStarted.load(); });
        }
        if (number == 5) {
            fifthStarted = true;
        }
        RunTree(job, 3, 2, ran);
    };
    for (int number = 1; number <= 5; ++number) {
        ASSERT_NE(
            group->AddJob(Callable([number, &body](Job& job, JobContext& context) { body(number, job, context); }),
                          nullptr),
            nullptr);
    }

    group->Run();

    EXPECT_EQ(ran.load(), 5 * TreeSize(3, 2));
    EXPECT_EQ(workerOf[1].load(), 0);
    EXPECT_EQ(workerOf[2].load(), 1);
    EXPECT_EQ(workerOf[3].load(), 2);
    // Worker 0 is the only one free: it takes the shared deque's jobs, 4 before 5.
    EXPECT_EQ(workerOf[4].load(), 0);
    EXPECT_EQ(workerOf[5].load(), 0);
    std::vector<int> queued;
    std::copy_if(order.begin(), order.end(), std::back_inserter(queued), [](int n) { return n >= 4; });
    EXPECT_EQ(queued, (std::vector<int>{4, 5}));
    EXPECT_EQ(system.GetMode(), JobSystemMode::Idle);
    EXPECT_EQ(group->GetJobCount(), 5u); // group jobs live on; spawned ones are gone
}

TEST_F(JobSystemTest, RunsGroupsWithSpawnedChildrenOnEveryWorker) {
    constexpr uint32_t kWorkers = 4;
    JobSystem system;
    ASSERT_EQ(system.Start(Config(kWorkers)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("tree");

    std::atomic<int> ran{0};
    std::atomic<int> arrived{0};
    std::mutex seenMutex;
    std::set<uint32_t> rootWorkers;
    std::set<uint32_t> allWorkers;
    int arguments[kWorkers] = {};
    for (uint32_t i = 0; i < kWorkers; ++i) {
        group->AddJob(Callable([&, i](Job& job, JobContext& context) {
                          EXPECT_EQ(job.GetArgument(), &arguments[i]);
                          {
                              std::lock_guard<std::mutex> guard(seenMutex);
                              rootWorkers.insert(job.GetWorkerIndex());
                          }
                          // Each root waits for the others of its batch, so every worker holds one.
                          const int batch = arrived.fetch_add(1) / static_cast<int>(kWorkers);
                          WaitUntil([&] { return arrived.load() >= (batch + 1) * static_cast<int>(kWorkers); });
                          job.Spawn(Callable([&](Job& child, JobContext& childContext) {
                                        {
                                            std::lock_guard<std::mutex> guard(seenMutex);
                                            allWorkers.insert(childContext.GetWorkerIndex());
                                        }
                                        RunTree(child, 4, 3, ran);
                                    }),
                                    nullptr);
                      }),
                      &arguments[i]);
    }

    constexpr int kRuns = 5;
    for (int run = 0; run < kRuns; ++run) {
        group->Run();
        EXPECT_EQ(ran.load(), (run + 1) * static_cast<int>(kWorkers) * TreeSize(4, 3));
    }
    EXPECT_EQ(rootWorkers, (std::set<uint32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(allWorkers.empty());
}

TEST_F(JobSystemTest, ManyJobsAndChildrenAllRunInEveryBatch) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(3)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("many");
    std::atomic<int> ran{0};
    constexpr int kJobs = 40;
    for (int i = 0; i < kJobs; ++i) {
        group->AddJob(Callable([&, i](Job& job, JobContext&) { RunTree(job, 2, i % 4, ran); }), nullptr);
    }
    int expected = 0;
    for (int i = 0; i < kJobs; ++i) {
        expected += TreeSize(2, i % 4);
    }
    for (int run = 1; run <= 10; ++run) {
        group->Run();
        ASSERT_EQ(ran.load(), run * expected);
    }
}

TEST_F(JobSystemTest, OneWorkerEndsItsBatches) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(1)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("single");
    std::atomic<int> ran{0};
    std::atomic<int> wrongWorker{0};
    for (int i = 0; i < 5; ++i) {
        group->AddJob(Callable([&](Job& job, JobContext&) {
                          if (job.GetWorkerIndex() != 0) {
                              wrongWorker.fetch_add(1);
                          }
                          RunTree(job, 2, 3, ran);
                      }),
                      nullptr);
    }
    group->Run();
    group->Run();
    EXPECT_EQ(ran.load(), 2 * 5 * TreeSize(2, 3));
    EXPECT_EQ(wrongWorker.load(), 0);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Idle);
}

TEST_F(JobSystemTest, DisabledJobsAreSkippedAndKept) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("toggle");
    std::atomic<int> runsA{0};
    std::atomic<int> runsB{0};
    group->AddJob(Callable([&](Job&, JobContext&) { runsA.fetch_add(1); }), nullptr);
    Job* b = group->AddJob(Callable([&](Job&, JobContext&) { runsB.fetch_add(1); }), nullptr);

    b->SetEnabled(false);
    group->Run();
    EXPECT_EQ(runsA.load(), 1);
    EXPECT_EQ(runsB.load(), 0);
    EXPECT_EQ(group->GetJobCount(), 2u);

    b->SetEnabled(true);
    group->Run();
    EXPECT_EQ(runsA.load(), 2);
    EXPECT_EQ(runsB.load(), 1);
}

TEST_F(JobSystemTest, RemovedJobsAreDeletedAtTheEndOfTheNextBatch) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("remove");
    std::atomic<int> destroyed{0};
    std::atomic<int> runsKept{0};
    std::atomic<int> runsRemoved{0};
    group->AddJob(Callable([&](Job&, JobContext&) { runsKept.fetch_add(1); }, &destroyed), nullptr);
    Job* removed = group->AddJob(Callable([&](Job&, JobContext&) { runsRemoved.fetch_add(1); }, &destroyed), nullptr);

    group->RemoveJob(removed);
    EXPECT_EQ(removed->GetState(), JobState::Removed);
    group->Run();
    EXPECT_EQ(runsKept.load(), 1);
    EXPECT_EQ(runsRemoved.load(), 0);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(group->GetJobCount(), 1u);
}

TEST_F(JobSystemTest, AJobRemovedWhileItsBatchIsQueuedStillRunsOnce) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(1)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("late remove");
    std::atomic<int> destroyed{0};
    std::atomic<int> runsFirst{0};
    std::atomic<int> runsSecond{0};
    Job* second = nullptr;
    // One worker: the first job runs from the worker's queue while the second waits in the shared deque.
    group->AddJob(Callable(
                      [&](Job&, JobContext&) {
                          runsFirst.fetch_add(1);
                          group->RemoveJob(second);
                      },
                      &destroyed),
                  nullptr);
    second = group->AddJob(Callable([&](Job&, JobContext&) { runsSecond.fetch_add(1); }, &destroyed), nullptr);

    group->Run();
    EXPECT_EQ(runsFirst.load(), 1);
    EXPECT_EQ(runsSecond.load(), 1);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(group->GetJobCount(), 1u);

    second = nullptr;
    group->Run();
    EXPECT_EQ(runsFirst.load(), 2);
    EXPECT_EQ(runsSecond.load(), 1);
}

TEST_F(JobSystemTest, AGroupWithoutEnabledJobsStillPurgesRemovedOnes) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("quiet");
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    Job* disabled = group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }, &destroyed), nullptr);
    Job* removed = group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }, &destroyed), nullptr);
    disabled->SetEnabled(false);
    removed->Remove();

    group->Run();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(group->GetJobCount(), 1u);
    EXPECT_EQ(group->GetFirstJob(), disabled);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Idle);
}

TEST_F(JobSystemTest, JobStateChangesFollowTheStateRules) {
    struct Case {
        JobState from;
        JobState afterEnable;
        JobState afterDisable;
        JobState afterRemove;
    };
    const Case cases[] = {
        {JobState::Enabled, JobState::Enabled, JobState::Disabled, JobState::Removed},
        {JobState::Disabled, JobState::Enabled, JobState::Disabled, JobState::Removed},
        {JobState::Removed, JobState::Removed, JobState::Removed, JobState::Removed},
        {JobState::OneShot, JobState::OneShot, JobState::OneShot, JobState::OneShot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        Job enable(nullptr, nullptr, c.from);
        enable.SetEnabled(true);
        EXPECT_EQ(enable.GetState(), c.afterEnable);
        Job disable(nullptr, nullptr, c.from);
        disable.SetEnabled(false);
        EXPECT_EQ(disable.GetState(), c.afterDisable);
        Job remove(nullptr, nullptr, c.from);
        remove.Remove();
        EXPECT_EQ(remove.GetState(), c.afterRemove);
    }
}

TEST_F(JobSystemTest, SuspendedAndReleasedGroupsDoNotRun) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("states");
    std::atomic<int> runs{0};
    group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }), nullptr);

    group->Suspend();
    EXPECT_TRUE(group->IsSuspended());
    group->Run();
    EXPECT_EQ(runs.load(), 0);

    group->Resume();
    EXPECT_FALSE(group->IsSuspended());
    EXPECT_EQ(group->GetState(), JobGroupState::Active);
    group->Run();
    EXPECT_EQ(runs.load(), 1);

    group->Suspend();
    group->Release();
    EXPECT_EQ(group->GetState(), JobGroupState::Released);
    group->Suspend();
    group->Resume();
    EXPECT_EQ(group->GetState(), JobGroupState::Released);
    EXPECT_FALSE(group->IsSuspended());
    group->Run();
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(JobSystemTest, AReleasedGroupIsNotHandedOutAgainByCreate) {
    JobSystem system;
    JobGroup* old = system.CreateGroup("Vantor::GE::MergeCmdPool");
    old->Release();
    // Still found by name until the next update ...
    EXPECT_EQ(system.FindByName("Vantor::GE::MergeCmdPool"), old);
    // ... but a new user gets a group of its own that survives that update.
    JobGroup* fresh = system.CreateGroup("Vantor::GE::MergeCmdPool");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->GetState(), JobGroupState::Active);
    system.Update();
    EXPECT_EQ(system.GetGroupCount(), 1u);
    EXPECT_EQ(system.FindByName("Vantor::GE::MergeCmdPool"), fresh);
    EXPECT_EQ(system.CreateGroup("Vantor::GE::MergeCmdPool"), fresh);
}

TEST_F(JobSystemTest, CreateGroupReturnsTheExistingGroupAndFindIsCaseSensitive) {
    JobSystem system;
    JobGroup* team = system.CreateGroup("btl_team_update");
    JobGroup* character = system.CreateGroup("btl_character_update");
    ASSERT_NE(team, nullptr);
    ASSERT_NE(character, nullptr);
    EXPECT_NE(team, character);
    EXPECT_EQ(system.CreateGroup("btl_team_update"), team);
    EXPECT_EQ(system.GetGroupCount(), 2u);
    EXPECT_STREQ(team->GetName(), "btl_team_update");
    EXPECT_EQ(system.FindByName("btl_team_update"), team);
    EXPECT_EQ(system.FindByName("BTL_Team_Update"), nullptr);
    EXPECT_EQ(system.FindByName("btl_team"), nullptr);
    EXPECT_EQ(system.FindByName("missing"), nullptr);
}

TEST_F(JobSystemTest, ReleasedGroupsAreFoundUntilTheNextUpdateDeletesThem) {
    JobSystem system;
    std::atomic<int> destroyed{0};
    JobGroup* released = system.CreateGroup("Vantor::GE::MergeCmdPool");
    JobGroup* kept = system.CreateGroup("kept");
    released->AddJob(Callable([](Job&, JobContext&) {}, &destroyed), nullptr);
    released->AddJob(Callable([](Job&, JobContext&) {}, &destroyed), nullptr);
    kept->AddJob(Callable([](Job&, JobContext&) {}, &destroyed), nullptr);

    system.FindByName("Vantor::GE::MergeCmdPool")->Release();
    EXPECT_EQ(system.FindByName("Vantor::GE::MergeCmdPool"), released);
    EXPECT_EQ(destroyed.load(), 0);

    EXPECT_EQ(system.Update(), JobSystem::kOk);
    EXPECT_EQ(system.FindByName("Vantor::GE::MergeCmdPool"), nullptr);
    EXPECT_EQ(system.FindByName("kept"), kept);
    EXPECT_EQ(system.GetGroupCount(), 1u);
    EXPECT_EQ(destroyed.load(), 2);

    system.Shutdown();
    EXPECT_EQ(system.GetGroupCount(), 0u);
    EXPECT_EQ(destroyed.load(), 3);
}

TEST_F(JobSystemTest, ClearDeletesEveryJob) {
    JobSystem system;
    JobGroup* group = system.CreateGroup("clear");
    std::atomic<int> destroyed{0};
    for (int i = 0; i < 3; ++i) {
        group->AddJob(Callable([](Job&, JobContext&) {}, &destroyed), nullptr);
    }
    group->Clear();
    EXPECT_EQ(destroyed.load(), 3);
    EXPECT_EQ(group->GetJobCount(), 0u);
    EXPECT_EQ(group->GetFirstJob(), nullptr);
}

TEST_F(JobSystemTest, StopOnAStoppedSystemDoesNothing) {
    JobSystem system;
    system.Stop();
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    system.Stop();
    system.Stop();
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);
    EXPECT_EQ(system.GetWorkerCount(), 0u);
    for (const Harness::ThreadRecord& record : WorkerRecords()) {
        EXPECT_EQ(record.state, Harness::ThreadState::Ended);
        EXPECT_EQ(record.exitCode, 0u);
    }
    EXPECT_EQ(WorkerRecords().size(), 2u);
}

TEST_F(JobSystemTest, WorkerCallbackSeesEachWorkerStartAndEnd) {
    JobSystem system;
    JobSystemConfig config = Config(3);
    config.workerCallback = &RecordWorkerEvent;
    ASSERT_EQ(system.Start(config), JobSystem::kOk);
    system.Stop();
    const std::vector<std::pair<JobWorkerEvent, uint32_t>> events = TakeWorkerEvents();
    ASSERT_EQ(events.size(), 6u);
    for (uint32_t worker = 0; worker < 3; ++worker) {
        std::vector<JobWorkerEvent> seen;
        for (const auto& [event, index] : events) {
            if (index == worker) {
                seen.push_back(event);
            }
        }
        EXPECT_EQ(seen, (std::vector<JobWorkerEvent>{JobWorkerEvent::Started, JobWorkerEvent::Ended}));
    }
}

TEST_F(JobSystemTest, SpreadsWorkersOverTheAffinityMask) {
    struct Case {
        uint64_t mask;
        uint32_t workers;
        std::vector<uint64_t> expected;
    };
    const Case cases[] = {
        {0b1010, 3, {0b0010, 0b1000, 0b0010}},
        {0b0111, 2, {0b0001, 0b0010}},
        {0, 2, {0xFF, 0xFF}}, // no restriction: the process mask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Harness::ClearThreadRecords();
        Harness::SetProcessAffinityMask(0xFF);
        JobSystem system;
        ASSERT_EQ(system.Start(Config(c.workers, c.mask)), JobSystem::kOk);
        std::vector<uint64_t> masks;
        for (const Harness::ThreadRecord& record : WorkerRecords()) {
            masks.push_back(record.affinityMask);
            EXPECT_EQ(record.priority, 0);
            EXPECT_EQ(record.stackSize, 65536u);
        }
        EXPECT_EQ(masks, c.expected);
    }
}

TEST_F(JobSystemTest, UpdateRestartsWithThePendingConfiguration) {
    JobSystem system;
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    JobGroup* group = system.CreateGroup("restart");
    std::atomic<int> ran{0};
    for (int i = 0; i < 6; ++i) {
        group->AddJob(Callable([&](Job& job, JobContext&) { RunTree(job, 2, 2, ran); }), nullptr);
    }
    group->Run();
    EXPECT_EQ(ran.load(), 6 * TreeSize(2, 2));

    EXPECT_EQ(system.Update(), JobSystem::kOk); // nothing pending: the workers stay
    EXPECT_EQ(WorkerRecords().size(), 2u);

    Harness::SetProcessAffinityMask(0xFF);
    system.SetPendingConfig(Config(3, 0b0110, 4097));
    EXPECT_TRUE(system.IsRestartPending());
    EXPECT_EQ(system.GetWorkerCount(), 2u);
    EXPECT_EQ(system.Update(), JobSystem::kOk);
    EXPECT_FALSE(system.IsRestartPending());
    EXPECT_EQ(system.GetWorkerCount(), 3u);
    EXPECT_EQ(system.GetActiveConfig().workerCount, 3u);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Idle);

    const std::vector<Harness::ThreadRecord> records = WorkerRecords();
    ASSERT_EQ(records.size(), 5u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].state, Harness::ThreadState::Ended);
        EXPECT_EQ(records[i].stackSize, 65536u);
    }
    const uint64_t masks[] = {0b0010, 0b0100, 0b0010};
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(records[i].state, Harness::ThreadState::Running);
        EXPECT_EQ(records[i].stackSize, 8192u);
        EXPECT_EQ(records[i].affinityMask, masks[i - 2]);
    }

    group->Run();
    EXPECT_EQ(ran.load(), 2 * 6 * TreeSize(2, 2));
}

TEST_F(JobSystemTest, InitialisationStartsWithThePendingConfiguration) {
    JobSystem system;
    system.SetPendingConfig(Config(2));
    EXPECT_TRUE(system.IsRestartPending());
    EXPECT_EQ(system.StartWithPendingConfig(), JobSystem::kOk);
    EXPECT_FALSE(system.IsRestartPending());
    EXPECT_EQ(system.GetActiveConfig().workerCount, 2u);
    EXPECT_EQ(system.GetWorkerCount(), 2u);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Idle);
    EXPECT_EQ(system.Update(), JobSystem::kOk);
    EXPECT_EQ(WorkerRecords().size(), 2u); // no second start
}

TEST_F(JobSystemTest, AStoppedSystemRunsNoBatchButPurgesRemovedJobs) {
    JobSystem system;
    JobGroup* group = system.CreateGroup("idle");
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }, &destroyed), nullptr);
    Job* removed = group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }, &destroyed), nullptr);
    removed->Remove();

    group->Run();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(group->GetJobCount(), 1u);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);

    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    group->Run();
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(JobSystemTest, AFailedWorkerStartLeavesTheSystemStoppedAndUsable) {
    JobSystem system;
    JobGroup* group = system.CreateGroup("after failure");
    std::atomic<int> runs{0};
    group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }), nullptr);

    Harness::FailNextThreadCreations(1);
    EXPECT_EQ(system.Start(Config(3)), Thread::kCreateFailed);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);
    EXPECT_EQ(system.GetWorkerCount(), 0u);
    EXPECT_TRUE(WorkerRecords().empty());
    group->Run(); // returns: no batch without workers
    EXPECT_EQ(runs.load(), 0);

    JobSystemConfig badPriority = Config(2);
    badPriority.priorityIndex = 5;
    EXPECT_EQ(system.Start(badPriority), Thread::kBadPriority);
    EXPECT_TRUE(WorkerRecords().empty());
    EXPECT_EQ(system.Start(Config(0)), JobSystem::kBadArgument);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);

    ASSERT_EQ(system.Start(Config(3)), JobSystem::kOk);
    group->Run();
    EXPECT_EQ(runs.load(), 1);
}

// Makes the thread creation of one chosen worker fail.
class FailingWorkerSystem : public JobSystem {
public:
    explicit FailingWorkerSystem(uint32_t failingWorker) : m_failingWorker(failingWorker) {}

protected:
    int32_t StartWorkerThread(uint32_t workerIndex, const ThreadDescription& description, Runnable* runnable,
                              Platform::Os::ThreadHandle** outHandle) override {
        if (workerIndex == m_failingWorker) {
            Harness::FailNextThreadCreations(1);
        }
        return JobSystem::StartWorkerThread(workerIndex, description, runnable, outHandle);
    }

private:
    uint32_t m_failingWorker;
};

TEST_F(JobSystemTest, AWorkerThatFailsToStartStopsTheOnesAlreadyStarted) {
    FailingWorkerSystem system(2);
    JobSystemConfig config = Config(4);
    config.workerCallback = &RecordWorkerEvent;
    EXPECT_EQ(system.Start(config), Thread::kCreateFailed);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);
    EXPECT_EQ(system.GetWorkerCount(), 0u);

    const std::vector<Harness::ThreadRecord> records = WorkerRecords();
    ASSERT_EQ(records.size(), 2u);
    for (const Harness::ThreadRecord& record : records) {
        EXPECT_EQ(record.state, Harness::ThreadState::Ended);
        EXPECT_EQ(record.exitCode, 0u);
    }
    std::vector<std::pair<JobWorkerEvent, uint32_t>> events = TakeWorkerEvents();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::pair<JobWorkerEvent, uint32_t>>{{JobWorkerEvent::Started, 0},
                                                                        {JobWorkerEvent::Started, 1},
                                                                        {JobWorkerEvent::Ended, 0},
                                                                        {JobWorkerEvent::Ended, 1}}));

    // No worker is left waiting for a batch: running a group returns at once.
    JobGroup* group = system.CreateGroup("no deadlock");
    std::atomic<int> runs{0};
    group->AddJob(Callable([&](Job&, JobContext&) { runs.fetch_add(1); }), nullptr);
    group->Run();
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(JobSystemTest, OutOfMemoryFailsStartGroupsAndJobsCleanly) {
    JobSystem system;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(system.Start(Config(2)), JobSystem::kOutOfMemory);
    EXPECT_EQ(system.GetMode(), JobSystemMode::Stopped);
    EXPECT_EQ(system.GetWorkerCount(), 0u);
    EXPECT_TRUE(WorkerRecords().empty());

    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(system.CreateGroup("no memory"), nullptr);
    EXPECT_EQ(system.GetGroupCount(), 0u);

    JobGroup* group = system.CreateGroup("memory");
    ASSERT_NE(group, nullptr);
    std::atomic<int> destroyed{0};
    std::unique_ptr<JobCallable> callable = Callable([](Job&, JobContext&) {}, &destroyed);
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(group->AddJob(std::move(callable), nullptr), nullptr);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(group->GetJobCount(), 0u);
    EXPECT_EQ(group->AddJob(nullptr, nullptr), nullptr);

    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    std::atomic<int> childRuns{0};
    std::atomic<int> childDestroyed{0};
    group->AddJob(Callable([&](Job& job, JobContext&) {
                      std::unique_ptr<JobCallable> refused =
                          Callable([&](Job&, JobContext&) { childRuns.fetch_add(1); }, &childDestroyed);
                      HeapFaults::FailNextAllocations(1); // this worker's next allocation: the child job
                      job.Spawn(std::move(refused), nullptr);
                      job.Spawn(Callable([&](Job&, JobContext&) { childRuns.fetch_add(1); }, &childDestroyed), nullptr);
                  }),
                  nullptr);
    group->Run();
    EXPECT_EQ(childRuns.load(), 1);
    EXPECT_EQ(childDestroyed.load(), 2); // the refused child's callable and the one that ran
}

TEST_F(JobSystemTest, HooksReplaceTheGroupRunnerAndTheJobExecutor) {
    class CountingExecutor : public JobExecutor {
    public:
        void operator()(Job& job, JobContext& context) override {
            calls.fetch_add(1);
            job.Execute(context);
        }
        std::atomic<int> calls{0};
    };
    class RecordingRunner : public JobGroupRunner {
    public:
        explicit RecordingRunner(JobSystem& system) : m_system(system) {}
        void operator()(JobGroup& group) override {
            names.push_back(group.GetName());
            m_system.RunGroup(group);
        }
        std::vector<std::string> names;

    private:
        JobSystem& m_system;
    };

    JobSystem system;
    ASSERT_EQ(system.Start(Config(2)), JobSystem::kOk);
    CountingExecutor executor;
    RecordingRunner runner(system);
    system.SetJobExecutor(&executor);
    system.SetGroupRunner(&runner);

    JobGroup* group = system.CreateGroup("hooked");
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) {
        group->AddJob(Callable([&](Job& job, JobContext&) { RunTree(job, 2, 1, ran); }), nullptr);
    }
    group->Run();
    EXPECT_EQ(ran.load(), 9);
    EXPECT_EQ(executor.calls.load(), 9);
    EXPECT_EQ(runner.names, (std::vector<std::string>{"hooked"}));

    group->Suspend();
    group->Run(); // a suspended group never reaches the runner
    EXPECT_EQ(runner.names.size(), 1u);
    group->Resume();

    system.SetJobExecutor(nullptr);
    system.SetGroupRunner(nullptr);
    group->Run();
    EXPECT_EQ(ran.load(), 18);
    EXPECT_EQ(executor.calls.load(), 9);
    EXPECT_EQ(runner.names.size(), 1u);
}

} // namespace
} // namespace Vantor
