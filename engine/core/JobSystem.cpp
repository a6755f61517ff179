#include "engine/core/JobSystem.h"

#include "engine/core/Heap.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/JobQueue.h"
#include "engine/core/Thread.h"

#include "platform/os/Sync.h"
#include "platform/os/Thread.h"

#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr int32_t ToInt(JobSystemMode mode) {
    return static_cast<int32_t>(mode);
}

Platform::Os::Semaphore* CreateSemaphore(uint32_t maximum) {
    void* block = Allocate(sizeof(Platform::Os::Semaphore), alignof(Platform::Os::Semaphore), 0, -1, 0);
    if (block == nullptr) {
        return nullptr;
    }
    return new (block) Platform::Os::Semaphore(0, static_cast<int32_t>(maximum));
}

void DestroySemaphore(Platform::Os::Semaphore* semaphore) {
    if (semaphore != nullptr) {
        semaphore->~Semaphore();
        Free(semaphore);
    }
}

} // namespace

namespace {
// The process-wide job system, built before main and destroyed after it.
JobSystem g_jobSystem;
} // namespace

JobSystem::JobSystem() : m_previousInstance(InstanceSlot<JobSystem>::ReplaceInstance(this)) {}

JobSystem::~JobSystem() {
    Shutdown();
    InstanceSlot<JobSystem>::RestoreInstance(this, m_previousInstance);
}

JobSystem* JobSystem::GetInstance() {
    return InstanceSlot<JobSystem>::GetInstance();
}

int32_t JobSystem::Start(const JobSystemConfig& config) {
    m_activeConfig = config;
    m_workerCount = config.workerCount;
    if (m_workerCount == 0) {
        return kBadArgument;
    }
    const uint32_t count = m_workerCount;

    void* queues = Allocate(sizeof(JobQueue) * static_cast<uint64_t>(count), alignof(JobQueue), 0, -1, 0);
    if (queues == nullptr) {
        m_workerCount = 0;
        return kOutOfMemory;
    }
    m_queues = static_cast<JobQueue*>(queues);
    for (uint32_t i = 0; i < count; ++i) {
        new (&m_queues[i]) JobQueue();
    }
    m_workers = static_cast<WorkerRecord*>(
        Allocate(sizeof(WorkerRecord) * static_cast<uint64_t>(count), alignof(WorkerRecord), 0, -1, 0));
    if (m_workers != nullptr) {
        for (uint32_t i = 0; i < count; ++i) {
            m_workers[i] = WorkerRecord{i, 0, nullptr};
        }
    }
    m_startSemaphore = CreateSemaphore(count);
    m_doneSemaphore = CreateSemaphore(count);
    m_sleepSemaphore = CreateSemaphore(count);
    if (m_workers == nullptr || m_startSemaphore == nullptr || m_doneSemaphore == nullptr ||
        m_sleepSemaphore == nullptr) {
        EndWorkers();
        return kOutOfMemory;
    }

    // One single-processor mask per set bit of the configured mask, from bit 0 upward.
    uint64_t affinities[64];
    uint32_t affinityCount = 0;
    for (uint32_t bit = 0; bit < 64; ++bit) {
        const uint64_t single = uint64_t{1} << bit;
        if ((config.affinityMask & single) != 0) {
            affinities[affinityCount++] = single;
        }
    }
    if (affinityCount == 0) {
        affinities[affinityCount++] = 0;
    }

    ThreadDescription description;
    description.name = kWorkerName;
    description.stackSize = config.stackSize;
    description.priorityIndex = config.priorityIndex;

    for (uint32_t i = 0; i < count; ++i) {
        description.affinityMask = affinities[i % affinityCount];
        Runnable* runnable = new CallbackRunnable(&JobSystem::WorkerMain, this, &m_workers[i]);
        if (runnable == nullptr) {
            EndWorkers();
            return kOutOfMemory;
        }
        const int32_t result = StartWorkerThread(i, description, runnable, &m_workers[i].thread);
        if (result != Thread::kStarted) {
            // Thread::Start does not take the runnable when it fails.
            delete runnable;
            m_workers[i].thread = nullptr;
            EndWorkers();
            return result;
        }
    }

    m_mode.store(ToInt(JobSystemMode::Idle), std::memory_order_release);
    return kOk;
}

int32_t JobSystem::StartWorkerThread(uint32_t workerIndex, const ThreadDescription& description, Runnable* runnable,
                                     Platform::Os::ThreadHandle** outHandle) {
    return Thread::Start(description, &Thread::Entry, runnable, outHandle);
}

