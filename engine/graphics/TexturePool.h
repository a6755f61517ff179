#pragma once
// The texture pool: the sampler-state pool through which sprite, model and effect drawing reach
// their sampler-state objects by 32-bit handle (tag 252). The render manager creates it at start
// and destroys it at shutdown; GetInstance is null outside that span. Every operation takes the
// pool's re-entrant lock and may be called from any thread.

#include "engine/graphics/HandleTable.h"

#include <cstdint>

namespace Vantor {

class GpuObject;
class RenderManager;

class TexturePool {
public:
    // A pool of 1 << sizeExponent handles whose released objects wait in the owner's release queue
    // (used, not owned; without one they are dropped at once). The newest live pool becomes the
    // process-wide one.
    explicit TexturePool(uint32_t sizeExponent, RenderManager* owner = nullptr);
    // Drops the references still held by live handles; restores the previous process-wide pool.
    ~TexturePool();
    TexturePool(const TexturePool&) = delete;
    TexturePool& operator=(const TexturePool&) = delete;

    // The pool of the started render manager, or null.
    static TexturePool* GetInstance();

    // A handle for the sampler-state object (its reference passes to the pool); GpuHandle::kNone
    // for null or when every handle is in use.
    uint32_t Add(GpuObject* state);
    // The object of a current handle (no reference taken), or null.
    GpuObject* Resolve(uint32_t handle);
    // Queues the handle's object for deferred release with the owner and frees the handle.
    // A handle that is not current (kNone among them) is ignored.
    void Release(uint32_t handle);

    uint32_t GetCapacity() const { return m_table.GetCapacity(); }
    int32_t GetUsed() const { return m_table.GetUsed(); }

private:
    HandleTable<GpuObject*> m_table;
    RenderManager* m_owner;
    TexturePool* m_previous = nullptr;
};

} // namespace Vantor
