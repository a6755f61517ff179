#include "platform/os/Thread.h"

#include "platform/os/OsHarness.h"
#include "platform/os/Sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Os {
namespace {

// Shared between a test and the body of the thread it starts.
struct Probe {
    std::atomic<bool> ran{false};
    std::atomic<uint32_t> seenId{0};
    Semaphore release{0, 1};  // the body waits on it when holdUntilReleased
    Semaphore finished{0, 1}; // the body signals it as its last act
    bool holdUntilReleased = false;
    uint32_t result = 0;
    std::string systemName;
    size_t stackBytes = 0;
    uint64_t cpus = 0;
    int nice = 0;
};

unsigned Body(void* argument) {
    auto* probe = static_cast<Probe*>(argument);
    probe->ran = true;
    probe->seenId = GetCurrentThreadId();
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    probe->systemName = name;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &probe->stackBytes);
        pthread_attr_destroy(&attributes);
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < 64; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                probe->cpus |= 1ull << cpu;
            }
        }
    }
    probe->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    if (probe->holdUntilReleased) {
        probe->release.Wait(kInfinite);
    }
    probe->finished.Release(1);
    return probe->result;
}

// Waits (bounded) until the registry shows the thread ended; closed handles cannot be waited on.
bool RecordEnds(uint32_t id) {
    for (int i = 0; i < 200000; ++i) {
        std::optional<Harness::ThreadRecord> record = Harness::FindThread(id);
        if (record && record->state == Harness::ThreadState::Ended) {
            return true;
        }
        YieldThread();
    }
    return false;
}

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override { Harness::ClearThreadRecords(); }
    void TearDown() override {
        Harness::FailNextThreadCreations(0);
        Harness::SetProcessAffinityReadable(true);
        Harness::SetProcessAffinityMask(0);
    }
};

TEST_F(ThreadTest, CreatedSuspendedAndRunsOnlyAfterResume) {
    Probe probe;
    probe.result = 7;
    uint32_t id = 0;
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, &id);
    ASSERT_NE(nullptr, thread);
    EXPECT_NE(0u, id);
    EXPECT_EQ(id, GetThreadId(thread));

    EXPECT_EQ(kWaitTimeout, WaitForThread(thread, 5));
    EXPECT_FALSE(probe.ran);
    uint32_t code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(kStillActive, code);
    std::optional<Harness::ThreadRecord> record = Harness::FindThread(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(Harness::ThreadState::Suspended, record->state);
    EXPECT_EQ(65536u, record->stackSize);

    EXPECT_TRUE(ResumeThread(thread));
    EXPECT_FALSE(ResumeThread(thread));
    EXPECT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(id, probe.seenId);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(7u, code);
    record = Harness::FindThread(id);
    EXPECT_EQ(Harness::ThreadState::Ended, record->state);
    EXPECT_EQ(7u, record->exitCode);
    EXPECT_FALSE(ResumeThread(thread));
    CloseThread(thread);
}

TEST_F(ThreadTest, RunningThreadReportsStillActiveAndWaitTimesOut) {
    Probe probe;
    probe.holdUntilReleased = true;
    probe.result = kStillActive + 1;
    ThreadHandle* thread = CreateThreadSuspended(0, &Body, &probe, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_TRUE(ResumeThread(thread));
    EXPECT_EQ(kWaitTimeout, WaitForThread(thread, 0));
    EXPECT_EQ(kWaitTimeout, WaitForThread(thread, 2));
    uint32_t code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(kStillActive, code);
    EXPECT_EQ(Harness::ThreadState::Running, Harness::FindThread(GetThreadId(thread))->state);
    probe.release.Release(1);
    EXPECT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(kStillActive + 1, code);
    EXPECT_FALSE(GetExitCodeThread(thread, nullptr));
    EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
    EXPECT_EQ(kWaitFailed, WaitForThread(nullptr, 0));
    CloseThread(thread);
}

TEST_F(ThreadTest, NameIsCutForTheSystemButKeptWholeInTheRegistry) {
    struct Case {
        std::string name;
        std::string system;
    };
    const Case cases[] = {
        {"Vantor Job Worker", "Vantor Job Work"},
        {"AddOnManager::ThreadLoad", "AddOnManager::T"},
        {"save thread", "save thread"},
        {"\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89",
         "\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89\xE3\x82\xAB\xE3\x83\xBC"},
    };
    for (const Case& c : cases) {
        Probe probe;
        ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, nullptr);
        ASSERT_NE(nullptr, thread);
        SetThreadName(thread, c.name.c_str());
        ASSERT_TRUE(ResumeThread(thread));
        ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
        EXPECT_EQ(c.system, probe.systemName);
        EXPECT_EQ(c.name, Harness::FindThread(GetThreadId(thread))->name);
        CloseThread(thread);
    }
}

