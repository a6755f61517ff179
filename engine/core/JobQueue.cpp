#include "engine/core/JobQueue.h"

#include "engine/core/Heap.h"

namespace Vantor {

JobQueue::~JobQueue() {
    Free(m_buffer);
}

bool JobQueue::Grow() {
    // Called with the lock held: no thief moves head meanwhile.
    const int32_t head = m_head.load(std::memory_order_relaxed);
    const int32_t tail = m_tail.load(std::memory_order_relaxed);
    const int32_t count = tail - head;
    const int32_t entries = 2 * (m_mask + 1);
    Job** buffer = static_cast<Job**>(AllocateDefault(static_cast<uint64_t>(entries) * sizeof(Job*)));
    if (buffer == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        buffer[i] = m_buffer[(head + i) & m_mask];
    }
    Free(m_buffer);
    m_buffer = buffer;
    m_mask = 2 * m_mask + 1;
    m_head.store(0, std::memory_order_relaxed);
    m_tail.store(count, std::memory_order_release);
    return true;
}

bool JobQueue::Push(Job* job) {
    const int32_t tail = m_tail.load(std::memory_order_relaxed);
    // Acquire: a slot is reused only after the thief that emptied it has let go of the lock, and
    // the head that says so was published by a later thief.
    if (tail < m_head.load(std::memory_order_acquire) + m_mask) {
        m_buffer[tail & m_mask] = job;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    const int32_t count = m_tail.load(std::memory_order_relaxed) - m_head.load(std::memory_order_relaxed);
    if (count >= m_mask && !Grow()) {
        return false;
    }
    const int32_t at = m_tail.load(std::memory_order_relaxed);
    m_buffer[at & m_mask] = job;
    m_tail.store(at + 1, std::memory_order_release);
    return true;
}

Job* JobQueue::Pop() {
    const int32_t tail = m_tail.load(std::memory_order_relaxed);
    if (m_head.load(std::memory_order_acquire) >= tail) {
        return nullptr;
    }
    const int32_t last = tail - 1;
    // The exchange and the head read below are both sequentially consistent, pairing with the
    // thief's increment of head and read of tail: the two sides cannot both miss each other.
    m_tail.exchange(last, std::memory_order_seq_cst);
    if (m_head.load(std::memory_order_seq_cst) <= last) {
        return m_buffer[last & m_mask];
    }

    // A thief may be taking the same entry: settle it under the lock.
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_head.load(std::memory_order_relaxed) <= last) {
        return m_buffer[last & m_mask];
    }
    m_tail.store(last + 1, std::memory_order_release);
    return nullptr;
}

Job* JobQueue::TrySteal() {
    if (m_head.load(std::memory_order_acquire) >= m_tail.load(std::memory_order_acquire)) {
        return nullptr;
    }
    if (!m_lock.TryAcquire()) {
        return nullptr;
    }
    RecursiveLock::ReleaseGuard guard(m_lock);
    const int32_t head = m_head.fetch_add(1, std::memory_order_seq_cst);
    if (head < m_tail.load(std::memory_order_seq_cst)) {
        return m_buffer[head & m_mask];
    }
    m_head.store(head, std::memory_order_release);
    return nullptr;
}

} // namespace Vantor
