#include "engine/graphics/TaskSystem.h"

#include "engine/core/Heap.h"
#include "engine/graphics/TaskSystemPool.h"

#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// Calls a function on Run; counts its own deletion.
class LambdaCallback final : public TaskCallbackObject {
public:
    LambdaCallback(std::function<void(TaskHolder*)> body, int* deleted = nullptr, int32_t enabled = 1)
        : m_body(std::move(body)), m_deleted(deleted), m_enabled(enabled) {}
    ~LambdaCallback() override {
        if (m_deleted != nullptr) {
            ++*m_deleted;
        }
    }
    void Run(TaskHolder* holder) override {
        auto body = m_body; // the body may delete this object
        body(holder);
    }
    int32_t IsEnabled() override { return m_enabled; }

private:
    std::function<void(TaskHolder*)> m_body;
    int* m_deleted;
    int32_t m_enabled;
};

class RecordingFinalizer final : public TaskFinalizerObject {
public:
    explicit RecordingFinalizer(std::vector<std::string>* log) : m_log(log) {}
    void Finalize(TaskHolder* holder) override {
        m_log->push_back(holder != nullptr && *holder != nullptr ? "finalize" : "finalize-null");
    }

private:
    std::vector<std::string>* m_log;
};

class TaskSystemTest : public ::testing::Test {
protected:
    TaskSystem* Make(const TaskSystemParams* params = nullptr) {
        TaskSystem* system = TaskSystemPool::GetInstance().Create(params);
        if (system != nullptr) {
            m_made.push_back(system);
        }
        return system;
    }
    void TearDown() override {
        for (TaskSystem* system : m_made) {
            TaskSystemPool::GetInstance().Destroy(system);
        }
        EXPECT_EQ(TaskSystemPool::GetInstance().GetCount(), 0);
    }
    // Adds a task whose callback appends label to m_order.
    TaskHolder AddLogging(TaskSystem* system, int32_t priority, const std::string& label, uint32_t m1 = 1,
                          uint32_t m2 = 1) {
        TaskHolder holder = nullptr;
        system->AddTask(&holder, priority, m1, m2);
        system->SetTaskCallback(
            &holder, std::make_unique<LambdaCallback>([this, label](TaskHolder*) { m_order.push_back(label); }));
        return holder;
    }
    std::string Order() {
        std::string text;
        for (const std::string& item : m_order) {
            text += item;
        }
        m_order.clear();
        return text;
    }

    std::vector<TaskSystem*> m_made;
    std::vector<std::string> m_order;
};

TEST_F(TaskSystemTest, DefaultParametersGive256TasksAnd32ByteBuffers) {
    TaskSystem* system = Make();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetCapacity(), 256);
    EXPECT_EQ(system->GetTaskDataSize(), 32);
    EXPECT_EQ(system->GetExtraBufferSize(), 32);
    ASSERT_NE(system->GetExtraBuffer(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(system->GetExtraBuffer()) % 16, 0u);
    EXPECT_EQ(system->GetCount(), 0);
    EXPECT_TRUE(system->IsAlive());
}

struct ParamCase {
    TaskSystemParams params;
    int32_t capacity;
    int32_t dataSize;
    int32_t extraSize;
    uintptr_t alignment;
};

