#include "engine/graphics/BlockHeap.h"

#include "engine/core/InstanceSlot.h"

#include <atomic>
#include <new>

namespace Vantor {

namespace {

uintptr_t AlignDown(uintptr_t value, uint64_t alignment) {
    return value & ~static_cast<uintptr_t>(alignment - 1);
}

} // namespace

BlockHeap* BlockHeap::Create(const BlockHeapParams& params) {
    if (params.size == 0 || params.nodeCount == 0 || (params.nodeCount & (params.nodeCount - 1)) != 0) {
        return nullptr;
    }
    BlockHeap* heap = new BlockHeap();
    if (heap == nullptr) {
        return nullptr;
    }
    heap->m_kind = params.kind;
    heap->m_size = params.size;
    heap->m_nodeCount = params.nodeCount;
    heap->m_store = static_cast<uint8_t*>(Allocate(params.size, kAlignment, 0, -1, 0));
    heap->m_nodes = static_cast<BlockHeapNode*>(Allocate(sizeof(BlockHeapNode) * params.nodeCount, 16, 0, -1, 0));
    heap->m_ring = static_cast<BlockHeapNode**>(Allocate(sizeof(BlockHeapNode*) * params.nodeCount, 16, 0, -1, 0));
    if (heap->m_store == nullptr || heap->m_nodes == nullptr || heap->m_ring == nullptr) {
        delete heap;
        return nullptr;
    }
    for (uint64_t i = 0; i < params.nodeCount; ++i) {
        new (&heap->m_nodes[i]) BlockHeapNode();
        heap->m_ring[i] = &heap->m_nodes[i];
    }
    heap->m_put = params.nodeCount;
    heap->m_take = 0;

    BlockHeapNode* whole = heap->TakeNode();
    whole->start = heap->m_store;
    whole->alignedStart = heap->m_store;
    whole->size = static_cast<int64_t>(params.size);
    whole->heap = heap;
    heap->m_head = whole;
    heap->m_tail = whole;
    return heap;
}

void BlockHeap::Destroy(BlockHeap* heap) {
    if (heap == nullptr) {
        return;
    }
    InstanceSlot<BlockHeap>::ClearInstance(heap);
    delete heap;
}

BlockHeap::~BlockHeap() {
    Vantor::Free(m_store);
    Vantor::Free(m_nodes);
    Vantor::Free(m_ring);
}

BlockHeap* BlockHeap::GetInstance() {
    return InstanceSlot<BlockHeap>::GetInstance();
}

void BlockHeap::SetInstance(BlockHeap* heap) {
    InstanceSlot<BlockHeap>::SetInstance(heap);
}

BlockHeapNode* BlockHeap::TakeNode() {
    if (m_put == m_take) {
        return nullptr;
    }
    BlockHeapNode* node = m_ring[m_take & (m_nodeCount - 1)];
    ++m_take;
    *node = BlockHeapNode();
    node->heap = this;
    return node;
}

void BlockHeap::PutNode(BlockHeapNode* node) {
    *node = BlockHeapNode();
    m_ring[m_put & (m_nodeCount - 1)] = node;
    ++m_put;
}

void BlockHeap::Unlink(BlockHeapNode* node) {
    if (node->previousFree != nullptr) {
        node->previousFree->nextFree = node->nextFree;
    } else {
        m_head = node->nextFree;
    }
    if (node->nextFree != nullptr) {
        node->nextFree->previousFree = node->previousFree;
    } else {
        m_tail = node->previousFree;
    }
    node->previousFree = nullptr;
    node->nextFree = nullptr;
}

BlockHeapNode* BlockHeap::Alloc(uint64_t bytes) {
    uint64_t request = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    if (request == 0) {
        request = kAlignment;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);

    for (BlockHeapNode* node = m_tail; node != nullptr; node = node->previousFree) {
        const uint64_t size = static_cast<uint64_t>(node->size);
        if (size < request) {
            continue;
        }
        const uintptr_t start = reinterpret_cast<uintptr_t>(node->start);
        const uintptr_t end = start + size;
        const uintptr_t carved = AlignDown(end - request, kAlignment);
        if (carved < start) {
            continue; // the aligned block would reach below the node
        }
        const uint64_t amount = end - carved;
        BlockHeapNode* result = nullptr;
        if (amount == size) {
            Unlink(node);
            node->size = -static_cast<int64_t>(size);
            node->alignedStart = node->start;
            result = node;
        } else {
            result = TakeNode();
            if (result == nullptr) {
                return nullptr;
            }
            result->start = reinterpret_cast<uint8_t*>(carved);
            result->alignedStart = result->start;
            result->size = -static_cast<int64_t>(amount);
            node->size -= static_cast<int64_t>(amount);
        }
        m_bytesInUse += amount;
        ++m_liveAllocations;
        return result;
    }
    return nullptr;
}

void BlockHeap::Free(BlockHeapNode* node) {
    if (node == nullptr || node->heap != this || node->size >= 0) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);

    node->size = -node->size;
    m_bytesInUse -= static_cast<uint64_t>(node->size);
    --m_liveAllocations;

    // Insert by address.
    BlockHeapNode* after = m_head;
    while (after != nullptr && after->start < node->start) {
        after = after->nextFree;
    }
    BlockHeapNode* before = after != nullptr ? after->previousFree : m_tail;
    node->previousFree = before;
    node->nextFree = after;
    if (before != nullptr) {
        before->nextFree = node;
    } else {
        m_head = node;
    }
    if (after != nullptr) {
        after->previousFree = node;
    } else {
        m_tail = node;
    }

    if (before != nullptr && before->start + before->size == node->start) {
        before->size += node->size;
        Unlink(node);
        PutNode(node);
        node = before;
    }
    if (after != nullptr && node->start + node->size == after->start) {
        node->size += after->size;
        Unlink(after);
        PutNode(after);
    }
}

uint64_t BlockHeap::GetFreeNodeCount() const {
    uint64_t count = 0;
    for (const BlockHeapNode* node = m_head; node != nullptr; node = node->nextFree) {
        ++count;
    }
    return count;
}

} // namespace Vantor
