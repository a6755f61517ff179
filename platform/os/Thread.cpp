#include "platform/os/Thread.h"

#include "platform/os/OsHarness.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace Platform::Os {

// What the layer knows of one thread; shared by its handle and the thread itself.
struct ThreadState {
    uint32_t id = 0;
    ThreadEntry entry = nullptr;
    void* argument = nullptr;
    pthread_t thread{};

    std::mutex mutex;
    std::condition_variable changed;
    bool resumed = false;
    bool abandoned = false; // closed before it was ever resumed: ends without running its body
    bool ended = false;
    bool exitRequested = false;
    uint32_t exitCode = 0;
    pid_t systemId = 0; // 0 until the thread has started
    int priority = 0;
};

namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr size_t kMinimumStack = 1024 * 1024; // instrumented code needs far more stack
#else
constexpr size_t kMinimumStack = 256 * 1024;
#endif

std::atomic<uint32_t> g_nextId{1};
thread_local uint32_t t_threadId = 0;
thread_local ThreadState* t_state = nullptr;

// The registry of every thread created through the layer.
struct Registry {
    std::mutex mutex;
    std::vector<Harness::ThreadRecord> records;
    std::unordered_map<uint32_t, size_t> index;
    int failCreations = 0;
    bool affinityReadable = true;
    uint64_t affinityOverride = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

template <typename Update> void UpdateRecord(uint32_t id, Update update) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = registry.index.find(id);
    if (found != registry.index.end()) {
        update(registry.records[found->second]);
    }
}

// Maps the priority onto the thread's nice value relative to the process. Raising it needs
// privileges the process may not have; failures are ignored (the recorded priority stands).
void ApplyPriority(pid_t systemId, int priority) {
    if (systemId == 0) {
        return;
    }
    // The main thread's nice value is the process's; the calling thread may have its own.
    errno = 0;
    const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    if (base == -1 && errno != 0) {
        return;
    }
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(systemId), std::clamp(base - priority * 2, -20, 19));
}

// Marks the thread ended when its start routine is left, also by ExitThread's unwinding.
class EndOnExit {
public:
    explicit EndOnExit(ThreadState& state) : m_state(state) {}
    EndOnExit(const EndOnExit&) = delete;
    EndOnExit& operator=(const EndOnExit&) = delete;
    ~EndOnExit() {
        std::lock_guard<std::mutex> guard(m_state.mutex);
        if (!m_state.exitRequested) {
            m_state.exitCode = result;
        }
        const uint32_t code = m_state.exitCode;
        // The record is updated before waiters are woken, so that it reads Ended once a wait ends.
        UpdateRecord(m_state.id, [code](Harness::ThreadRecord& record) {
            record.state = Harness::ThreadState::Ended;
            record.exitCode = code;
        });
        m_state.ended = true;
        m_state.changed.notify_all();
        t_state = nullptr;
    }

    uint32_t result = 0;

private:
    ThreadState& m_state;
};

void* StartRoutine(void* parameter) {
    std::unique_ptr<std::shared_ptr<ThreadState>> box(static_cast<std::shared_ptr<ThreadState>*>(parameter));
    std::shared_ptr<ThreadState> state = std::move(*box);
    box.reset();
    t_threadId = state->id;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->systemId = static_cast<pid_t>(::syscall(SYS_gettid));
        ApplyPriority(state->systemId, state->priority);
        state->changed.wait(lock, [&] { return state->resumed || state->abandoned; });
        if (state->abandoned) {
            state->ended = true;
            state->changed.notify_all();
            return nullptr;
        }
    }
    t_state = state.get();
    EndOnExit end(*state);
    end.result = state->entry(state->argument);
    return nullptr;
}

uint64_t RealProcessMask(bool* ok) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0) {
        *ok = false;
        return 0;
    }
    uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= 1ull << cpu;
        }
    }
    *ok = true;
    return mask;
}

} // namespace

struct ThreadHandle {
    std::shared_ptr<ThreadState> state;
};

