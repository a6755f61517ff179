#pragma once
// A re-entrant exclusive lock: a slim reader/writer lock used only in exclusive mode, with the
// holder's thread id and a nesting depth.

#include "platform/os/Sync.h"

#include <atomic>
#include <cstdint>

namespace Vantor {

// Exclusive lock that the holding thread may take again; each Acquire needs one Release.
// Thread-safe. Not copyable or movable (threads may wait on it).
class RecursiveLock {
public:
    static constexpr int32_t kNoOwner = -1;

    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    // Takes the lock, waiting while another thread holds it; nests when the caller holds it.
    void Acquire();
    // Undoes one Acquire of the calling thread; the lock is free again when the depth reaches 0.
    // Only the holder may call it.
    void Release();
    // Takes the lock without waiting: true when the caller now holds it (nested or fresh).
    bool TryAcquire();

    // The holder's thread id, kNoOwner when free. A snapshot; only exact for the holder itself.
    int32_t Owner() const { return m_owner.load(std::memory_order_relaxed); }
    // Nesting depth, 0 when free. Exact only when read by the holder.
    int32_t Depth() const { return m_depth.load(std::memory_order_relaxed); }
    // True when the calling thread holds the lock.
    bool IsHeldByCurrentThread() const;

    // Scope guard made right after Acquire: releases the lock once when the scope is left (also by
    // an exception) while armed. Disarm hands the release back to the caller.
    class ReleaseGuard {
    public:
        explicit ReleaseGuard(RecursiveLock& lock) : m_lock(&lock), m_armed(true) {}
        ReleaseGuard(const ReleaseGuard&) = delete;
        ReleaseGuard& operator=(const ReleaseGuard&) = delete;
        ~ReleaseGuard() {
            if (m_armed) {
                m_lock->Release();
            }
        }
        void Disarm() { m_armed = false; }
        bool IsArmed() const { return m_armed; }

    private:
        RecursiveLock* m_lock;
        bool m_armed;
    };

private:
    void IncreaseDepth();

    Platform::Os::SrwLock m_lock;
    // Written only by the holder while it holds m_lock; read by any thread to decide whether it
    // already holds the lock (a thread can only ever see its own id there when it wrote it).
    std::atomic<int32_t> m_owner{kNoOwner};
    // Written only by the holder (plain load and store); read by anyone as a snapshot.
    std::atomic<int32_t> m_depth{0};
};

} // namespace Vantor
