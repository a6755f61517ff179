#include "engine/core/Thread.h"

#include "platform/os/OsHarness.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vantor {
namespace {

namespace Os = Platform::Os;
namespace Harness = Platform::Os::Harness;

// What a probe runnable saw; written on the new thread, read after it has been joined.
struct Probe {
    std::vector<std::string> events;
    std::optional<Harness::ThreadRecord> recordInRun;
    std::optional<Harness::ThreadRecord> recordAtDelete;
    uint32_t runThreadId = 0;
    uint32_t deleteThreadId = 0;
};

class ProbeRunnable : public Runnable {
public:
    ProbeRunnable(Probe& probe, uint32_t exitCode) : m_probe(probe), m_exitCode(exitCode) {}
    ~ProbeRunnable() override {
        m_probe.deleteThreadId = Os::GetCurrentThreadId();
        m_probe.recordAtDelete = Harness::FindThread(m_probe.deleteThreadId);
        m_probe.events.push_back("deleted");
    }
    uint32_t Run() override {
        m_probe.runThreadId = Os::GetCurrentThreadId();
        m_probe.recordInRun = Harness::FindThread(m_probe.runThreadId);
        m_probe.events.push_back("run");
        return m_exitCode;
    }

private:
    Probe& m_probe;
    uint32_t m_exitCode;
};

class ThreadStart : public ::testing::Test {
protected:
    void SetUp() override { ResetHarness(); }
    void TearDown() override { ResetHarness(); }

    static void ResetHarness() {
        Harness::FailNextThreadCreations(0);
        Harness::SetProcessAffinityReadable(true);
        Harness::SetProcessAffinityMask(0);
    }

    // Starts a probe thread, joins it and returns its registry record.
    static Harness::ThreadRecord StartAndJoin(const ThreadDescription& description, Probe& probe,
                                              uint32_t exitCode = 0) {
        Runnable* runnable = new ProbeRunnable(probe, exitCode);
        EXPECT_NE(runnable, nullptr);
        Os::ThreadHandle* handle = nullptr;
        EXPECT_EQ(Thread::Start(description, &Thread::Entry, runnable, &handle), Thread::kStarted);
        EXPECT_NE(handle, nullptr);
        const uint32_t id = Os::GetThreadId(handle);
        EXPECT_EQ(Os::WaitForThread(handle, Os::kInfinite), Os::kWaitObject0);
        uint32_t code = 0;
        EXPECT_TRUE(Os::GetExitCodeThread(handle, &code));
        EXPECT_EQ(code, exitCode);
        Os::CloseThread(handle);
        std::optional<Harness::ThreadRecord> record = Harness::FindThread(id);
        EXPECT_TRUE(record.has_value());
        return record.value_or(Harness::ThreadRecord{});
    }

