#include "engine/graphics/FixedBlockAllocator.h"

#include "engine/core/Log.h"

#include <cstring>
#include <new>

namespace Vantor {

FixedBlockAllocator* FixedBlockAllocator::Create(uint64_t elementSize, uint64_t alignment, uint64_t capacity,
                                                 void* storage) {
    FixedBlockAllocator* allocator = new FixedBlockAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    BlockPoolLayout layout;
    layout.elementSize = elementSize;
    layout.elementCount = capacity;
    layout.alignment = alignment == 0 ? 1 : alignment;
    BlockPoolStorage supplied;
    supplied.external = storage != nullptr ? 1 : 0;
    supplied.storage = storage;
    supplied.size = storage != nullptr ? layout.GetStride() * capacity : 0;
    allocator->m_pool.Setup(layout, supplied);
    if (allocator->m_pool.storage.storage == nullptr && capacity != 0) {
        allocator->Destroy();
        return nullptr;
    }
    return allocator;
}

void* FixedBlockAllocator::Allocate() {
    if (m_pool.counter == m_pool.capacity || m_pool.storage.storage == nullptr) {
        return nullptr;
    }
    uint8_t* block = m_freeHead;
    if (block != nullptr) {
        // Blocks may be only 4-aligned: the link is copied, never read in place.
        std::memcpy(&m_freeHead, block, sizeof(m_freeHead));
    } else {
        block = m_pool.firstFree;
        m_pool.firstFree += m_pool.stride;
    }
    ++m_pool.counter;
    return block;
}

void FixedBlockAllocator::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    if (m_pool.counter == 0) {
        LogPrint("Ptcl Assert", "FixedBlockAllocator: free with no block handed out ignored");
        return;
    }
    std::memcpy(block, &m_freeHead, sizeof(m_freeHead));
    m_freeHead = static_cast<uint8_t*>(block);
    --m_pool.counter;
    if (m_pool.counter == 0) {
        m_freeHead = nullptr;
        m_pool.firstFree = static_cast<uint8_t*>(m_pool.storage.storage);
    }
}

void FixedBlockAllocator::Destroy() {
    m_pool.storage.Release();
    delete this;
}

} // namespace Vantor
