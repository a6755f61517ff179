#pragma once
// The job system: a fixed set of worker threads ("Vantor Job Worker") that run the jobs of named
// groups in fork-join batches. Each worker has a work-stealing queue; a shared first-in-first-out
// deque takes the overflow; idle workers steal from each other and sleep on a semaphore.

#include "engine/core/JobGroup.h"
#include "engine/core/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Platform::Os {
class Semaphore;
struct ThreadHandle;
} // namespace Platform::Os

namespace Vantor {

class JobQueue;
class Runnable;
struct ThreadDescription;

// Events given to the worker callback.
enum class JobWorkerEvent : uint32_t {
    Started = 0, // on the worker thread, before its first wait
    Ended = 1,   // on the worker thread, as it ends
};

using JobWorkerCallback = void (*)(JobWorkerEvent event, uint32_t workerIndex);

// The start parameters of the job system.
struct JobSystemConfig {
    uint32_t workerCount = 0;
    uint32_t stackSize = 65536;                 // per worker; raised to a multiple of 4,096 (at least 4,096)
    int32_t priorityIndex = 2;                  // ThreadPriorityIndex, 0..4
    uint64_t affinityMask = 0;                  // processors to spread the workers over; 0 = no restriction
    JobWorkerCallback workerCallback = nullptr; // called on each worker as it starts and ends
};

enum class JobSystemMode : int32_t {
    Stopped = 0, // workers exit when woken
    Idle = 1,    // started, no batch
    Running = 2, // a batch is under way
};

// Replaceable hook that runs a group's batch; the default calls JobSystem::RunGroup.
class JobGroupRunner {
public:
    virtual ~JobGroupRunner() = default;
    virtual void operator()(JobGroup& group) = 0;
};

// Replaceable hook that runs one job on a worker; the default is Job::Execute.
class JobExecutor {
public:
    virtual ~JobExecutor() = default;
    virtual void operator()(Job& job, JobContext& context) = 0;
};

// The process's job system. Its life (start, stop, update), its group list and its batches
// belong to the main thread; jobs run on the workers. The constructor publishes the object as the
// instance; the destructor stops the workers, deletes the groups and withdraws the instance.
class JobSystem {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kBadArgument = -3; // also a worker thread's bad priority index
    static constexpr int32_t kOutOfMemory = -6;
    static constexpr const char* kWorkerName = "Vantor Job Worker";

    JobSystem();
    virtual ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // The published instance: the process-wide system unless a newer one lives.
    static JobSystem* GetInstance();

    // Copies the configuration into the active one and starts its workers. The system must be
    // stopped. Returns kOk; kOutOfMemory; kBadArgument for a worker count of 0; or the thread-start
    // error (-1, -3) of the first worker that cannot start. On failure the workers already started
    // are stopped and joined and the system stays stopped.
    int32_t Start(const JobSystemConfig& config);
    // Ends and joins the workers and frees their queues; nothing when stopped.
    void Stop();
    // Stop, then delete every group.
    void Shutdown();

    // The group of that name (case-sensitive) that is not released, else a new active group appended
    // to the list; null when memory runs out. The system owns the group.
    JobGroup* CreateGroup(const char* name);
    JobGroup* FindByName(const char* name) const;
    // Deletes every released group with its jobs.
    void CollectReleased();
    // Runs the group's enabled jobs as one batch and blocks until they and everything they spawned
    // have run; then deletes the group's removed jobs. When the system is stopped, or no job is
    // enabled, no batch runs and no worker wakes, but removed jobs are still deleted.
    void RunGroup(JobGroup& group);
    // Once per application frame: collect released groups; then, when a restart is pending, clear
    // the flag, stop, and start with the pending configuration. Returns that start's result (kOk
    // when none).
    int32_t Update();

    // Writes the pending configuration and asks for a restart at the next Update.
    void SetPendingConfig(const JobSystemConfig& config);
    // Initialisation: copies the pending configuration to the active one, clears the restart flag,
    // makes sure the system is stopped and starts it with that configuration. Returns what Start
    // returns.
    int32_t StartWithPendingConfig();
    const JobSystemConfig& GetActiveConfig() const { return m_activeConfig; }
    const JobSystemConfig& GetPendingConfig() const { return m_pendingConfig; }
    bool IsRestartPending() const { return m_restart != 0; }

    // Replaces a hook (used, not owned; it must outlive its use); null restores the default.
    void SetGroupRunner(JobGroupRunner* runner);
    void SetJobExecutor(JobExecutor* executor);

    JobSystemMode GetMode() const { return static_cast<JobSystemMode>(m_mode.load(std::memory_order_acquire)); }
    uint32_t GetWorkerCount() const { return m_workerCount; }
    uint32_t GetGroupCount() const { return static_cast<uint32_t>(m_groups.size()); }

protected:
    // Starts one worker's thread: Thread::Start with Thread::Entry and the runnable. Tests replace
    // it to make a chosen worker fail.
    virtual int32_t StartWorkerThread(uint32_t workerIndex, const ThreadDescription& description, Runnable* runnable,
                                      Platform::Os::ThreadHandle** outHandle);

private:
    friend class JobGroup;
    friend class JobContext;

    struct WorkerRecord {
        uint32_t index;
        int32_t stealCursor;
        Platform::Os::ThreadHandle* thread;
    };

    class DefaultGroupRunner : public JobGroupRunner {
    public:
        explicit DefaultGroupRunner(JobSystem& system) : m_system(system) {}
        void operator()(JobGroup& group) override { m_system.RunGroup(group); }

    private:
        JobSystem& m_system;
    };

    class DefaultJobExecutor : public JobExecutor {
    public:
        void operator()(Job& job, JobContext& context) override { job.Execute(context); }
    };

    static uint32_t WorkerMain(void* system, void* record);
    void RunWorkerBatch(WorkerRecord& record, JobContext& context);
    // Called by JobGroup::Run for an active group.
    void RunThroughHook(JobGroup& group);
    // Called by JobContext::Push on the worker's thread.
    bool PushFromWorker(uint32_t workerIndex, Job* job);
    // Wakes and joins the started workers and frees the worker state; leaves the system stopped.
    void EndWorkers();
    Job* TakeSharedFront();

    std::vector<std::unique_ptr<JobGroup>> m_groups;
    DefaultGroupRunner m_defaultGroupRunner{*this};
    DefaultJobExecutor m_defaultJobExecutor;
    JobGroupRunner* m_groupRunner = &m_defaultGroupRunner;
    JobExecutor* m_jobExecutor = &m_defaultJobExecutor;

    RecursiveLock m_lock; // guards m_shared
    std::deque<Job*> m_shared;

    JobQueue* m_queues = nullptr; // m_workerCount queues on the engine heap
    JobSystemConfig m_activeConfig;
    JobSystemConfig m_pendingConfig;
    int32_t m_restart = 0;
    uint32_t m_workerCount = 0;
    WorkerRecord* m_workers = nullptr; // m_workerCount records on the engine heap
    Platform::Os::Semaphore* m_startSemaphore = nullptr;
    Platform::Os::Semaphore* m_doneSemaphore = nullptr;
    Platform::Os::Semaphore* m_sleepSemaphore = nullptr;
    std::atomic<int32_t> m_sleeping{0};
    std::atomic<int32_t> m_mode{static_cast<int32_t>(JobSystemMode::Stopped)};

    JobSystem* m_previousInstance;
};

} // namespace Vantor
