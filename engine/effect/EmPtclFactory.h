#pragma once
// The factory of the particle engine: nine fixed pools of effects, runtimes, instances, fields,
// texture states, texture objects, placements and draw-list nodes, sized when the engine is created,
// and the table of node kinds that picks the runtime and instance class of each node record.

#include "engine/core/RecursiveLock.h"
#include "engine/effect/EmPtclRuntime.h"

#include <cstddef>
#include <cstdint>

namespace Vantor::Kestra {

class EmpImage;
class EmParticle;
class EmPtclField;
class EmPtclTexture;
class EmPtclTextureAnim;

// The creation capacities of an engine, in this order.
struct EmEngineDesc {
    uint32_t effectCount = 0;    // P0
    uint32_t runtimeCount = 0;   // P1; twice this sizes P7 and P8
    uint32_t instanceCount = 0;  // P2
    uint32_t textureCount = 0;   // P4, P5, texture table slots, registry capacity
    uint32_t fieldCount = 0;     // P3
    uint32_t placementCount = 0; // P6
};

// A fixed pool of equal slots with a free stack. Each slot ends with an in-use mark, so a pointer
// that is not a slot of the pool, or a slot that is free, is refused by Push. Not locked itself.
class EmPtclPool {
public:
    using DestroyFn = void (*)(void* object);

    EmPtclPool() = default;
    ~EmPtclPool() { Destroy(); }
    EmPtclPool(const EmPtclPool&) = delete;
    EmPtclPool& operator=(const EmPtclPool&) = delete;

    // The slot size for objects of that size: the object rounded to 8 bytes plus the mark.
    // Slots keep 16-byte alignment: objects may hold 16-byte aligned members (matrices).
    static size_t SlotSize(size_t objectSize) { return ((objectSize + 15) & ~size_t{15}) + 16; }
    // Bytes a pool of count objects takes from a supplied block.
    static uint64_t RequiredBytes(uint32_t count, size_t objectSize) {
        return static_cast<uint64_t>(count) * (SlotSize(objectSize) + sizeof(void*));
    }

    // Builds the pool (destroying an older one first) over the given memory, or over its own block
    // when memory is null. False when its own block cannot be allocated.
    bool Setup(uint32_t count, size_t objectSize, uint8_t* memory, DestroyFn destroy);
    // Runs the destructor of every object in use, frees an owned block and clears the pool.
    void Destroy();
    // Runs the destructor of every object in use; all slots are free again in address order.
    void Reset();
    // Marks every slot free without destructors (the batch pool).
    void DropAll();

    // A free slot, marked in use, or null when exhausted.
    void* Pop();
    // Returns a slot; false (and nothing changes) for a pointer that is not an in-use slot.
    bool Push(void* object);
    bool IsInUse(const void* object) const;

    uint32_t Capacity() const { return m_capacity; }
    uint32_t Used() const { return m_used; }
    uint32_t Peak() const { return m_peak; }
    uint32_t Free() const { return m_capacity - m_used; }

private:
    bool IsSlot(const void* object) const;
    uint64_t& MarkOf(void* object) const;
    void RefillStack();

    uint8_t* m_raw = nullptr;     // owned block, null over supplied memory
    uint8_t* m_objects = nullptr; // capacity slots
    void** m_stack = nullptr;     // capacity pointers after the slots
    size_t m_slotSize = 0;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    uint32_t m_peak = 0;
    DestroyFn m_destroy = nullptr;
};

// Pool numbers.
enum EmPtclPoolId : int {
    kPoolEffects,
    kPoolRuntimes,
    kPoolInstances,
    kPoolFields,
    kPoolTextureStates,
    kPoolTextureObjects,
    kPoolPlacements,
    kPoolBatchNodes,
    kPoolDrawNodes,
    kPoolCount
};

class EmPtclFactory {
public:
    EmPtclFactory() = default;
    ~EmPtclFactory() { Destroy(); }
    EmPtclFactory(const EmPtclFactory&) = delete;
    EmPtclFactory& operator=(const EmPtclFactory&) = delete;

    // The object sizes of each pool (the largest class of the pool).
    static size_t ObjectSize(int pool);
    static uint32_t PoolCount(const EmEngineDesc& desc, int pool);
    static uint64_t RequiredMemorySize(const EmEngineDesc& desc);

    // Builds the nine pools, carving the block in the order P0, P1, P2, P4, P5, P3, P6, P7, P8 when
    // one is supplied. False when a pool's own block cannot be allocated.
    bool Setup(const EmEngineDesc& desc, void* memory);
    void Reset();
    void Destroy();

    EmParticle* CreateEffect(const EmpImage* image, uint32_t seed, float scale, const EmPtclSlotArrayRef& slots,
                             MaterialSet* materials);
    EmParticle* CreateEffectReused(EmParticle* source, float scale);
    // Returns the effect with its runtimes and draw groups; false for an object not in use here.
    bool ReleaseEffect(EmParticle* effect);
    bool IsEffectInUse(const EmParticle* effect);

    EmPtclRuntime* CreateRuntime(EmPtclSpawnContext& context, EmPtclTextureCounter* counter);
    void ReleaseRuntime(EmPtclRuntime* runtime);
    EmPtclInstance* CreateInstance(EmPtclSpawnContext& context, EmPtclInstance* parent);
    void ReleaseInstance(EmPtclInstance* instance);
    EmPtclPlacement* CreatePlacement();
    void ReleasePlacement(EmPtclPlacement* placement);

    EmPtclTexture* CreateTextureObject();
    void ReleaseTextureObject(EmPtclTexture* texture);

    EmPtclDrawNode* CreateBatchEntry(void* payload);
    EmPtclDrawNode* CreateDrawEntry(void* payload);
    void ReleaseDrawEntry(EmPtclDrawNode* node);
    // Empties the batch pool at once (no destructors), under the runtime lock.
    void DropBatchEntries();

    EmPtclPool& Pool(int pool) { return m_pools[pool]; }
    const EmPtclPool& Pool(int pool) const { return m_pools[pool]; }
    RecursiveLock& EffectLock() { return m_effectLock; }
    RecursiveLock& RuntimeLock() { return m_runtimeLock; }
    RecursiveLock& InstanceLock() { return m_instanceLock; }

private:
    EmPtclPool m_pools[kPoolCount];
    RecursiveLock m_effectLock;
    RecursiveLock m_runtimeLock;
    RecursiveLock m_instanceLock;
};

} // namespace Vantor::Kestra
