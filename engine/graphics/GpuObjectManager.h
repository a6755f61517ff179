#pragma once
// The GPU object manager: every live GPU object in one list (newest first), the objects whose last
// reference went on a released list until the device destroys them, and the shared sampler cache.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>

namespace Vantor {

class GpuObject;
class SamplerCache;

// All operations take the manager's re-entrant lock; the sampler cache has its own lock, always
// taken after the manager's when both are needed. Usable from any thread.
class GpuObjectManager {
public:
    // Publishes the manager as the process-wide instance (the previous one comes back when this
    // one is destroyed).
    GpuObjectManager();
    // Shuts down (see Shutdown) and withdraws the instance.
    virtual ~GpuObjectManager();
    GpuObjectManager(const GpuObjectManager&) = delete;
    GpuObjectManager& operator=(const GpuObjectManager&) = delete;

    // The newest live manager, or null.
    static GpuObjectManager* GetInstance();

    // Prepends the object to the live list.
    virtual void Register(GpuObject* object);
    // For whoever dropped the last reference: unlinks the object from the live list and pushes it
    // on the released list. An object never registered just goes on the released list.
    virtual void Retire(GpuObject* object);
    // Removes the cache entries of samplers whose count is 0, then releases the native objects of
    // every released object and deletes it.
    virtual void DestroyRetired();
    // Deletes the sampler cache, destroys the released objects, then releases and deletes every
    // live object. The manager stays usable.
    virtual void Shutdown();
    // Calls OnDeviceEvent of every live object.
    virtual void BroadcastDeviceEvent();
    // QueryDeviceEvent of every live object until one answers non-zero; that answer, or 0.
    virtual int32_t QueryDeviceEvent();

    // Creates the sampler cache (the device does so at initialisation); false when it cannot be
    // allocated. Nothing when it exists.
    bool CreateSamplerCache();
    // The cache, or null; read and change it only under GetSamplerCacheLock().
    SamplerCache* GetSamplerCache() const { return m_samplerCache; }
    RecursiveLock& GetSamplerCacheLock() { return m_samplerCacheLock; }

    RecursiveLock& GetLock() { return m_lock; }
    uint32_t GetLiveCount() const;
    uint32_t GetRetiredCount() const;
    GpuObject* GetNewest() const { return m_newest; }
    GpuObject* GetOldest() const { return m_oldest; }
    // True when the object is on the live list.
    bool IsLive(const GpuObject* object) const;

private:
    void DeleteSamplerCache();

    mutable RecursiveLock m_lock;
    GpuObject* m_oldest = nullptr;
    GpuObject* m_newest = nullptr;
    GpuObject* m_released = nullptr;
    uint32_t m_liveCount = 0;

    RecursiveLock m_samplerCacheLock;
    SamplerCache* m_samplerCache = nullptr; // owned

    GpuObjectManager* m_previousInstance = nullptr;
};

} // namespace Vantor