void JobSystem::Stop() {
    if (GetMode() == JobSystemMode::Stopped) {
        return;
    }
    EndWorkers();
}

void JobSystem::EndWorkers() {
    const uint32_t count = m_workerCount;
    m_mode.store(ToInt(JobSystemMode::Stopped), std::memory_order_release);
    if (m_workers != nullptr) {
        uint32_t started = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (m_workers[i].thread != nullptr) {
                ++started;
            }
        }
        if (started > 0) {
            m_startSemaphore->Release(static_cast<int32_t>(started));
        }
        for (uint32_t i = 0; i < count; ++i) {
            Platform::Os::ThreadHandle* thread = m_workers[i].thread;
            if (thread == nullptr) {
                continue;
            }
            Platform::Os::WaitForThread(thread, Platform::Os::kInfinite);
            uint32_t exitCode = 0;
            Platform::Os::GetExitCodeThread(thread, &exitCode);
            Platform::Os::CloseThread(thread);
            m_workers[i].thread = nullptr;
        }
    }
    DestroySemaphore(m_startSemaphore);
    DestroySemaphore(m_doneSemaphore);
    DestroySemaphore(m_sleepSemaphore);
    m_startSemaphore = nullptr;
    m_doneSemaphore = nullptr;
    m_sleepSemaphore = nullptr;
    Free(m_workers);
    m_workers = nullptr;
    if (m_queues != nullptr) {
        for (uint32_t i = 0; i < count; ++i) {
            m_queues[i].~JobQueue();
        }
        Free(m_queues);
        m_queues = nullptr;
    }
    m_workerCount = 0;
}

void JobSystem::Shutdown() {
    Stop();
    m_groups.clear();
}

JobGroup* JobSystem::CreateGroup(const char* name) {
    // A released group of that name is deleted at the next Update: handing it out again would leave
    // the caller with a dangling pointer, so it is passed over and a new group is made.
    if (name != nullptr) {
        for (const std::unique_ptr<JobGroup>& group : m_groups) {
            if (group->GetState() != JobGroupState::Released && std::strcmp(group->GetName(), name) == 0) {
                return group.get();
            }
        }
    }
    std::unique_ptr<JobGroup> group(new JobGroup(*this, name));
    if (group == nullptr) {
        return nullptr;
    }
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

JobGroup* JobSystem::FindByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<JobGroup>& group : m_groups) {
        if (std::strcmp(group->GetName(), name) == 0) {
            return group.get();
        }
    }
    return nullptr;
}

void JobSystem::CollectReleased() {
    std::erase_if(m_groups,
                  [](const std::unique_ptr<JobGroup>& group) { return group->GetState() == JobGroupState::Released; });
}

int32_t JobSystem::Update() {
    CollectReleased();
    if (m_restart == 0) {
        return kOk;
    }
    m_restart = 0;
    Stop();
    return Start(m_pendingConfig);
}

void JobSystem::SetPendingConfig(const JobSystemConfig& config) {
    m_pendingConfig = config;
    m_restart = 1;
}

int32_t JobSystem::StartWithPendingConfig() {
    m_activeConfig = m_pendingConfig;
    m_restart = 0;
    Stop();
    return Start(m_activeConfig);
}

void JobSystem::SetGroupRunner(JobGroupRunner* runner) {
    m_groupRunner = runner != nullptr ? runner : &m_defaultGroupRunner;
}

void JobSystem::SetJobExecutor(JobExecutor* executor) {
    m_jobExecutor = executor != nullptr ? executor : &m_defaultJobExecutor;
}

void JobSystem::RunThroughHook(JobGroup& group) {
    for (uint32_t i = 0; i < m_workerCount; ++i) {
        m_workers[i].stealCursor = static_cast<int32_t>(i) + 1;
    }
    (*m_groupRunner)(group);
}

Job* JobSystem::TakeSharedFront() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_shared.empty()) {
        return nullptr;
    }
    Job* job = m_shared.front();
    m_shared.pop_front();
    return job;
}