TEST_F(TaskSystemTest, CreationParametersAreNormalised) {
    const ParamCase cases[] = {
        {{2000, 8, 0, 64, 0}, 1024, 8, 0, 64},    {{0, -5, -1, 7, 0}, 256, 0, 0, 16},
        {{-3, 4, 100, 128, 1}, 256, 4, 100, 128}, {{1, 0, 16, 8, 0}, 1, 0, 16, 8},
        {{1024, 48, 8, 32, 0}, 1024, 48, 8, 32},
    };
    for (const ParamCase& c : cases) {
        TaskSystem* system = Make(&c.params);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->GetCapacity(), c.capacity);
        EXPECT_EQ(system->GetTaskDataSize(), c.dataSize);
        EXPECT_EQ(system->GetExtraBufferSize(), c.extraSize);
        EXPECT_EQ(system->GetExtraBuffer() == nullptr, c.extraSize == 0);
        if (c.extraSize > 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(system->GetExtraBuffer()) % c.alignment, 0u);
            std::memset(system->GetExtraBuffer(), 0xAB, static_cast<size_t>(c.extraSize));
        }
        // Every record can be taken, and each has its own, aligned data area.
        std::vector<TaskHolder> holders(static_cast<size_t>(c.capacity));
        for (TaskHolder& holder : holders) {
            ASSERT_NE(system->AddTask(&holder, 0, 1, 1), nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(holder) % alignof(Task), 0u);
            void* data = system->GetTaskData(&holder);
            EXPECT_EQ(data == nullptr, c.dataSize == 0);
            if (data != nullptr) {
                EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % c.alignment, 0u);
                std::memset(data, 0xCD, static_cast<size_t>(c.dataSize));
            }
        }
        for (const TaskHolder& holder : holders) {
            EXPECT_EQ(holder->guard, kTaskGuardWord);
            EXPECT_EQ(holder->guard2, kTaskGuardWord);
        }
        TaskHolder extra = reinterpret_cast<TaskHolder>(1);
        EXPECT_EQ(system->AddTask(&extra, 0, 1, 1), nullptr);
        EXPECT_EQ(extra, nullptr);
        EXPECT_EQ(system->GetCount(), c.capacity);
        system->Release();
        m_made.pop_back();
    }
}

TEST_F(TaskSystemTest, EqualPrioritiesRunInAddingOrderAfterLowerOnes) {
    TaskSystem* system = Make();
    AddLogging(system, 5, "a");
    AddLogging(system, 1, "b");
    AddLogging(system, 5, "c");
    AddLogging(system, -2, "d");
    system->Run();
    EXPECT_EQ(Order(), "dbac");
}

TEST_F(TaskSystemTest, NamesAreCutTo31CharactersAndNullClears) {
    TaskSystem* system = Make();
    system->SetName("UserTaskSystem");
    EXPECT_STREQ(system->GetName(), "UserTaskSystem");
    const std::string longName(40, 'x');
    system->SetName(longName.c_str());
    EXPECT_EQ(std::string(system->GetName()), std::string(31, 'x'));
    system->SetName(nullptr);
    EXPECT_STREQ(system->GetName(), "");

    TaskHolder holder = nullptr;
    EXPECT_EQ(system->GetTaskName(&holder), nullptr);
    system->AddTask(&holder, 0, 0, 0);
    system->SetTaskName(&holder, "UserTask");
    EXPECT_STREQ(system->GetTaskName(&holder), "UserTask");
    TaskSystem::SetTaskNameByHolder(&holder, longName.c_str());
    EXPECT_EQ(std::string(system->GetTaskName(&holder)), std::string(31, 'x'));

    TaskSystemStats stats;
    system->SetName("GameTaskSystem");
    ASSERT_TRUE(system->GetStats(&stats));
    EXPECT_STREQ(stats.name, "GameTaskSystem");
    EXPECT_EQ(stats.id, system->GetId());
    EXPECT_EQ(stats.count, 1);
    EXPECT_EQ(stats.capacity, 256);
    EXPECT_EQ(stats.extraBufferSize, 32);
    EXPECT_EQ(stats.taskDataSize, 32);
}

TEST_F(TaskSystemTest, FunctionCallbackReceivesContextAndHolderAndCanReplaceItself) {
    struct Context {
        TaskSystem* system = nullptr;
        std::vector<std::string> log;
    } context;
    context.system = Make();
    static constexpr TaskFunction second = [](void* ctx, TaskHolder*) {
        static_cast<Context*>(ctx)->log.push_back("second");
    };
    static constexpr TaskFunction first = [](void* ctx, TaskHolder* task) {
        auto* c = static_cast<Context*>(ctx);
        c->log.push_back(std::string("first:") + c->system->GetTaskName(task));
        // Replaces (and deletes) the running callback.
        TaskSystem::SetTaskCallbackByHolder(task, MakeTaskCallback(ctx, second));
    };
    TaskHolder holder = nullptr;
    context.system->AddTask(&holder, 0, 0, 0);
    context.system->SetTaskName(&holder, "UserTask");
    context.system->SetTaskCallback(&holder, MakeTaskCallback(&context, first));
    context.system->Run();
    context.system->Run();
    context.system->Run();
    EXPECT_EQ(context.log, (std::vector<std::string>{"first:UserTask", "second", "second"}));

    // No callback, or a callback without function: the task does not run.
    context.system->SetTaskCallback(&holder, MakeTaskCallback(&context, nullptr));
    context.system->Run();
    context.system->SetTaskCallback(&holder, nullptr);
    context.system->Run();
    EXPECT_EQ(context.log.size(), 3u);
}

