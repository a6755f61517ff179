#pragma once
// The work-stealing queue of one job worker: the owner pushes and pops at the tail without a lock,
// other threads steal from the head under a try-lock.

#include "engine/core/RecursiveLock.h"

#include <atomic>
#include <cstdint>

namespace Vantor {

class Job;

// A ring of job pointers (used, not owned) that grows by doubling and never shrinks; the ring is
// on the engine heap and freed with the queue. Entry i lives at buffer[i & mask]; the live entries
// are head .. tail-1. Push and Pop belong to the owning thread (or to a thread that has exclusive
// use of the queue while its owner waits); TrySteal may be called by any thread at any time.
class JobQueue {
public:
    JobQueue() = default;
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Appends at the tail. False when the ring had to grow and memory ran out: the job was not
    // queued and stays the caller's.
    bool Push(Job* job);
    // Takes the newest entry (last in, first out); null when empty or when a thief took the last one.
    Job* Pop();
    // Takes the oldest entry (first in, first out). Never waits: null when empty or when the queue's
    // lock is busy.
    Job* TrySteal();

    // Entries the ring holds (mask + 1), 0 before the first push. For the owner and for tests.
    int32_t GetCapacity() const { return m_buffer == nullptr ? 0 : m_mask + 1; }

private:
    bool Grow();

    RecursiveLock m_lock;
    // Written by the owner, and by Grow under the lock; read by thieves only under the lock.
    Job** m_buffer = nullptr;
    int32_t m_mask = 0;
    // Head moves under the lock (thieves, Grow); tail moves only by the owner.
    std::atomic<int32_t> m_head{0};
    std::atomic<int32_t> m_tail{0};
};

} // namespace Vantor