TEST_F(ThreadTest, PriorityIsRecorded) {
    Probe probe;
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, nullptr);
    ASSERT_NE(nullptr, thread);
    const ThreadPriority priorities[] = {ThreadPriority::Highest, ThreadPriority::AboveNormal, ThreadPriority::Normal,
                                         ThreadPriority::BelowNormal, ThreadPriority::Lowest};
    for (ThreadPriority priority : priorities) {
        EXPECT_TRUE(SetThreadPriority(thread, priority));
        EXPECT_EQ(static_cast<int>(priority), Harness::FindThread(GetThreadId(thread))->priority);
    }
    EXPECT_FALSE(SetThreadPriority(thread, static_cast<ThreadPriority>(5)));
    EXPECT_FALSE(SetThreadPriority(nullptr, ThreadPriority::Normal));
    EXPECT_EQ(-2, Harness::FindThread(GetThreadId(thread))->priority);
    ASSERT_TRUE(ResumeThread(thread));
    EXPECT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    // Lowering a thread needs no privilege, so Lowest is always applied.
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    EXPECT_EQ(std::min(base + 4, 19), probe.nice);
    CloseThread(thread);
}

uint64_t LowestBit(uint64_t mask) {
    return mask & (~mask + 1);
}

TEST_F(ThreadTest, AffinityIsAppliedAndReturnsThePreviousMask) {
    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(&processMask, &systemMask));
    ASSERT_NE(0u, processMask);
    EXPECT_EQ(processMask, processMask & systemMask);
    const uint64_t one = LowestBit(processMask);

    Probe probe;
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, nullptr);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(processMask, SetThreadAffinityMask(thread, processMask));
    EXPECT_EQ(processMask, SetThreadAffinityMask(thread, one));
    EXPECT_EQ(one, Harness::FindThread(GetThreadId(thread))->affinityMask);
    EXPECT_EQ(0u, SetThreadAffinityMask(thread, 0));
    ASSERT_TRUE(ResumeThread(thread));
    ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    EXPECT_EQ(one, probe.cpus);
    CloseThread(thread);
}

TEST_F(ThreadTest, AffinityOutsideTheProcessMaskFails) {
    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(&processMask, &systemMask));
    const uint64_t one = LowestBit(processMask);
    Harness::SetProcessAffinityMask(one);
    uint64_t reported = 0;
    ASSERT_TRUE(GetProcessAffinityMask(&reported, &systemMask));
    EXPECT_EQ(one, reported);

    Probe probe;
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, nullptr);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(0u, SetThreadAffinityMask(thread, one << 1));
    EXPECT_EQ(0u, Harness::FindThread(GetThreadId(thread))->affinityMask);

    Harness::SetProcessAffinityReadable(false);
    EXPECT_FALSE(GetProcessAffinityMask(&reported, &systemMask));
    EXPECT_EQ(0u, SetThreadAffinityMask(thread, one));
    Harness::SetProcessAffinityReadable(true);
    Harness::SetProcessAffinityMask(0);
    ASSERT_TRUE(GetProcessAffinityMask(&reported, &systemMask));
    EXPECT_EQ(processMask, reported);

    ASSERT_TRUE(ResumeThread(thread));
    ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    EXPECT_EQ(processMask, probe.cpus);
    CloseThread(thread);
}

TEST_F(ThreadTest, StackIsRecordedAsRequestedButBackedByASafeSize) {
    const uint32_t sizes[] = {0, 4096, 65536, 8u << 20};
    for (uint32_t size : sizes) {
        Probe probe;
        uint32_t id = 0;
        ThreadHandle* thread = CreateThreadSuspended(size, &Body, &probe, &id);
        ASSERT_NE(nullptr, thread);
        ASSERT_TRUE(ResumeThread(thread));
        ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
        EXPECT_EQ(size, Harness::FindThread(id)->stackSize);
        EXPECT_GE(probe.stackBytes, 256u * 1024);
        EXPECT_GE(probe.stackBytes, size);
        CloseThread(thread);
    }
}

struct ExitProbe {
    bool destructorRan = false;
    bool pastExit = false;
};

struct SetOnDestruction {
    bool* flag;
    ~SetOnDestruction() { *flag = true; }
};

void EndFromDeepInside(ExitProbe* probe) {
    SetOnDestruction guard{&probe->destructorRan};
    ExitThread(42);
}

unsigned ExitingBody(void* argument) {
    auto* probe = static_cast<ExitProbe*>(argument);
    EndFromDeepInside(probe);
    probe->pastExit = true;
    return 1;
}

TEST_F(ThreadTest, ExitThreadEndsTheThreadWithTheCode) {
    ExitProbe probe;
    uint32_t id = 0;
    ThreadHandle* thread = CreateThreadSuspended(65536, &ExitingBody, &probe, &id);
    ASSERT_NE(nullptr, thread);
    ASSERT_TRUE(ResumeThread(thread));
    ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    uint32_t code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(42u, code);
    EXPECT_TRUE(probe.destructorRan);
    EXPECT_FALSE(probe.pastExit);
    EXPECT_EQ(42u, Harness::FindThread(id)->exitCode);
    EXPECT_EQ(Harness::ThreadState::Ended, Harness::FindThread(id)->state);
    CloseThread(thread);
}

