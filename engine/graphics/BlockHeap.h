#pragma once
// A first-fit heap of 64 KB-aligned blocks over one large region, for memory the device keeps for
// long (the command pool's frame regions). Free nodes are kept in address order and merged with
// their neighbours when freed; node records come from a fixed ring.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>

namespace Vantor {

class BlockHeap;

// One block of the heap, free (size > 0) or allocated (size < 0).
struct BlockHeapNode {
    uint8_t* alignedStart = nullptr; // the address of an allocated block
    int64_t size = 0;
    uint8_t* start = nullptr;
    BlockHeapNode* previousFree = nullptr;
    BlockHeapNode* nextFree = nullptr;
    BlockHeap* heap = nullptr;
};
static_assert(sizeof(BlockHeapNode) == 48);

struct BlockHeapParams {
    int32_t kind = 1;       // 1: the heap owns its memory
    uint64_t size = 0;      // bytes of the region
    uint64_t nodeCount = 0; // node records, a power of two
};

// Alloc and Free take the heap's recursive lock and may be called from any thread.
class BlockHeap : public HeapObject {
public:
    static constexpr uint64_t kAlignment = 0x10000;

    // A heap over a new region of params.size bytes aligned to 64 KB, with one free node covering
    // it; null when a part cannot be allocated, the size is 0 or the node count is not a power of
    // two.
    static BlockHeap* Create(const BlockHeapParams& params);
    // Frees the region and the node records; null is ignored.
    static void Destroy(BlockHeap* heap);

    // The process-wide heap the command pool takes its memory from (null until set).
    static BlockHeap* GetInstance();
    static void SetInstance(BlockHeap* heap);

    // A block of at least `bytes` bytes (raised to a multiple of 64 KB) at a 64 KB-aligned
    // address, carved from the highest free node that can hold it; null when none can or no node
    // record is left.
    BlockHeapNode* Alloc(uint64_t bytes);
    // Returns a block of this heap; neighbouring free blocks are merged. Null is ignored.
    void Free(BlockHeapNode* node);

    int32_t GetKind() const { return m_kind; }
    uint64_t GetSize() const { return m_size; }
    uint64_t GetNodeCount() const { return m_nodeCount; }
    uint64_t GetBytesInUse() const { return m_bytesInUse; }
    uint64_t GetLiveAllocations() const { return m_liveAllocations; }
    uint8_t* GetStore() const { return m_store; }
    // Free nodes from the lowest address up; for inspection.
    const BlockHeapNode* GetLowestFree() const { return m_head; }
    const BlockHeapNode* GetHighestFree() const { return m_tail; }
    uint64_t GetFreeNodeCount() const;
    // Node records left in the ring.
    uint64_t GetSpareNodeCount() const { return m_put - m_take; }

private:
    BlockHeap() = default;
    ~BlockHeap();

    BlockHeapNode* TakeNode();
    void PutNode(BlockHeapNode* node);
    void Unlink(BlockHeapNode* node);

    int32_t m_kind = 1;
    uint64_t m_size = 0;
    uint64_t m_nodeCount = 0;
    BlockHeapNode* m_nodes = nullptr; // nodeCount records (engine heap)
    BlockHeapNode** m_ring = nullptr; // nodeCount slots (engine heap)
    uint64_t m_put = 0;
    uint64_t m_take = 0;
    BlockHeapNode* m_head = nullptr; // lowest free node
    BlockHeapNode* m_tail = nullptr; // highest free node
    uint64_t m_bytesInUse = 0;
    uint64_t m_liveAllocations = 0;
    RecursiveLock m_lock;
    uint8_t* m_store = nullptr;
};

} // namespace Vantor
