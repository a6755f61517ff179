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
    IncreaseDepth();
}

void RecursiveLock::Release() {
    const int32_t depth = m_depth.load(std::memory_order_relaxed);
    m_depth.store(depth - 1, std::memory_order_relaxed);
    if (depth == 1) {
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
    IncreaseDepth();
    return true;
}

void RecursiveLock::IncreaseDepth() {
    // Only the holder writes the depth, so a plain load and store suffice: no locked instruction
    // on the path every lock section takes.
    m_depth.store(m_depth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

bool RecursiveLock::IsHeldByCurrentThread() const {
    return m_owner.load(std::memory_order_relaxed) == CurrentThreadId();
}

} // namespace Vantor
