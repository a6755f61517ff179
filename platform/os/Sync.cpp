#include "platform/os/Sync.h"

#include "platform/os/Thread.h"

#include <atomic>
#include <chrono>

namespace Platform::Os {

bool ConditionVariable::Sleep(SrwLock& lock, uint32_t timeoutMs) {
    // The caller holds the lock; the unique_lock adopts it for the wait and gives it back held.
    std::unique_lock<std::mutex> held(lock.m_mutex, std::adopt_lock);
    bool woken = true;
    if (timeoutMs == kInfinite) {
        m_condition.wait(held);
    } else {
        woken = m_condition.wait_for(held, std::chrono::milliseconds(timeoutMs)) == std::cv_status::no_timeout;
    }
    held.release();
    return woken;
}

void ConditionVariable::Wake() {
    m_condition.notify_one();
}

void ConditionVariable::WakeAll() {
    m_condition.notify_all();
}

Semaphore::Semaphore(int32_t initialCount, int32_t maximumCount)
    : m_count(initialCount < 0 ? 0 : initialCount), m_maximum(maximumCount < 1 ? 1 : maximumCount) {
    if (m_count.load() > m_maximum) {
        m_count.store(m_maximum);
    }
}

bool Semaphore::TryTake() {
    int32_t count = m_count.load(std::memory_order_seq_cst);
    while (count > 0) {
        if (m_count.compare_exchange_weak(count, count - 1, std::memory_order_seq_cst)) {
            return true;
        }
    }
    return false;
}

bool Semaphore::Release(int32_t count, int32_t* previousCount) {
    int32_t current = m_count.load(std::memory_order_seq_cst);
    do {
        if (previousCount != nullptr) {
            *previousCount = current;
        }
        if (count <= 0 || count > m_maximum - current) {
            return false;
        }
    } while (!m_count.compare_exchange_weak(current, current + count, std::memory_order_seq_cst));
    // A sleeper counts itself before its last look at the count, under the mutex: taking the mutex
    // here means it either saw the new count or is waiting and gets the notification.
    if (m_sleepers.load(std::memory_order_seq_cst) > 0) {
        { std::lock_guard<std::mutex> guard(m_mutex); }
        if (count == 1) {
            m_condition.notify_one();
        } else {
            m_condition.notify_all();
        }
    }
    return true;
}

uint32_t Semaphore::Wait(uint32_t timeoutMs) {
    if (TryTake()) {
        return kWaitObject0;
    }
    if (timeoutMs == 0) {
        return kWaitTimeout;
    }
    std::unique_lock<std::mutex> held(m_mutex);
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    auto taken = [this] { return TryTake(); };
    bool ok = true;
    if (timeoutMs == kInfinite) {
        m_condition.wait(held, taken);
    } else {
        ok = m_condition.wait_for(held, std::chrono::milliseconds(timeoutMs), taken);
    }
    m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    return ok ? kWaitObject0 : kWaitTimeout;
}

int32_t Semaphore::GetCount() const {
    return m_count.load(std::memory_order_seq_cst);
}

// The interlocked calls work on plain words shared with code that may also read them directly, so
// they use the compiler's atomic builtins on the addresses given (sequentially consistent).
int32_t InterlockedIncrement(volatile int32_t* target) {
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}

int32_t InterlockedDecrement(volatile int32_t* target) {
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}

int32_t InterlockedExchangeAdd(volatile int32_t* target, int32_t value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

int32_t InterlockedExchange(volatile int32_t* target, int32_t value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int32_t InterlockedCompareExchange(volatile int32_t* target, int32_t exchange, int32_t comparand) {
    int32_t expected = comparand;
    __atomic_compare_exchange_n(target, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;
}

int64_t InterlockedExchangeAdd64(volatile int64_t* target, int64_t value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

int64_t InterlockedExchange64(volatile int64_t* target, int64_t value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int64_t InterlockedCompareExchange64(volatile int64_t* target, int64_t exchange, int64_t comparand) {
    int64_t expected = comparand;
    __atomic_compare_exchange_n(target, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;
}

void MemoryBarrier() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

} // namespace Platform::Os
