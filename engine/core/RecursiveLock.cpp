#include "engine/core/RecursiveLock.h"

#include "platform/os/Thread.h"

namespace Vantor {

namespace {

int32_t CurrentThreadId() {
    return static_cast<int32_t>(Platform::Os::GetCurrentThreadId());
}

} // namespace

void RecursiveLock::Acquire() {
    const int32_t self = CurrentThreadId();
    if (m_owner.load(std::memory_order_relaxed) != self) {
        m_lock.AcquireExclusive();
        m_owner.store(self, std::memory_order_relaxed);
    }
    m_depth.fetch_add(1, std::memory_order_relaxed);
}

void RecursiveLock::Release() {
    if (m_depth.fetch_sub(1, std::memory_order_relaxed) == 1) {
        m_owner.store(kNoOwner, std::memory_order_relaxed);
        m_lock.ReleaseExclusive();
    }
}

bool RecursiveLock::TryAcquire() {
    const int32_t self = CurrentThreadId();
    if (m_owner.load(std::memory_order_relaxed) != self) {
        if (!m_lock.TryAcquireExclusive()) {
            return false;
        }
        m_owner.store(self, std::memory_order_relaxed);
    }
    m_depth.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool RecursiveLock::IsHeldByCurrentThread() const {
    return m_owner.load(std::memory_order_relaxed) == CurrentThreadId();
}

} // namespace Vantor