TEST_F(TaskSystemTest, DisabledCallbackIsSkipped) {
    TaskSystem* system = Make();
    int runs = 0;
    TaskHolder holder = nullptr;
    system->AddTask(&holder, 0, 0, 0);
    system->SetTaskCallback(&holder, std::make_unique<LambdaCallback>([&](TaskHolder*) { ++runs; }, nullptr, 0));
    system->Run();
    EXPECT_EQ(runs, 0);
}

TEST_F(TaskSystemTest, RemoveTaskCallsFinaliserDeletesObjectsAndPurgesAfterRun) {
    TaskSystem* system = Make();
    std::vector<std::string> log;
    int deleted = 0;
    TaskHolder holder = nullptr;
    system->AddTask(&holder, 0, 1, 1);
    Task* record = holder;
    const uint32_t handle = record->handle;
    system->SetTaskName(&holder, "Named");
    system->SetTaskCallback(&holder,
                            std::make_unique<LambdaCallback>([&](TaskHolder*) { log.push_back("run"); }, &deleted));
    system->SetTaskFinalizer(&holder, std::make_unique<RecordingFinalizer>(&log));
    TaskHolder copy = holder;
    system->RemoveTask(&holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"finalize"}));
    EXPECT_EQ(record->state, static_cast<int32_t>(TaskState::Removed));
    EXPECT_STREQ(record->name, "");
    EXPECT_EQ(system->GetCount(), 1); // still listed until the next run
    system->RemoveTask(&copy);        // already removed: nothing more
    EXPECT_EQ(log.size(), 1u);

    system->Run();
    EXPECT_EQ(system->GetCount(), 0);
    EXPECT_EQ(system->GetFirstTask(), nullptr);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(TaskHandleGeneration(record->handle), TaskHandleGeneration(handle) + 1);
    EXPECT_EQ(TaskHandleIndex(record->handle), TaskHandleIndex(handle));
    EXPECT_EQ(TaskHandleSystemId(record->handle), system->GetId());

    // The freed record is handed out again.
    TaskHolder again = nullptr;
    EXPECT_EQ(system->AddTask(&again, 0, 1, 1), record);
}

TEST_F(TaskSystemTest, TaskGenerationWrapsWithin12Bits) {
    TaskSystemParams params;
    params.maxTasks = 1;
    TaskSystem* system = Make(&params);
    TaskHolder holder = nullptr;
    system->AddTask(&holder, 0, 0, 0);
    Task* record = holder;
    record->handle |= 0xFFFu;
    system->RemoveTask(&holder);
    system->Run();
    EXPECT_EQ(TaskHandleGeneration(record->handle), 0u);
    EXPECT_EQ(TaskHandleSystemId(record->handle), system->GetId());
}

TEST_F(TaskSystemTest, RemovalFromACallbackTakesEffectAtThatRunsPurge) {
    TaskSystem* system = Make();
    int laterRuns = 0;
    TaskHolder victim = nullptr;
    TaskHolder remover = nullptr;
    system->AddTask(&remover, 0, 0, 0);
    system->AddTask(&victim, 1, 0, 0);
    system->SetTaskCallback(&victim, std::make_unique<LambdaCallback>([&](TaskHolder*) { ++laterRuns; }));
    int selfRuns = 0;
    system->SetTaskCallback(&remover, std::make_unique<LambdaCallback>([&](TaskHolder* self) {
        ++selfRuns;
        system->RemoveTask(&victim);
        TaskSystem::ReleaseHandle(self); // removes itself while running
        EXPECT_EQ(system->GetCount(), 2);
    }));
    system->Run();
    EXPECT_EQ(laterRuns, 0);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(system->GetCount(), 0);
    system->Run();
    EXPECT_EQ(selfRuns, 1);
}

