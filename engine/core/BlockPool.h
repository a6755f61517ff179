#pragma once
// The shared storage head of the engine's fixed-size object pools (command and resource pools of
// the graphics device, the model renderer's effect and trail pools, the particle engine): one
// description of the elements, one record of the storage and one routine that sets both up. Taking
// and returning blocks is left to each pool. No lock: the owner sets a pool up before sharing it.

#include <cstdint>

namespace Vantor {

struct BlockPoolLayout {
    uint64_t elementSize = 0;
    uint64_t elementCount = 0;
    uint64_t alignment = 8; // a power of two

    // The element size raised to the next multiple of the alignment, at least 8; 0 when that
    // cannot be represented.
    uint64_t GetStride() const;
};

struct BlockPoolStorage {
    int32_t external = 0;    // non-zero: the owner supplied the storage; it is never allocated or freed here
    void* storage = nullptr; // engine heap unless external
    uint64_t size = 0;       // bytes

    // With the external flag: 1, nothing changed. Otherwise allocates stride x count bytes from the
    // engine heap with the layout's alignment: 1, or 0 with size 0 and no storage when the heap has
    // no such block or the size overflows.
    int32_t Reserve(const BlockPoolLayout& layout);
    // Gives allocated storage back to the engine heap (external storage is only forgotten).
    void Release();
};

struct BlockPool {
    uint64_t stride = 0;
    uint64_t capacity = 0;
    BlockPoolStorage storage;
    uint64_t counter = 0;
    uint8_t* firstFree = nullptr;
    uint64_t second = 0;
    BlockPoolLayout layout;

    // Stride and capacity from the layout, the storage record copied and reserved, counters 0 and
    // the first free position at the storage. A failed reservation leaves a pool without storage
    // (size 0), which the owner treats as empty.
    BlockPool& Setup(const BlockPoolLayout& poolLayout, const BlockPoolStorage& poolStorage);
};

} // namespace Vantor