ThreadHandle* CreateThreadSuspended(uint32_t stackSize, ThreadEntry entry, void* argument, uint32_t* threadId) {
    if (entry == nullptr) {
        return nullptr;
    }
    Registry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> guard(registry.mutex);
        if (registry.failCreations > 0) {
            --registry.failCreations;
            return nullptr;
        }
    }

    auto state = std::make_shared<ThreadState>();
    state->id = g_nextId.fetch_add(1);
    state->entry = entry;
    state->argument = argument;

    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) {
        return nullptr;
    }
    const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    size_t backing = std::max<size_t>(stackSize, kMinimumStack);
    backing = (backing + static_cast<size_t>(page) - 1) / static_cast<size_t>(page) * static_cast<size_t>(page);
    ::pthread_attr_setstacksize(&attributes, backing);

    // Registered before the thread exists, so that its own updates always find the record.
    {
        std::lock_guard<std::mutex> guard(registry.mutex);
        Harness::ThreadRecord record;
        record.id = state->id;
        record.stackSize = stackSize;
        record.state = Harness::ThreadState::Suspended;
        registry.index[record.id] = registry.records.size();
        registry.records.push_back(record);
    }

    auto* box = new std::shared_ptr<ThreadState>(state);
    pthread_t thread{};
    const int created = ::pthread_create(&thread, &attributes, &StartRoutine, box);
    ::pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete box;
        std::lock_guard<std::mutex> guard(registry.mutex);
        auto found = registry.index.find(state->id);
        if (found != registry.index.end()) {
            registry.records.erase(registry.records.begin() + static_cast<std::ptrdiff_t>(found->second));
            registry.index.clear();
            for (size_t i = 0; i < registry.records.size(); ++i) {
                registry.index[registry.records[i].id] = i;
            }
        }
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->thread = thread;
    }
    if (threadId != nullptr) {
        *threadId = state->id;
    }
    return new ThreadHandle{std::move(state)};
}

