#pragma once
// The sampler-state pool: sprite, model and effect drawing reach their sampler-state objects by
// 32-bit handle (tag 252). The render manager creates it at start and destroys it at shutdown;
// GetInstance is null outside that span. Every operation takes the pool's re-entrant lock and may
// be called from any thread.

#include "engine/graphics/HandleTable.h"

#include <cstdint>

namespace Vantor {

class GpuObject;
class RenderManager;
struct SamplerDescription;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

class SamplerStatePool {
public:
    // Sampler slots of the pixel stage that Bind writes; higher slots write nothing.
    static constexpr uint32_t kBindableSlots = 16;

    // A pool of 1 << sizeExponent handles whose released objects wait in the owner's release queue
    // (used, not owned; without one they are dropped at once). The newest live pool becomes the
    // process-wide one.
    explicit SamplerStatePool(uint32_t sizeExponent, RenderManager* owner = nullptr);
    // Drops the references still held by live handles; restores the previous process-wide pool.
    ~SamplerStatePool();
    SamplerStatePool(const SamplerStatePool&) = delete;
    SamplerStatePool& operator=(const SamplerStatePool&) = delete;

    // The pool of the started render manager, or null.
    static SamplerStatePool* GetInstance();

    // A handle for the sampler state of the description (an equal description shares one object),
    // made under the owner's device lock; GpuHandle::kNone when the pool is full (no entry is
    // touched) or the state cannot be made (the slot is freed again).
    uint32_t Create(const SamplerDescription& description);
    // A handle for the sampler-state object (its reference passes to the pool); GpuHandle::kNone
    // for null or when every handle is in use.
    uint32_t Add(GpuObject* state);
    // The object of a current handle (no reference taken), or null.
    GpuObject* Resolve(uint32_t handle);
    // Queues the handle's object for deferred release with the owner and frees the handle.
    // A handle that is not current (kNone among them) is ignored.
    void Release(uint32_t handle);
    // For pixel sampler slots 0-15: writes SetSampler with the handle's object into the context's
    // writer (the packet takes its reference). Higher slots, an unresolved handle or a context
    // without a writer write nothing.
    void Bind(Kestra::EmDrawContext& context, uint32_t slot, uint32_t handle);

    uint32_t GetCapacity() const { return m_table.GetCapacity(); }
    int32_t GetUsed() const { return m_table.GetUsed(); }

private:
    void QueueRelease(GpuObject* state);

    HandleTable<GpuObject*> m_table;
    RenderManager* m_owner;
    SamplerStatePool* m_previous = nullptr;
};

} // namespace Vantor