TEST_F(TaskSystemTest, TaskAddedDuringARunWithHigherPriorityRunsInThatRun) {
    TaskSystem* system = Make();
    TaskHolder added = nullptr;
    TaskHolder adder = nullptr;
    system->AddTask(&adder, 0, 0, 0);
    system->SetTaskCallback(&adder, std::make_unique<LambdaCallback>([&](TaskHolder* self) {
        m_order.push_back("A");
        if (added == nullptr) {
            added = AddLogging(system, 3, "B");
        }
        system->SetTaskCallback(self, nullptr);
    }));
    system->Run();
    EXPECT_EQ(Order(), "AB");
}

struct DelayCase {
    int32_t frames;
    int32_t deferred;
    const char* runs; // which of eight runs call the task
};

TEST_F(TaskSystemTest, DelaysCountRuns) {
    const DelayCase cases[] = {
        {0, 0, "xxxxxxxx"}, {2, 0, ".xxxxxxx"},  {2, 1, "..xxxxxx"},  {1, 1, ".xxxxxxx"},
        {0, 1, "xxxxxxxx"}, {-1, 0, "........"}, {-1, 1, "........"}, {5, 0, "....xxxx"},
    };
    for (const DelayCase& c : cases) {
        TaskSystem* system = Make();
        std::string runs;
        TaskHolder holder = nullptr;
        system->AddTask(&holder, 0, 1, 1);
        system->SetTaskCallback(&holder, std::make_unique<LambdaCallback>([&](TaskHolder*) { runs.back() = 'x'; }));
        system->SetTaskDelay(&holder, c.frames, c.deferred);
        for (int i = 0; i < 8; ++i) {
            runs += '.';
            system->Run();
        }
        EXPECT_EQ(runs, c.runs) << "frames " << c.frames << " deferred " << c.deferred;
        system->Release();
        m_made.pop_back();
    }
}

TEST_F(TaskSystemTest, WaitingTaskRunsOnceTheDelayIsChanged) {
    TaskSystem* system = Make();
    int runs = 0;
    TaskHolder holder = nullptr;
    system->AddTask(&holder, 0, 1, 1);
    system->SetTaskCallback(&holder, std::make_unique<LambdaCallback>([&](TaskHolder*) { ++runs; }));
    system->SetTaskDelay(&holder, -1, 0);
    system->Run();
    system->Run();
    EXPECT_EQ(runs, 0);
    system->SetTaskDelay(&holder, 0, 0);
    system->Run();
    EXPECT_EQ(runs, 1);
}

TEST_F(TaskSystemTest, PauseAndResumeImmediateAndDeferred) {
    TaskSystem* system = Make();
    AddLogging(system, 0, "p", 1, 1);
    AddLogging(system, 1, "o", 2, 1);

    system->PauseTasks(1, 1, static_cast<int32_t>(TaskMatch::AnyAny), 0);
    system->Run();
    EXPECT_EQ(Order(), "o");
    system->ResumeTasks(1, 1, static_cast<int32_t>(TaskMatch::AnyAny), 0);
    system->Run();
    EXPECT_EQ(Order(), "po");

    system->PauseTasks(1, 1, static_cast<int32_t>(TaskMatch::AnyAny), 1);
    system->Run(); // pausing becomes paused at this run
    EXPECT_EQ(Order(), "o");
    system->ResumeTasks(1, 1, static_cast<int32_t>(TaskMatch::AnyAny), 1);
    system->Run(); // resuming becomes running at this run
    EXPECT_EQ(Order(), "po");
}

