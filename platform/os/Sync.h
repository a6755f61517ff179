#pragma once
// Locks, condition variables, semaphores and interlocked operations.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Platform::Os {

// A slim reader/writer lock used in exclusive mode. Not re-entrant: a thread that holds it must
// not take it again.
class SrwLock {
public:
    void AcquireExclusive() { m_mutex.lock(); }
    // True when the lock was free and is now held by the caller; never waits.
    bool TryAcquireExclusive() { return m_mutex.try_lock(); }
    void ReleaseExclusive() { m_mutex.unlock(); }

private:
    friend class ConditionVariable;
    std::mutex m_mutex;
};

// A condition variable that sleeps on an SrwLock held exclusively by the caller.
class ConditionVariable {
public:
    // Releases the lock, sleeps until woken or timeoutMs (kInfinite: no limit) passed, and takes
    // the lock again. False when the time-out passed. Spurious wake-ups may happen.
    bool Sleep(SrwLock& lock, uint32_t timeoutMs);
    void Wake();
    void WakeAll();

private:
    std::condition_variable m_condition;
};

// A counting semaphore with a maximum count. The count is atomic: taking and adding touch the
// mutex only when a waiter sleeps or has to be woken.
class Semaphore {
public:
    Semaphore(int32_t initialCount, int32_t maximumCount);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds count. False (and no change) when the count would pass the maximum or count <= 0.
    // *previousCount (if given) receives the count before the call.
    bool Release(int32_t count, int32_t* previousCount = nullptr);

    // Waits until the count is above 0 and takes one: kWaitObject0, or kWaitTimeout.
    uint32_t Wait(uint32_t timeoutMs);

    int32_t GetCount() const;

private:
    // Takes one when the count is above 0.
    bool TryTake();

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::atomic<int32_t> m_count;
    std::atomic<int32_t> m_sleepers{0};
    int32_t m_maximum;
};

// Interlocked operations on 32-bit and 64-bit words, with full barriers. Each returns the value
// the Windows call of the same meaning returns.
int32_t InterlockedIncrement(volatile int32_t* target);          // the new value
int32_t InterlockedDecrement(volatile int32_t* target);          // the new value
int32_t InterlockedExchangeAdd(volatile int32_t* target, int32_t value);  // the old value
int32_t InterlockedExchange(volatile int32_t* target, int32_t value);     // the old value
int32_t InterlockedCompareExchange(volatile int32_t* target, int32_t exchange, int32_t comparand);  // the old value
int64_t InterlockedExchangeAdd64(volatile int64_t* target, int64_t value);
int64_t InterlockedExchange64(volatile int64_t* target, int64_t value);
int64_t InterlockedCompareExchange64(volatile int64_t* target, int64_t exchange, int64_t comparand);
void MemoryBarrier();

} // namespace Platform::Os