void SetThreadName(ThreadHandle* thread, const char* name) {
    if (thread == nullptr || name == nullptr) {
        return;
    }
    std::string full = name;
    UpdateRecord(thread->state->id, [&](Harness::ThreadRecord& record) { record.name = full; });
    // The system keeps at most 15 bytes; cut on a character boundary.
    size_t length = std::min<size_t>(full.size(), 15);
    if (length < full.size()) {
        while (length > 0 && (static_cast<unsigned char>(full[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::lock_guard<std::mutex> guard(thread->state->mutex);
    if (!thread->state->ended) {
        ::pthread_setname_np(thread->state->thread, full.substr(0, length).c_str());
    }
}

bool SetThreadPriority(ThreadHandle* thread, ThreadPriority priority) {
    const int value = static_cast<int>(priority);
    if (thread == nullptr || value < -2 || value > 2) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(thread->state->mutex);
        thread->state->priority = value;
        if (!thread->state->ended) {
            ApplyPriority(thread->state->systemId, value);
        }
    }
    UpdateRecord(thread->state->id, [value](Harness::ThreadRecord& record) { record.priority = value; });
    return true;
}

uint64_t SetThreadAffinityMask(ThreadHandle* thread, uint64_t mask) {
    if (thread == nullptr || mask == 0) {
        return 0;
    }
    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    if (!GetProcessAffinityMask(&processMask, &systemMask) || (mask & processMask) == 0) {
        return 0;
    }
    uint64_t previous = processMask;
    uint32_t id = thread->state->id;
    {
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        auto found = registry.index.find(id);
        if (found != registry.index.end() && registry.records[found->second].affinityMask != 0) {
            previous = registry.records[found->second].affinityMask;
        }
    }
    // Apply the processors the process really has; a reported mask replaced by the harness may
    // name processors that do not exist here.
    bool ok = false;
    const uint64_t real = RealProcessMask(&ok) & mask;
    if (ok && real != 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < 64; ++cpu) {
            if ((real & (1ull << cpu)) != 0) {
                CPU_SET(cpu, &set);
            }
        }
        std::lock_guard<std::mutex> guard(thread->state->mutex);
        if (!thread->state->ended && ::pthread_setaffinity_np(thread->state->thread, sizeof(set), &set) != 0) {
            return 0;
        }
    }
    UpdateRecord(id, [mask](Harness::ThreadRecord& record) { record.affinityMask = mask; });
    return previous;
}

bool ResumeThread(ThreadHandle* thread) {
    if (thread == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(thread->state->mutex);
        if (thread->state->resumed || thread->state->ended) {
            return false;
        }
        thread->state->resumed = true;
        // The record turns Running before the body can start, so that it never reads Suspended
        // after the thread has ended.
        UpdateRecord(thread->state->id,
                     [](Harness::ThreadRecord& record) { record.state = Harness::ThreadState::Running; });
        thread->state->changed.notify_all();
    }
    return true;
}

uint32_t WaitForThread(ThreadHandle* thread, uint32_t timeoutMs) {
    if (thread == nullptr) {
        return kWaitFailed;
    }
    ThreadState& state = *thread->state;
    std::unique_lock<std::mutex> lock(state.mutex);
    auto ended = [&] { return state.ended; };
    if (timeoutMs == kInfinite) {
        state.changed.wait(lock, ended);
        return kWaitObject0;
    }
    return state.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended) ? kWaitObject0 : kWaitTimeout;
}

bool GetExitCodeThread(ThreadHandle* thread, uint32_t* exitCode) {
    if (thread == nullptr || exitCode == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> guard(thread->state->mutex);
    *exitCode = thread->state->ended ? thread->state->exitCode : kStillActive;
    return true;
}

void CloseThread(ThreadHandle* thread) {
    if (thread == nullptr) {
        return;
    }
    std::unique_ptr<ThreadHandle> owned(thread);
    ThreadState& state = *thread->state;
    bool join = false;
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        if (!state.resumed && !state.ended) {
            // Never resumed: let it leave without running its body instead of waiting forever.
            state.abandoned = true;
            state.changed.notify_all();
        } else {
            join = state.ended;
        }
    }
    if (join) {
        // It has ended or is about to leave its start routine: reclaim it now.
        ::pthread_join(state.thread, nullptr);
    } else {
        ::pthread_detach(state.thread);
    }
}

void ExitThread(uint32_t exitCode) {
    if (ThreadState* state = t_state) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->exitRequested = true;
        state->exitCode = exitCode;
    }
    // Unwinds the stack (running destructors) and leaves through the start routine's exit guard.
    ::pthread_exit(nullptr);
}

uint32_t GetCurrentThreadId() {
    if (t_threadId == 0) {
        t_threadId = g_nextId.fetch_add(1);
    }
    return t_threadId;
}

uint32_t GetThreadId(ThreadHandle* thread) {
    return thread != nullptr ? thread->state->id : 0;
}

bool GetProcessAffinityMask(uint64_t* processMask, uint64_t* systemMask) {
    if (processMask == nullptr || systemMask == nullptr) {
        return false;
    }
    bool readable = true;
    uint64_t overrideMask = 0;
    {
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        readable = registry.affinityReadable;
        overrideMask = registry.affinityOverride;
    }
    if (!readable) {
        return false;
    }
    bool ok = false;
    const uint64_t real = RealProcessMask(&ok);
    if (!ok && overrideMask == 0) {
        return false;
    }
    long configured = ::sysconf(_SC_NPROCESSORS_CONF);
    configured = std::clamp<long>(configured, 1, 64);
    uint64_t system = configured == 64 ? ~0ull : (1ull << configured) - 1;
    system |= real;
    *processMask = overrideMask != 0 ? overrideMask : real;
    *systemMask = system | overrideMask;
    return true;
}

void YieldThread() {
    ::sched_yield();
}

namespace Harness {

std::vector<ThreadRecord> Threads() {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    return registry.records;
}

std::optional<ThreadRecord> FindThread(uint32_t id) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = registry.index.find(id);
    if (found == registry.index.end()) {
        return std::nullopt;
    }
    return registry.records[found->second];
}

void ClearThreadRecords() {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.records.clear();
    registry.index.clear();
}

void FailNextThreadCreations(int count) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.failCreations = count > 0 ? count : 0;
}

void SetProcessAffinityReadable(bool readable) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.affinityReadable = readable;
}

void SetProcessAffinityMask(uint64_t mask) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.affinityOverride = mask;
}

} // namespace Harness

} // namespace Platform::Os
