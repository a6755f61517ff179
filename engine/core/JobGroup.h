#pragma once
// Jobs and job groups of the job system: a group holds long-lived jobs that run together each
// time the group runs; a running job may spawn one-shot children onto its worker's queue.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {

class Job;
class JobContext;
class JobSystem;

enum class JobState : int32_t {
    Enabled = 0,  // runs in every batch of its group
    Disabled = 1, // kept, skipped by batches
    Removed = 2,  // deleted at the end of the group's next batch
    OneShot = 3,  // a spawned child: deleted by the worker right after it ran
};

enum class JobGroupState : int32_t {
    Active = 0,
    Released = 1, // final; deleted by the next JobSystem::CollectReleased
    Suspended = 2,
};

// What a job runs. Made on the engine heap; owned by the job it is given to.
class JobCallable : public HeapObject {
public:
    virtual ~JobCallable() = default;
    // Runs on a worker thread. The job and the context are valid for the call.
    virtual void Run(Job& job, JobContext& context) = 0;
};

// A worker's view of the system, built on the worker's stack for the worker's life.
class JobContext {
public:
    JobContext(JobSystem& system, uint32_t workerIndex) : m_system(&system), m_workerIndex(workerIndex) {}
    virtual ~JobContext() = default;
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    virtual uint32_t GetWorkerIndex() const { return m_workerIndex; }
    // Queues the job on this worker's own queue and wakes one idle worker, if any, to steal it.
    // Only the worker's own thread may call it. False when the queue could not grow (out of
    // memory): the job was not queued and stays the caller's.
    virtual bool Push(Job* job);

private:
    JobSystem* m_system;
    uint32_t m_workerIndex;
};

// One unit of work: a callable with an opaque argument (used, not owned). Group jobs belong to
// their group; spawned jobs belong to the worker that runs them.
class Job : public HeapObject {
public:
    Job(std::unique_ptr<JobCallable> callable, void* argument, JobState state);
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Creates a one-shot child running the callable with the argument and queues it on the worker
    // that runs this job. Only while this job runs. The callable is owned by the child; when memory
    // runs out nothing is queued and the callable is deleted.
    virtual void Spawn(std::unique_ptr<JobCallable> callable, void* argument);
    // The index of the worker running this job. Only while this job runs.
    virtual uint32_t GetWorkerIndex() const;
    virtual void* GetArgument() const { return m_argument; }
    // Enabled (true) or disabled (false); removed and one-shot jobs keep their state.
    virtual void SetEnabled(bool enabled);
    // Marks an enabled or disabled job removed; its group deletes it at the end of its next batch.
    virtual void Remove();

    JobState GetState() const { return static_cast<JobState>(m_state.load(std::memory_order_relaxed)); }
    // The context of the worker that ran the job last, null before the first run.
    JobContext* GetContext() const { return m_context; }

    // Stores the context and runs the callable: what the default job executor does.
    void Execute(JobContext& context);

private:
    friend class JobGroup;

    std::unique_ptr<JobCallable> m_callable;
    void* m_argument;
    JobContext* m_context = nullptr;
    std::atomic<int32_t> m_state;
    Job* m_previous = nullptr;
    Job* m_next = nullptr;
};

// A named list of jobs that run together. Made by JobSystem::CreateGroup; owned by the system.
// Adding and removing jobs, suspending, resuming and releasing are serialised by the group's lock
// and may be called from any thread; Run, Clear and PurgeRemoved walk the list without the lock,
// so jobs are added between runs of the group.
class JobGroup : public HeapObject {
public:
    JobGroup(JobSystem& system, const char* name);
    // Deletes every job.
    virtual ~JobGroup();
    JobGroup(const JobGroup&) = delete;
    JobGroup& operator=(const JobGroup&) = delete;

    // Main thread. When the group is active, hands every enabled job to the workers and returns
    // when they, and everything they spawned, have run. Released or suspended: nothing.
    virtual void Run();
    // Appends a new enabled job; the callable is owned by the job. Null (nothing appended, the
    // callable deleted) when the callable is null or memory runs out.
    virtual Job* AddJob(std::unique_ptr<JobCallable> callable, void* argument);
    // Marks the job removed (see Job::Remove).
    virtual void RemoveJob(Job* job);
    // Deletes every job. Not while the group runs.
    virtual void Clear();
    // Active becomes suspended; suspended becomes active; released stays released.
    virtual void Suspend();
    virtual void Resume();
    virtual bool IsSuspended() const { return GetState() == JobGroupState::Suspended; }
    virtual const char* GetName() const { return m_name.c_str(); }

    // Marks the group released, whatever its state; the system deletes it at its next collection.
    void Release();
    // Deletes every job in the removed state. Not while the group runs.
    void PurgeRemoved();

    JobGroupState GetState() const { return static_cast<JobGroupState>(m_state.load(std::memory_order_relaxed)); }
    JobSystem& GetSystem() const { return *m_system; }
    // Jobs in the list, in insertion order. Not while the group runs or jobs are added.
    uint32_t GetJobCount() const;
    Job* GetFirstJob() const { return m_first; }
    static Job* GetNextJob(const Job& job) { return job.m_next; }

private:
    void Unlink(Job* job);

    JobSystem* m_system;
    Job* m_first = nullptr;
    Job* m_last = nullptr;
    std::string m_name;
    std::atomic<int32_t> m_state{static_cast<int32_t>(JobGroupState::Active)};
    RecursiveLock m_lock;
};

} // namespace Vantor
