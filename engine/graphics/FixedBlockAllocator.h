#pragma once
// A fixed-capacity allocator of equal blocks for maps and lists that must not touch the heap after
// set-up. Its storage is one block-pool head. No lock: the owner serialises every call.

#include "engine/core/BlockPool.h"
#include "engine/core/Heap.h"

#include <cstddef>
#include <cstdint>

namespace Vantor {

class FixedBlockAllocator : public HeapObject {
public:
    // Blocks of the element size raised to the alignment (at least 8 bytes), capacity blocks at
    // once, over the given storage (at least capacity x block size bytes, not owned) or over an own
    // block of the engine heap. Create returns null when the object or its storage cannot be had.
    static FixedBlockAllocator* Create(uint64_t elementSize, uint64_t alignment, uint64_t capacity, void* storage);

    // A block, or null when capacity blocks are handed out.
    void* Allocate();
    // Gives a block back. A free with nothing handed out is ignored (and logged). When the last
    // block comes back the storage is walked again from its first block.
    void Free(void* block);
    // Frees own storage (caller storage is only forgotten) and the allocator itself.
    void Destroy();

    uint64_t GetBlockSize() const { return m_pool.stride; }
    uint64_t GetCapacity() const { return m_pool.capacity; }
    uint64_t GetCount() const { return m_pool.counter; }
    bool HasStorage() const { return m_pool.storage.storage != nullptr; }

private:
    FixedBlockAllocator() = default;
    ~FixedBlockAllocator() = default;

    BlockPool m_pool; // stride, capacity, storage, count (counter), bump position (firstFree)
    uint8_t* m_freeHead = nullptr;
};

} // namespace Vantor
