#include "engine/core/JobGroup.h"

#include "engine/core/JobSystem.h"

namespace Vantor {

namespace {

constexpr int32_t ToInt(JobState state) {
    return static_cast<int32_t>(state);
}
constexpr int32_t ToInt(JobGroupState state) {
    return static_cast<int32_t>(state);
}

} // namespace

bool JobContext::Push(Job* job) {
    return m_system->PushFromWorker(m_workerIndex, job);
}

Job::Job(std::unique_ptr<JobCallable> callable, void* argument, JobState state)
    : m_callable(std::move(callable)), m_argument(argument), m_state(ToInt(state)) {}

Job::~Job() = default;

void Job::Spawn(std::unique_ptr<JobCallable> callable, void* argument) {
    if (callable == nullptr) {
        return;
    }
    Job* child = new Job(std::move(callable), argument, JobState::OneShot);
    if (child == nullptr) {
        // The callable was never moved from: its unique_ptr deletes it here.
        return;
    }
    if (!m_context->Push(child)) {
        delete child;
    }
}

uint32_t Job::GetWorkerIndex() const {
    return m_context->GetWorkerIndex();
}

void Job::SetEnabled(bool enabled) {
    const int32_t wanted = ToInt(enabled ? JobState::Enabled : JobState::Disabled);
    int32_t state = m_state.load(std::memory_order_relaxed);
    while (state < ToInt(JobState::Removed) &&
           !m_state.compare_exchange_weak(state, wanted, std::memory_order_relaxed)) {
    }
}

void Job::Remove() {
    int32_t state = m_state.load(std::memory_order_relaxed);
    while (state < ToInt(JobState::Removed) &&
           !m_state.compare_exchange_weak(state, ToInt(JobState::Removed), std::memory_order_relaxed)) {
    }
}

void Job::Execute(JobContext& context) {
    // A group's jobs are read by the main thread between batches: storing the same context again
    // would pull each job's cache line away from it on every run, so only a change is written.
    if (m_context != &context) {
        m_context = &context;
    }
    m_callable->Run(*this, context);
}

JobGroup::JobGroup(JobSystem& system, const char* name) : m_system(&system), m_name(name != nullptr ? name : "") {}

JobGroup::~JobGroup() {
    Clear();
}

void JobGroup::Run() {
    if (GetState() != JobGroupState::Active) {
        return;
    }
    m_system->RunThroughHook(*this);
}

Job* JobGroup::AddJob(std::unique_ptr<JobCallable> callable, void* argument) {
    if (callable == nullptr) {
        return nullptr;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    Job* job = new Job(std::move(callable), argument, JobState::Enabled);
    if (job == nullptr) {
        return nullptr;
    }
    job->m_previous = m_last;
    if (m_last != nullptr) {
        m_last->m_next = job;
    } else {
        m_first = job;
    }
    m_last = job;
    return job;
}

void JobGroup::RemoveJob(Job* job) {
    if (job == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    job->Remove();
}

void JobGroup::Clear() {
    Job* job = m_first;
    while (job != nullptr) {
        Job* next = job->m_next;
        delete job;
        job = next;
    }
    m_first = nullptr;
    m_last = nullptr;
}

void JobGroup::Suspend() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    int32_t active = ToInt(JobGroupState::Active);
    m_state.compare_exchange_strong(active, ToInt(JobGroupState::Suspended), std::memory_order_relaxed);
}

void JobGroup::Resume() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    int32_t suspended = ToInt(JobGroupState::Suspended);
    m_state.compare_exchange_strong(suspended, ToInt(JobGroupState::Active), std::memory_order_relaxed);
}

void JobGroup::Release() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    m_state.store(ToInt(JobGroupState::Released), std::memory_order_relaxed);
}

void JobGroup::PurgeRemoved() {
    Job* job = m_first;
    while (job != nullptr) {
        Job* next = job->m_next;
        if (job->GetState() == JobState::Removed) {
            Unlink(job);
            delete job;
        }
        job = next;
    }
}

uint32_t JobGroup::GetJobCount() const {
    uint32_t count = 0;
    for (const Job* job = m_first; job != nullptr; job = job->m_next) {
        ++count;
    }
    return count;
}

void JobGroup::Unlink(Job* job) {
    if (job->m_previous != nullptr) {
        job->m_previous->m_next = job->m_next;
    } else {
        m_first = job->m_next;
    }
    if (job->m_next != nullptr) {
        job->m_next->m_previous = job->m_previous;
    } else {
        m_last = job->m_previous;
    }
    job->m_previous = nullptr;
    job->m_next = nullptr;
}

} // namespace Vantor
