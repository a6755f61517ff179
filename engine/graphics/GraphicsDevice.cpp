#include "engine/graphics/GraphicsDevice.h"

#include "engine/core/EngineSettings.h"
#include "engine/graphics/FrameResources.h"

#include "platform/os/Thread.h"

#include <algorithm>

namespace Vantor {

void FrameCommandContext::AppendPool(FrameResources* pool) {
    if (pool != nullptr && std::find(m_pools.begin(), m_pools.end(), pool) == m_pools.end()) {
        m_pools.push_back(pool);
    }
}

void FrameCommandContext::CloseFrame() {
    m_closed.clear();
    for (FrameResources* pool : m_pools) {
        m_closed.insert(m_closed.end(), pool->Words(), pool->Words() + pool->WordCount());
        pool->Clear();
    }
    m_pools.clear();
    ++m_closedCount;
}

void FrameCommandContext::Reset() {
    for (FrameResources* pool : m_pools) {
        pool->Clear();
    }
    m_pools.clear();
}

int32_t GetStepsPerFrame(const DisplaySettings& settings) {
    return GetSubStepsPerFrame(settings.updateRate, settings.renderRate);
}

int32_t GraphicsDevice::RegisterCallback(PacketCallback fn) {
    if (fn == nullptr) {
        return -1;
    }
    const int32_t existing = FindCallback(fn);
    if (existing >= 0) {
        return existing;
    }
    for (int32_t slot = kFirstRegisteredSlot; slot < kCallbackSlots; ++slot) {
        if (m_callbacks[slot] == nullptr) {
            m_callbacks[slot] = fn;
            return slot;
        }
    }
    return -1;
}

void GraphicsDevice::ClearCallback(int32_t index) {
    SetCallback(index, nullptr);
}

int32_t GraphicsDevice::FindCallback(PacketCallback fn) const {
    if (fn == nullptr) {
        return -1;
    }
    for (int32_t slot = 0; slot < kCallbackSlots; ++slot) {
        if (m_callbacks[slot] == fn) {
            return slot;
        }
    }
    return -1;
}

void GraphicsDevice::SetCallback(int32_t index, PacketCallback fn) {
    if (index >= 0 && index < kCallbackSlots) {
        m_callbacks[index] = fn;
    }
}

PacketCallback GraphicsDevice::GetCallback(int32_t index) const {
    return index >= 0 && index < kCallbackSlots ? m_callbacks[index] : nullptr;
}

void GraphicsDevice::Lock() {
    const auto self = static_cast<int32_t>(Platform::Os::GetCurrentThreadId());
    if (m_lockOwner.load(std::memory_order_acquire) != self) {
        m_deviceLock.AcquireExclusive();
        m_lockOwner.store(self, std::memory_order_release);
    }
    ++m_lockCount;
}

void GraphicsDevice::Unlock() {
    if (--m_lockCount == 0) {
        m_lockOwner.store(-1, std::memory_order_release);
        m_deviceLock.ReleaseExclusive();
    }
}

} // namespace Vantor