TEST_F(TaskSystemTest, PausedTaskKeepsItsDelay) {
    TaskSystem* system = Make();
    TaskHolder holder = AddLogging(system, 0, "t");
    system->SetTaskDelay(&holder, 2, 0);
    system->PauseTasks(1, 1, 4, 0);
    system->Run();
    system->Run();
    system->Run();
    EXPECT_EQ(holder->delayCountdown, 2);
    system->ResumeTasks(1, 1, 4, 0);
    system->Run();
    system->Run();
    EXPECT_EQ(Order(), "t");
}

struct MatchCase {
    uint32_t m1, m2, a, b;
    int32_t match;
    bool expected;
};

TEST(TaskMatchTest, MatchRules) {
    const MatchCase cases[] = {
        {1, 2, 1, 2, 0, true},   {1, 2, 1, 4, 0, false}, {2, 2, 1, 2, 0, false}, {1, 6, 1, 6, 1, true},
        {1, 2, 1, 6, 1, false},  {1, 2, 1, 4, 2, true},  {1, 6, 1, 4, 2, false}, {1, 2, 1, 6, 3, true},
        {1, 6, 1, 6, 3, false},  {1, 0, 1, 0, 4, true},  {0, 7, 1, 7, 4, false}, {1, 1, 1, 1, 5, false},
        {1, 1, 1, 1, -1, false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(TaskMatches(c.m1, c.m2, c.a, c.b, c.match), c.expected)
            << c.m1 << " " << c.m2 << " " << c.a << " " << c.b << " mode " << c.match;
    }
}

TEST_F(TaskSystemTest, RemoveTasksByMaskAndRange) {
    TaskSystem* system = Make();
    AddLogging(system, 5, "a", 1, 1);
    AddLogging(system, 10, "b", 1, 2);
    AddLogging(system, 15, "c", 2, 2);
    AddLogging(system, 20, "d", 3, 4);

    system->RemoveTasksInRange(10, 10, 0xFFFFFFFFu);
    system->Run();
    EXPECT_EQ(Order(), "abcd");

    system->RemoveTasksInRange(10, 20, 2); // c only: b's mask 1 lacks bit 2, d is at the high end
    system->Run();
    EXPECT_EQ(Order(), "abd");

    system->RemoveTasks(1, 2, static_cast<int32_t>(TaskMatch::AnyAny)); // b
    system->Run();
    EXPECT_EQ(Order(), "ad");
    EXPECT_EQ(system->GetCount(), 2);
}

TEST_F(TaskSystemTest, RunFilteredVisitsMatchingTasksAndAdvancesOnlyWhenAsked) {
    TaskSystem* system = Make();
    TaskHolder a = AddLogging(system, 0, "a", 1, 1);
    AddLogging(system, 1, "b", 2, 1);
    system->SetTaskDelay(&a, 1, 0);

    system->RunFiltered(1, 1, 1, 0); // no advance: a keeps waiting
    EXPECT_EQ(Order(), "");
    system->RunFiltered(1, 1, 1, 1); // advance: a's delay reaches 0
    EXPECT_EQ(Order(), "a");

    // Deferred pause is only applied by an advancing pass over the task.
    system->PauseTasks(1, 1, 4, 1);
    system->RunFiltered(1, 1, 1, 0);
    EXPECT_EQ(Order(), "a");
    system->RunFiltered(1, 1, 1, 1);
    EXPECT_EQ(Order(), "");
    system->Run();
    EXPECT_EQ(Order(), "b");

    // Removed tasks are purged by a filtered run too, whatever they match.
    TaskHolder b = system->GetFirstTask()->next;
    system->RemoveTask(&b);
    system->RunFiltered(1, 1, 1, 1);
    EXPECT_EQ(system->GetCount(), 1);
}

TEST_F(TaskSystemTest, SetTasksDelayByMaskAndRange) {
    TaskSystem* system = Make();
    AddLogging(system, 0, "a", 1, 1);
    AddLogging(system, 5, "b", 1, 2);
    AddLogging(system, 9, "c", 2, 2);
    system->SetTasksDelay(1, 2, 0, -1, 0);       // b waits
    system->SetTasksDelayInRange(0, 9, 1, 2, 0); // a and b skip one run
    system->Run();
    EXPECT_EQ(Order(), "c");
    system->Run();
    EXPECT_EQ(Order(), "abc");
}

TEST_F(TaskSystemTest, TimedSystemMeasuresTasksAndRuns) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    TaskSystemParams params;
    params.timed = 1;
    TaskSystem* system = Make(&params);

    TaskSystemStats stats;
    system->Run();
    ASSERT_TRUE(system->GetStats(&stats));
    EXPECT_EQ(stats.lastRunTime, 0u);

    int64_t cost = 500;
    TaskHolder holder = nullptr;
    system->AddTask(&holder, 0, 0, 0);
    system->SetTaskCallback(&holder, std::make_unique<LambdaCallback>([&](TaskHolder*) { clock.AdvanceTicks(cost); }));
    system->Run();
    EXPECT_EQ(holder->lastRunTime, 500);
    cost = 200;
    system->Run();
    EXPECT_EQ(holder->lastRunTime, 200);
    EXPECT_EQ(holder->maxRunTime, 500);
    ASSERT_TRUE(system->GetStats(&stats));
    EXPECT_EQ(stats.lastRunTime, 200u);
    EXPECT_EQ(stats.maxRunTime, 500u);
}

