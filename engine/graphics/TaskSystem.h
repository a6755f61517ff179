#pragma once
// Task systems: a named, fixed-capacity list of tasks kept in priority order. Running a system calls
// every enabled task's callback once, with per-task delays, pause and resume, and two masks for
// selecting groups of tasks. Systems come from the TaskSystemPool (TaskSystemPool.h).
//
// Threads: no locks. A task system and the holders of its tasks are used only from the thread that
// runs the system (the main thread for the game's systems).

#include <cstdint>
#include <memory>

namespace Vantor {

class TaskSystem;
class TaskSystemPool;
struct Task;

// A task holder: the code that added a task keeps a pointer to its record. Operations take the
// holder's address and null it when the task goes away.
using TaskHolder = Task*;

// A task's callback object, owned by the task once stored. Run is called once per run of the system
// while the task is enabled, not paused and not delayed. Run may remove the task, replace or clear
// its own callback (which deletes this object): it must not touch its members after doing so.
class TaskCallbackObject {
public:
    virtual ~TaskCallbackObject() = default;
    virtual void Run(TaskHolder* holder) = 0;
    // Non-zero when the task may run.
    virtual int32_t IsEnabled() = 0;
};

// A task's finaliser object, owned by the task once stored; called with the holder when the task is
// removed.
class TaskFinalizerObject {
public:
    virtual ~TaskFinalizerObject() = default;
    virtual void Finalize(TaskHolder* holder) = 0;
};

// A task function: receives the context it was bound with and the task's holder.
using TaskFunction = void (*)(void* context, TaskHolder* task);

// The usual callback object: a (context, function) pair. Enabled while the function is not null.
class TaskFunctionCallback final : public TaskCallbackObject {
public:
    TaskFunctionCallback(void* context, TaskFunction function) : m_context(context), m_function(function) {}
    void Run(TaskHolder* holder) override;
    int32_t IsEnabled() override { return m_function != nullptr ? 1 : 0; }
    void* GetContext() const { return m_context; }
    TaskFunction GetFunction() const { return m_function; }

private:
    void* m_context;
    TaskFunction m_function;
};

// A heap callback object for (context, function), ready for SetTaskCallback.
std::unique_ptr<TaskCallbackObject> MakeTaskCallback(void* context, TaskFunction function);

constexpr uint32_t kTaskGuardWord = 0x80020280u;
constexpr int32_t kTaskNameLength = 32; // including the terminating zero

enum class TaskState : int32_t { Free = 0, Active = 1, Removed = 2 };
enum class TaskPauseState : int32_t { Running = 0, Pausing = 1, Paused = 2, Resuming = 3 };

// How mask arguments a and b select a task with masks m1 and m2. Values outside 0-4 match nothing.
enum class TaskMatch : int32_t {
    AnyAny = 0,    // a & m1 != 0 and b & m2 != 0
    AnyAll = 1,    // a & m1 != 0 and m2 holds every bit of b
    AnyNone = 2,   // a & m1 != 0 and b & m2 == 0
    AnyNotAll = 3, // a & m1 != 0 and m2 lacks some bit of b
    Any = 4,       // a & m1 != 0
};

// True when a task with masks m1, m2 matches (a, b) under the match rule (any int32 value).
bool TaskMatches(uint32_t m1, uint32_t m2, uint32_t a, uint32_t b, int32_t match);

// A task record, laid out in the system's buffer and followed by its per-task data. Owned by the
// system; callers only keep holders to it.
struct Task {
    uint32_t guard = kTaskGuardWord;
    uint32_t mask1 = 0;
    uint32_t mask2 = 0;
    int32_t priority = 0;
    int16_t delayCountdown = 0;
    int16_t currentDelay = 0;
    TaskCallbackObject* callback = nullptr;   // owned
    TaskFinalizerObject* finalizer = nullptr; // owned
    Task* previous = nullptr;
    Task* next = nullptr;
    uint32_t handle = 0;
    int32_t state = 0;      // TaskState
    int32_t pauseState = 0; // TaskPauseState
    void* userData = nullptr;
    int32_t lastRunTime = 0;
    int32_t maxRunTime = 0;
    char name[kTaskNameLength] = {};
    uint32_t guard2 = kTaskGuardWord;
};

// Handle layout: pool slot in bits 26-31, the system's generation in bits 22-25 (bits 22-31 are the
// system id), task index in bits 12-21, task generation in bits 0-11.
constexpr uint32_t TaskHandleSystemId(uint32_t handle) {
    return handle >> 22;
}
constexpr int32_t TaskHandleIndex(uint32_t handle) {
    return static_cast<int32_t>((handle >> 12) & 0x3FFu);
}
constexpr uint32_t TaskHandleGeneration(uint32_t handle) {
    return handle & 0xFFFu;
}

// Creation parameters of a task system.
struct TaskSystemParams {
    int32_t maxTasks = 256;       // above 1024 -> 1024; 0 or less -> 256
    int32_t taskDataSize = 32;    // bytes of user data per task; negative -> 0
    int32_t extraBufferSize = 32; // bytes of the system's own buffer; negative -> 0
    int32_t alignment = 16;       // 8, 16, 32, 64 or 128; other values -> 16
    int32_t timed = 0;            // non-zero: runs measure their time with the performance counter
};

// What GetStats reports.
struct TaskSystemStats {
    char name[kTaskNameLength] = {};
    uint32_t id = 0;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t extraBufferSize = 0;
    int32_t taskDataSize = 0;
    uint32_t lastRunTime = 0;
    uint32_t maxRunTime = 0;
};

// A task system. Made only by TaskSystemPool::Create and ended by Release (or
// TaskSystemPool::Destroy). Holder arguments may be null or hold null; such calls do nothing.
class TaskSystem {
public:
    static constexpr int32_t kMaxTasks = 1024;
    static constexpr int32_t kDefaultTasks = 256;