    static ThreadDescription Describe(const char* name, uint32_t stackSize, int32_t priority, uint64_t mask) {
        ThreadDescription description;
        description.name = name;
        description.stackSize = stackSize;
        description.priorityIndex = priority;
        description.affinityMask = mask;
        return description;
    }
};

TEST_F(ThreadStart, RefusesPriorityIndexOutsideTheTableWithoutCreatingAThread) {
    for (int32_t priority : {-1, 5}) {
        SCOPED_TRACE(priority);
        const size_t threadsBefore = Harness::Threads().size();
        Probe probe;
        ProbeRunnable runnable(probe, 0);
        Os::ThreadHandle* sentinel = reinterpret_cast<Os::ThreadHandle*>(&probe);
        Os::ThreadHandle* handle = sentinel;
        EXPECT_EQ(Thread::Start(Describe("bad", 65536, priority, 0), &Thread::Entry, &runnable, &handle),
                  Thread::kBadPriority);
        EXPECT_EQ(handle, sentinel);
        EXPECT_EQ(Harness::Threads().size(), threadsBefore);
        EXPECT_TRUE(probe.events.empty());
    }
}

TEST_F(ThreadStart, ReportsCreationFailureWithANullHandle) {
    Harness::FailNextThreadCreations(1);
    Probe probe;
    ProbeRunnable runnable(probe, 0);
    Os::ThreadHandle* handle = reinterpret_cast<Os::ThreadHandle*>(&probe);
    EXPECT_EQ(Thread::Start(Describe("fails", 65536, 2, 0), &Thread::Entry, &runnable, &handle), Thread::kCreateFailed);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(ThreadStart, RoundsTheStackSize) {
    struct Case {
        uint32_t requested;
        uint32_t expected;
    };
    const Case cases[] = {{0, 4096}, {1, 4096}, {4096, 4096}, {4097, 8192}, {65536, 65536}, {65537, 69632}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(Thread::RoundStackSize(c.requested), c.expected);
        Probe probe;
        const Harness::ThreadRecord record = StartAndJoin(Describe("stack", c.requested, 2, 0), probe);
        EXPECT_EQ(record.stackSize, c.expected);
    }
    EXPECT_EQ(Thread::RoundStackSize(0xFFFFFFFFu), 0xFFFFF000u);
}

TEST_F(ThreadStart, NamesTheThreadAndMapsThePriorityTable) {
    const int expected[] = {2, 1, 0, -1, -2};
    for (int32_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        Probe probe;
        const Harness::ThreadRecord record = StartAndJoin(Describe("Named Worker", 65536, index, 0), probe);
        EXPECT_EQ(record.name, "Named Worker");
        EXPECT_EQ(record.priority, expected[index]);
        ASSERT_TRUE(probe.recordInRun.has_value());
        EXPECT_EQ(probe.recordInRun->priority, expected[index]);
    }
}

TEST_F(ThreadStart, AppliesTheAffinityRules) {
    struct Case {
        const char* what;
        bool readable;
        uint64_t processMask;
        uint64_t requested;
        uint64_t expected; // 0: never set
    };
    const Case cases[] = {
        {"no restriction takes the process mask", true, 0b1111, 0, 0b1111},
        {"request within the process mask", true, 0b1111, 0b0110, 0b0110},
        {"request partly outside is cut to the process mask", true, 0b0011, 0b0110, 0b0010},
        {"request wholly outside is ignored", true, 0b0011, 0b1100, 0},
        {"unreadable process mask sets nothing", false, 0b1111, 0b0001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness::SetProcessAffinityMask(c.processMask);
        Harness::SetProcessAffinityReadable(c.readable);
        Probe probe;
        const Harness::ThreadRecord record = StartAndJoin(Describe("affinity", 65536, 1, c.requested), probe);
        EXPECT_EQ(record.affinityMask, c.expected);
        // The body saw its priority and affinity already in place: it was created suspended.
        ASSERT_TRUE(probe.recordInRun.has_value());
        EXPECT_EQ(probe.recordInRun->affinityMask, c.expected);
        EXPECT_EQ(probe.recordInRun->priority, 1);
        EXPECT_EQ(probe.recordInRun->state, Harness::ThreadState::Running);
    }
}

TEST_F(ThreadStart, EntryRunsDeletesAndEndsWithTheRunnablesResult) {
    Probe probe;
    const Harness::ThreadRecord record = StartAndJoin(Describe("exit seven", 65536, 2, 0), probe, 7);
    EXPECT_EQ(record.state, Harness::ThreadState::Ended);
    EXPECT_EQ(record.exitCode, 7u);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"run", "deleted"}));
    // Deleted on the new thread, while that thread was still running.
    EXPECT_EQ(probe.deleteThreadId, probe.runThreadId);
    EXPECT_EQ(probe.deleteThreadId, record.id);
    ASSERT_TRUE(probe.recordAtDelete.has_value());
    EXPECT_EQ(probe.recordAtDelete->state, Harness::ThreadState::Running);
}

TEST_F(ThreadStart, StartsOwnEntryRoutinesWithTheirArgument) {
    struct Shared {
        uint32_t threadId = 0;
    } shared;
    const Os::ThreadEntry entry = [](void* argument) -> unsigned {
        static_cast<Shared*>(argument)->threadId = Os::GetCurrentThreadId();
        return 3;
    };
    Os::ThreadHandle* handle = nullptr;
    ASSERT_EQ(Thread::Start(Describe("own entry", 0, 2, 0), entry, &shared, &handle), Thread::kStarted);
    ASSERT_EQ(Os::WaitForThread(handle, Os::kInfinite), Os::kWaitObject0);
    uint32_t code = 0;
    EXPECT_TRUE(Os::GetExitCodeThread(handle, &code));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(shared.threadId, Os::GetThreadId(handle));
    Os::CloseThread(handle);
}

TEST(CallbackRunnable, CallsTheCallbackWithUserDataAndArgument) {
    int userData = 0;
    int argument = 0;
    struct Seen {
        static uint32_t Callback(void* user, void* arg) {
            *static_cast<int*>(user) += 1;
            *static_cast<int*>(arg) += 10;
            return 42;
        }
    };
    CallbackRunnable runnable(&Seen::Callback, &userData, &argument);
    EXPECT_EQ(runnable.Run(), 42u);
    EXPECT_EQ(userData, 1);
    EXPECT_EQ(argument, 10);
}

} // namespace
} // namespace Vantor