void JobSystem::RunGroup(JobGroup& group) {
    if (GetMode() != JobSystemMode::Stopped) {
        // The workers wait on the start semaphore until the batch begins, so one lock section
        // covers the whole walk.
        uint32_t appended = 0;
        {
            m_lock.Acquire();
            RecursiveLock::ReleaseGuard guard(m_lock);
            for (Job* job = group.GetFirstJob(); job != nullptr; job = JobGroup::GetNextJob(*job)) {
                if (job->GetState() == JobState::Enabled) {
                    m_shared.push_back(job);
                    ++appended;
                }
            }
        }

        // The first jobs go one to each worker; the rest wait in the shared deque in list order.
        const uint32_t count = m_workerCount;
        for (uint32_t j = 0; j < count; ++j) {
            Job* job = TakeSharedFront();
            if (job == nullptr) {
                break;
            }
            if (!m_queues[j].Push(job)) {
                // Out of memory for the worker's ring: the job stays first in the shared deque.
                m_lock.Acquire();
                RecursiveLock::ReleaseGuard guard(m_lock);
                m_shared.push_front(job);
                break;
            }
        }

        if (appended > 0) {
            m_sleeping.store(0, std::memory_order_relaxed);
            m_mode.store(ToInt(JobSystemMode::Running), std::memory_order_release);
            m_startSemaphore->Release(static_cast<int32_t>(count));
            for (uint32_t j = 0; j < count; ++j) {
                m_doneSemaphore->Wait(Platform::Os::kInfinite);
            }
            m_lock.Acquire();
            RecursiveLock::ReleaseGuard guard(m_lock);
            m_shared.clear();
        }
    }
    group.PurgeRemoved();
}

bool JobSystem::PushFromWorker(uint32_t workerIndex, Job* job) {
    if (!m_queues[workerIndex].Push(job)) {
        return false;
    }
    int32_t sleeping = m_sleeping.load(std::memory_order_acquire);
    if (sleeping > 0 && m_sleeping.compare_exchange_strong(sleeping, sleeping - 1, std::memory_order_acq_rel)) {
        m_sleepSemaphore->Release(1);
    }
    return true;
}

uint32_t JobSystem::WorkerMain(void* system, void* record) {
    JobSystem& self = *static_cast<JobSystem*>(system);
    WorkerRecord& worker = *static_cast<WorkerRecord*>(record);
    JobContext context(self, worker.index);
    const JobWorkerCallback callback = self.m_activeConfig.workerCallback;
    if (callback != nullptr) {
        callback(JobWorkerEvent::Started, worker.index);
    }
    for (;;) {
        self.m_startSemaphore->Wait(Platform::Os::kInfinite);
        const JobSystemMode mode = self.GetMode();
        if (mode == JobSystemMode::Stopped) {
            break;
        }
        if (mode == JobSystemMode::Running) {
            self.RunWorkerBatch(worker, context);
        }
        self.m_doneSemaphore->Release(1);
    }
    if (callback != nullptr) {
        callback(JobWorkerEvent::Ended, worker.index);
    }
    return 0;
}

void JobSystem::RunWorkerBatch(WorkerRecord& worker, JobContext& context) {
    const uint32_t count = m_workerCount;
    const int32_t own = static_cast<int32_t>(worker.index);
    JobQueue& queue = m_queues[worker.index];
    bool stealing = false;
    while (GetMode() != JobSystemMode::Idle) {
        Job* job = queue.Pop();
        if (job == nullptr && !stealing) {
            job = TakeSharedFront();
            stealing = job == nullptr;
        }
        bool goIdle = false;
        if (job == nullptr && stealing) {
            const int32_t cursor = worker.stealCursor;
            if (cursor < 0) {
                goIdle = true;
            } else {
                job = m_queues[static_cast<uint32_t>(cursor) % count].TrySteal();
                if (job != nullptr) {
                    worker.stealCursor = own + 1;
                } else {
                    worker.stealCursor = cursor + 1;
                    if (static_cast<uint32_t>(cursor + 1) % count == worker.index) {
                        worker.stealCursor = own + 1;
                        goIdle = true;
                    }
                }
            }
        }
        if (goIdle) {
            const int32_t before = m_sleeping.fetch_add(1, std::memory_order_acq_rel);
            if (before < static_cast<int32_t>(count) - 1) {
                m_sleepSemaphore->Wait(Platform::Os::kInfinite);
            } else {
                // The last busy worker: the batch is over for everyone.
                m_mode.store(ToInt(JobSystemMode::Idle), std::memory_order_release);
                if (count > 1) {
                    m_sleepSemaphore->Release(static_cast<int32_t>(count) - 1);
                }
            }
        }
        if (job != nullptr) {
            (*m_jobExecutor)(*job, context);
            if (job->GetState() == JobState::OneShot) {
                delete job;
            }
        }
    }
}

} // namespace Vantor
