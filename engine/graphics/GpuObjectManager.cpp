#include "engine/graphics/GpuObjectManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/SamplerCache.h"

#include <atomic>

namespace Vantor {

GpuObjectManager::GpuObjectManager() {
    m_previousInstance = InstanceSlot<GpuObjectManager>::ReplaceInstance(this);
}

GpuObjectManager::~GpuObjectManager() {
    Shutdown();
    InstanceSlot<GpuObjectManager>::RestoreInstance(this, m_previousInstance);
}

GpuObjectManager* GpuObjectManager::GetInstance() {
    return InstanceSlot<GpuObjectManager>::GetInstance();
}

void GpuObjectManager::Register(GpuObject* object) {
    if (object == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    object->m_manager = this;
    object->m_previous = nullptr;
    object->m_next = m_newest;
    if (m_newest != nullptr) {
        m_newest->m_previous = object;
    } else {
        m_oldest = object;
    }
    m_newest = object;
    ++m_liveCount;
}

void GpuObjectManager::Retire(GpuObject* object) {
    if (object == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (object->m_manager == this) {
        if (object->m_previous != nullptr) {
            object->m_previous->m_next = object->m_next;
        } else {
            m_newest = object->m_next;
        }
        if (object->m_next != nullptr) {
            object->m_next->m_previous = object->m_previous;
        } else {
            m_oldest = object->m_previous;
        }
        --m_liveCount;
    }
    object->m_manager = this;
    object->m_next = nullptr;
    object->m_previous = m_released;
    m_released = object;
}

void GpuObjectManager::DestroyRetired() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);

    m_samplerCacheLock.Acquire();
    if (m_samplerCache != nullptr) {
        m_samplerCache->PurgeRetired();
    }
    m_samplerCacheLock.Release();

    GpuObject* object = m_released;
    m_released = nullptr;
    while (object != nullptr) {
        GpuObject* next = object->m_previous;
        object->ReleaseNative();
        delete object;
        object = next;
    }
}

void GpuObjectManager::DeleteSamplerCache() {
    m_samplerCacheLock.Acquire();
    SamplerCache* cache = m_samplerCache;
    m_samplerCache = nullptr;
    m_samplerCacheLock.Release();
    if (cache != nullptr) {
        cache->Clear();
        delete cache;
    }
}

void GpuObjectManager::Shutdown() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    DeleteSamplerCache();
    DestroyRetired();
    GpuObject* object = m_newest;
    m_newest = nullptr;
    m_oldest = nullptr;
    m_liveCount = 0;
    while (object != nullptr) {
        GpuObject* next = object->m_next;
        object->ReleaseNative();
        delete object;
        object = next;
    }
}

void GpuObjectManager::BroadcastDeviceEvent() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    for (GpuObject* object = m_newest; object != nullptr; object = object->m_next) {
        object->OnDeviceEvent();
    }
}

int32_t GpuObjectManager::QueryDeviceEvent() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    for (GpuObject* object = m_newest; object != nullptr; object = object->m_next) {
        if (const int32_t answer = object->QueryDeviceEvent(); answer != 0) {
            return answer;
        }
    }
    return 0;
}

bool GpuObjectManager::CreateSamplerCache() {
    m_samplerCacheLock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_samplerCacheLock);
    if (m_samplerCache == nullptr) {
        m_samplerCache = new SamplerCache();
    }
    return m_samplerCache != nullptr;
}

uint32_t GpuObjectManager::GetLiveCount() const {
    m_lock.Acquire();
    const uint32_t count = m_liveCount;
    m_lock.Release();
    return count;
}

uint32_t GpuObjectManager::GetRetiredCount() const {
    m_lock.Acquire();
    uint32_t count = 0;
    for (const GpuObject* object = m_released; object != nullptr; object = object->m_previous) {
        ++count;
    }
    m_lock.Release();
    return count;
}

bool GpuObjectManager::IsLive(const GpuObject* object) const {
    m_lock.Acquire();
    bool found = false;
    for (const GpuObject* live = m_newest; live != nullptr && !found; live = live->m_next) {
        found = live == object;
    }
    m_lock.Release();
    return found;
}

} // namespace Vantor