TEST_F(TaskSystemTest, PlainSystemDoesNotMeasure) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    TaskSystem* system = Make();
    TaskHolder holder = nullptr;
    system->AddTask(&holder, 0, 0, 0);
    system->SetTaskCallback(&holder, std::make_unique<LambdaCallback>([&](TaskHolder*) { clock.AdvanceTicks(70); }));
    system->Run();
    TaskSystemStats stats;
    ASSERT_TRUE(system->GetStats(&stats));
    EXPECT_EQ(stats.lastRunTime, 0u);
    EXPECT_EQ(holder->lastRunTime, 0);
}

TEST_F(TaskSystemTest, PoolHands64SystemsThenNull) {
    TaskSystemPool& pool = TaskSystemPool::GetInstance();
    TaskSystemParams small;
    small.maxTasks = 1;
    for (int i = 0; i < TaskSystemPool::kSystemCount; ++i) {
        ASSERT_NE(Make(&small), nullptr) << i;
    }
    EXPECT_EQ(pool.GetCount(), 64);
    EXPECT_EQ(pool.Create(&small), nullptr);

    // The live list holds them in creation order.
    int listed = 0;
    for (TaskSystem* s = pool.GetFirst(); s != nullptr; s = s->GetNextSystem()) {
        EXPECT_EQ(s, m_made[static_cast<size_t>(listed)]);
        ++listed;
    }
    EXPECT_EQ(listed, 64);

    TaskSystem* victim = m_made[10];
    const uint32_t oldId = victim->GetId();
    victim->Release();
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_EQ(pool.GetCount(), 63);
    TaskSystem* again = pool.Create(&small);
    ASSERT_EQ(again, victim);
    EXPECT_NE(again->GetId(), oldId);
    EXPECT_EQ(again->GetId() >> 4, oldId >> 4);
    EXPECT_EQ(again->GetId() & 0xFu, (oldId & 0xFu) + 1);
    EXPECT_EQ(pool.GetCount(), 64);
}

TEST_F(TaskSystemTest, GenerationCyclesOneToFifteen) {
    TaskSystemPool& pool = TaskSystemPool::GetInstance();
    TaskSystem* first = pool.Create(nullptr);
    ASSERT_NE(first, nullptr);
    pool.Destroy(first);
    std::vector<int32_t> generations;
    for (int i = 0; i < 16; ++i) {
        TaskSystem* system = pool.Create(nullptr);
        ASSERT_EQ(system, first);
        generations.push_back(system->GetGeneration());
        EXPECT_EQ(system->GetId() & 0xFu, static_cast<uint32_t>(system->GetGeneration()));
        pool.Destroy(system);
    }
    for (size_t i = 1; i < generations.size(); ++i) {
        const int32_t expected = generations[i - 1] == 15 ? 1 : generations[i - 1] + 1;
        EXPECT_EQ(generations[i], expected);
        EXPECT_NE(generations[i], 0);
    }
}

