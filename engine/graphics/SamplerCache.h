#pragma once
// The sampler cache: sampler objects shared by their full description. Its tree nodes come from a
// private pool of 130 nodes; nodes beyond the pool come from the engine heap and go back to it.
// Not thread-safe: the GPU object manager guards it with its sampler cache lock.

#include "engine/core/Heap.h"
#include "engine/graphics/D3DResourceCreators.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>

namespace Vantor {

class GpuSampler;

// Orders descriptions by their 13 fields in order, floats compared as floats.
struct SamplerDescriptionLess {
    bool operator()(const SamplerDescription& a, const SamplerDescription& b) const;
};

// The node store of one cache.
class SamplerNodePool {
public:
    static constexpr size_t kNodeCount = 130;
    static constexpr size_t kNodeBytes = 96;

    SamplerNodePool();
    SamplerNodePool(const SamplerNodePool&) = delete;
    SamplerNodePool& operator=(const SamplerNodePool&) = delete;

    // A pool node when bytes fit one and one is free, else an engine-heap block; null when the
    // heap has none.
    void* Take(size_t bytes);
    void Give(void* block);
    size_t PooledInUse() const { return m_pooledInUse; }
    size_t HeapInUse() const { return m_heapInUse; }

private:
    bool Owns(const void* block) const;

    alignas(16) unsigned char m_storage[kNodeCount * kNodeBytes];
    void* m_free = nullptr;
    size_t m_pooledInUse = 0;
    size_t m_heapInUse = 0;
};

template <class T> class SamplerNodeAllocator {
public:
    using value_type = T;

    explicit SamplerNodeAllocator(SamplerNodePool* pool) : m_pool(pool) {}
    template <class U> SamplerNodeAllocator(const SamplerNodeAllocator<U>& other) : m_pool(other.GetPool()) {}

    T* allocate(size_t count) {
        void* block = m_pool->Take(sizeof(T) * count);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { m_pool->Give(block); }
    SamplerNodePool* GetPool() const { return m_pool; }

    template <class U> bool operator==(const SamplerNodeAllocator<U>& other) const { return m_pool == other.GetPool(); }

private:
    SamplerNodePool* m_pool;
};

class SamplerCache : public HeapObject {
public:
    SamplerCache();
    SamplerCache(const SamplerCache&) = delete;
    SamplerCache& operator=(const SamplerCache&) = delete;

    // The cached object of an equal description, or null.
    GpuSampler* Find(const SamplerDescription& description) const;
    // Adds the entry; false when an equal description is cached already (or memory ran out).
    bool Insert(const SamplerDescription& description, GpuSampler* sampler);
    void Erase(const SamplerDescription& description);
    // Removes every entry whose object has no reference left; returns how many.
    uint32_t PurgeRetired();
    void Clear() { m_map.clear(); }
    size_t Size() const { return m_map.size(); }
    const SamplerNodePool& GetNodePool() const { return m_pool; }

private:
    using Map = std::map<SamplerDescription, GpuSampler*, SamplerDescriptionLess,
                         SamplerNodeAllocator<std::pair<const SamplerDescription, GpuSampler*>>>;

    SamplerNodePool m_pool;
    Map m_map;
};

} // namespace Vantor