    TaskSystem(const TaskSystem&) = delete;
    TaskSystem& operator=(const TaskSystem&) = delete;
    // Tears the system down (removes every task, frees its buffer).
    virtual ~TaskSystem();

    // Gives the system back to the pool; the system must not be used afterwards.
    virtual void Release();

    // Adds a task with the priority and masks, after every task of lower or equal priority and before
    // the first of higher priority. Returns the task (also stored in *holder when holder is not null),
    // or null when the system is full or not alive.
    virtual Task* AddTask(TaskHolder* holder, int32_t priority, uint32_t mask1, uint32_t mask2);
    // Removes a present task that is not removed yet: calls its finaliser with the holder, deletes its
    // callback and finaliser, clears its name and nulls the holder. The record leaves the list at the
    // end of the next run (a callback may call this during a run). Holders of other systems are
    // ignored.
    virtual void RemoveTask(TaskHolder* holder);
    virtual void RemoveTasks(uint32_t mask1, uint32_t mask2, int32_t match);
    // Removes every task with low <= priority < high whose mask 1 shares a bit with mask1.
    virtual void RemoveTasksInRange(int32_t low, int32_t high, uint32_t mask1);

    // Copies at most 31 characters; null clears the name.
    virtual void SetName(const char* name);
    virtual void SetTaskName(TaskHolder* holder, const char* name);
    // Replaces (deleting) the task's callback; null leaves the task without one (it does not run).
    virtual void SetTaskCallback(TaskHolder* holder, std::unique_ptr<TaskCallbackObject> callback);
    virtual void SetTaskFinalizer(TaskHolder* holder, std::unique_ptr<TaskFinalizerObject> finalizer);
    // The task's name, or null for an empty holder.
    virtual const char* GetTaskName(TaskHolder* holder) const;
    virtual const char* GetName() const;
    virtual int32_t GetCapacity() const;
    virtual int32_t GetCount() const;
    // The task's per-task data (GetTaskDataSize bytes), or null.
    virtual void* GetTaskData(TaskHolder* holder) const;
    // The system's own buffer (GetExtraBufferSize bytes), null when its size is 0.
    virtual void* GetExtraBuffer() const;
    virtual int32_t GetTaskDataSize() const;
    virtual int32_t GetExtraBufferSize() const;