TEST_F(TaskSystemTest, FailedAllocationLeavesTheSystemFree) {
    TaskSystemPool& pool = TaskSystemPool::GetInstance();
    const int32_t before = pool.GetCount();
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(pool.Create(nullptr), nullptr);
    EXPECT_EQ(pool.GetCount(), before);
    TaskSystem* system = Make();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsAlive());
}

TEST_F(TaskSystemTest, DestroyRemovesTasksAndHoldersStopResolving) {
    TaskSystem* system = Make();
    std::vector<std::string> log;
    TaskHolder holder = AddLogging(system, 0, "t");
    system->SetTaskFinalizer(&holder, std::make_unique<RecordingFinalizer>(&log));
    system->SetName("Gone");
    TaskHolder stale = holder;
    system->Release();
    m_made.clear();
    EXPECT_EQ(log, (std::vector<std::string>{"finalize"}));
    EXPECT_FALSE(system->IsAlive());
    TaskSystemStats stats;
    EXPECT_FALSE(system->GetStats(&stats));
    system->Release(); // not alive: nothing

    // The holder's system is gone: the holder operations ignore it; ReleaseHandle still nulls it.
    int deleted = 0;
    TaskSystem::SetTaskCallbackByHolder(&stale, std::make_unique<LambdaCallback>([](TaskHolder*) {}, &deleted));
    EXPECT_EQ(deleted, 1);
    TaskSystem::SetTaskNameByHolder(&stale, "x");
    TaskSystem::ReleaseHandle(&stale);
    EXPECT_EQ(stale, nullptr);
    TaskSystem::ReleaseHandle(&stale); // empty holder
    TaskSystem::ReleaseHandle(nullptr);
}

TEST_F(TaskSystemTest, HolderOperationsActOnLiveTasks) {
    TaskSystem* system = Make();
    TaskHolder holder = AddLogging(system, 0, "t");
    TaskSystem::SetTaskNameByHolder(&holder, "Named");
    EXPECT_STREQ(system->GetTaskName(&holder), "Named");
    TaskSystem::SetTaskCallbackByHolder(
        &holder, std::make_unique<LambdaCallback>([this](TaskHolder*) { m_order.push_back("n"); }));
    system->Run();
    EXPECT_EQ(Order(), "n");
    TaskSystem::ReleaseHandle(&holder);
    EXPECT_EQ(holder, nullptr);
    system->Run();
    EXPECT_EQ(Order(), "");
    EXPECT_EQ(system->GetCount(), 0);
}

TEST_F(TaskSystemTest, OperationsOnAnotherSystemsTaskAreIgnored) {
    TaskSystem* first = Make();
    TaskSystem* second = Make();
    TaskHolder holder = AddLogging(first, 0, "t");
    second->SetTaskName(&holder, "Wrong");
    second->RemoveTask(&holder);
    EXPECT_NE(holder, nullptr);
    EXPECT_EQ(second->GetTaskName(&holder), nullptr);
    first->Run();
    EXPECT_EQ(Order(), "t");
    EXPECT_STREQ(first->GetTaskName(&holder), "");
}

class NameList final : public NamedList {
public:
    explicit NameList(std::vector<const char*> names) : m_names(std::move(names)) {}
    int32_t GetCount() const override { return static_cast<int32_t>(m_names.size()); }
    const char* GetItemName(int32_t index) const override { return m_names[static_cast<size_t>(index)]; }

private:
    std::vector<const char*> m_names;
};

TEST(IndexOfNameTest, FindsFirstCaseInsensitiveMatch) {
    const NameList list({"Alpha", nullptr, "beta", "BETA", "gamma"});
    EXPECT_EQ(IndexOfName(list, "alpha"), 0);
    EXPECT_EQ(IndexOfName(list, "Beta"), 2);
    EXPECT_EQ(IndexOfName(list, "GAMMA"), 4);
    EXPECT_EQ(IndexOfName(list, "gamm"), -1);
    EXPECT_EQ(IndexOfName(list, "gammas"), -1);
    EXPECT_EQ(IndexOfName(list, nullptr), -1);
    EXPECT_EQ(IndexOfName(NameList({}), "x"), -1);
}

} // namespace
} // namespace Vantor