TEST_F(ThreadTest, InjectedCreationFailuresReturnNull) {
    Harness::FailNextThreadCreations(2);
    Probe probe;
    uint32_t id = 99;
    EXPECT_EQ(nullptr, CreateThreadSuspended(65536, &Body, &probe, &id));
    EXPECT_EQ(nullptr, CreateThreadSuspended(65536, &Body, &probe, &id));
    EXPECT_EQ(99u, id);
    EXPECT_TRUE(Harness::Threads().empty());
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, &id);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(1u, Harness::Threads().size());
    ASSERT_TRUE(ResumeThread(thread));
    ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
    CloseThread(thread);
    EXPECT_EQ(nullptr, CreateThreadSuspended(65536, nullptr, &probe, &id));
}

TEST_F(ThreadTest, ClosingARunningThreadLetsItFinish) {
    Probe probe;
    probe.holdUntilReleased = true;
    probe.result = 5;
    uint32_t id = 0;
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, &id);
    ASSERT_NE(nullptr, thread);
    ASSERT_TRUE(ResumeThread(thread));
    CloseThread(thread);
    probe.release.Release(1);
    EXPECT_EQ(kWaitObject0, probe.finished.Wait(kInfinite));
    ASSERT_TRUE(RecordEnds(id));
    EXPECT_EQ(5u, Harness::FindThread(id)->exitCode);
}

TEST_F(ThreadTest, ClosingANeverResumedThreadNeverRunsItsBody) {
    Probe probe;
    uint32_t id = 0;
    ThreadHandle* thread = CreateThreadSuspended(65536, &Body, &probe, &id);
    ASSERT_NE(nullptr, thread);
    CloseThread(thread);
    EXPECT_FALSE(probe.ran);
    EXPECT_EQ(Harness::ThreadState::Suspended, Harness::FindThread(id)->state);
}

TEST_F(ThreadTest, RegistryKeepsCreationOrderAndCanBeCleared) {
    std::vector<uint32_t> ids;
    std::vector<ThreadHandle*> threads;
    Probe probes[3];
    for (Probe& probe : probes) {
        uint32_t id = 0;
        threads.push_back(CreateThreadSuspended(4096, &Body, &probe, &id));
        ASSERT_NE(nullptr, threads.back());
        ids.push_back(id);
    }
    std::vector<Harness::ThreadRecord> records = Harness::Threads();
    ASSERT_EQ(3u, records.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], records[i].id);
    }
    EXPECT_NE(ids[0], ids[1]);
    for (ThreadHandle* thread : threads) {
        ASSERT_TRUE(ResumeThread(thread));
        ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
        CloseThread(thread);
    }
    EXPECT_EQ(3u, Harness::Threads().size()); // closed handles stay listed
    Harness::ClearThreadRecords();
    EXPECT_TRUE(Harness::Threads().empty());
    EXPECT_FALSE(Harness::FindThread(ids[0]));
}

TEST_F(ThreadTest, ThreadIdsAreStablePerThreadAndDistinct) {
    const uint32_t mine = GetCurrentThreadId();
    EXPECT_NE(0u, mine);
    EXPECT_EQ(mine, GetCurrentThreadId());
    uint32_t other = 0;
    std::thread foreign([&] { other = GetCurrentThreadId(); });
    foreign.join();
    EXPECT_NE(0u, other);
    EXPECT_NE(mine, other);
}

unsigned CountingBody(void* argument) {
    static_cast<std::atomic<int>*>(argument)->fetch_add(1);
    return 3;
}

TEST_F(ThreadTest, ManyCreatorsAtOnce) {
    std::atomic<int> ran{0};
    std::vector<std::thread> creators;
    for (int c = 0; c < 4; ++c) {
        creators.emplace_back([&ran] {
            for (int i = 0; i < 8; ++i) {
                ThreadHandle* thread = CreateThreadSuspended(65536, &CountingBody, &ran, nullptr);
                ASSERT_NE(nullptr, thread);
                SetThreadName(thread, "worker");
                SetThreadPriority(thread, ThreadPriority::BelowNormal);
                ASSERT_TRUE(ResumeThread(thread));
                ASSERT_EQ(kWaitObject0, WaitForThread(thread, kInfinite));
                uint32_t code = 0;
                ASSERT_TRUE(GetExitCodeThread(thread, &code));
                ASSERT_EQ(3u, code);
                CloseThread(thread);
            }
        });
    }
    for (std::thread& creator : creators) {
        creator.join();
    }
    EXPECT_EQ(32, ran.load());
    EXPECT_EQ(32u, Harness::Threads().size());
}

} // namespace
} // namespace Platform::Os