    // Matching tasks pause: from the next run (deferred) or at once.
    virtual void PauseTasks(uint32_t mask1, uint32_t mask2, int32_t match, int32_t deferred);
    // Matching tasks resume: from the next run (deferred) or at once.
    virtual void ResumeTasks(uint32_t mask1, uint32_t mask2, int32_t match, int32_t deferred);
    // Delays the task by frames runs; -1 keeps it waiting until the delay is changed. Not deferred: the
    // next run counts the delay down at once (delay 2 skips one run); deferred: the count starts with
    // the next run (delay 2 skips two runs).
    virtual void SetTaskDelay(TaskHolder* holder, int32_t frames, int32_t deferred);
    virtual void SetTasksDelay(uint32_t mask1, uint32_t mask2, int32_t match, int32_t frames, int32_t deferred);
    virtual void SetTasksDelayInRange(int32_t low, int32_t high, uint32_t mask1, int32_t frames, int32_t deferred);

    // Runs every task once in list order (pause and delay steps, then the callback), then purges the
    // removed tasks.
    virtual void Run();
    // As Run, over the matching tasks only; the pause and delay steps only when advance is non-zero.
    virtual void RunFiltered(uint32_t mask1, uint32_t mask2, int32_t match, int32_t advance);
    // For an alive system fills out and returns true; otherwise leaves it and returns false.
    virtual bool GetStats(TaskSystemStats* out) const;

    // Holder operations: they find the system from the handle of the holder's task and act only when
    // that system is alive with a matching id. ReleaseHandle nulls the holder in every case.
    static void ReleaseHandle(TaskHolder* holder);
    static void SetTaskNameByHolder(TaskHolder* holder, const char* name);
    static void SetTaskCallbackByHolder(TaskHolder* holder, std::unique_ptr<TaskCallbackObject> callback);

    // Pool bookkeeping.
    uint32_t GetId() const { return m_id; }
    bool IsAlive() const { return m_alive != 0; }
    int32_t GetPoolSlot() const { return m_poolSlot; }
    int32_t GetGeneration() const { return m_generation; }
    TaskSystem* GetNextSystem() const { return m_nextSystem; }
    // Tasks in list order (null-terminated through Task::next), including removed ones not yet purged.
    Task* GetFirstTask() const { return m_firstTask; }
    // True when task is one of this system's records.
    bool OwnsTask(const Task* task) const;

private:
    friend class TaskSystemPool;
    TaskSystem() = default;

    // Builds the buffer from the parameters (null: the defaults). False when allocation fails.
    bool Initialize(const TaskSystemParams* params);
    void TearDown();
    void RunTasks(bool filtered, uint32_t mask1, uint32_t mask2, int32_t match, bool advance);
    void Purge();
    Task* Resolve(TaskHolder* holder) const;

    char m_name[kTaskNameLength] = {};
    int32_t m_taskDataSize = 0;
    int32_t m_extraBufferSize = 0;
    void* m_extraBuffer = nullptr;
    uint32_t* m_guards[2] = {};
    Task** m_table = nullptr;
    Task** m_free = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    Task* m_firstTask = nullptr;
    Task* m_lastTask = nullptr;
    uint32_t* m_endGuard = nullptr;
    void* m_buffer = nullptr;
    uint32_t m_id = 0;
    uint32_t m_lastRunTime = 0;
    uint32_t m_maxRunTime = 0;
    int32_t m_alive = 0;
    bool m_timed = false;
    int32_t m_poolSlot = 0;
    int32_t m_generation = 1;
    TaskSystem* m_previousSystem = nullptr;
    TaskSystem* m_nextSystem = nullptr;
    uint8_t* m_recordsBegin = nullptr;
    uint8_t* m_recordsEnd = nullptr;
    int32_t m_recordStride = 0;
};

// A list whose items have names, for IndexOfName.
class NamedList {
public:
    virtual ~NamedList() = default;
    virtual int32_t GetCount() const = 0;
    // The name of item index (null counts as no match).
    virtual const char* GetItemName(int32_t index) const = 0;
};

// The first index whose item name equals name ignoring ASCII case, or -1 (also for a null name).
int32_t IndexOfName(const NamedList& list, const char* name);

} // namespace Vantor
