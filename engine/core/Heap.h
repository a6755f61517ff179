#pragma once
// The engine heap: blocks with a caller-chosen alignment of at least 16 bytes, freed from their
// address alone. Safe on any thread, and before and after main.

#include <cstddef>
#include <cstdint>
#include <new>

namespace Vantor {

// A block of size bytes at the normalised alignment, or null when memory is exhausted. The three
// tags are passed through and mean nothing to the heap (callers pass 0, -1, 0).
void* Allocate(uint64_t size, uint64_t alignment, uint64_t tag0, int32_t tag1, uint64_t tag2);
void* AllocateDefault(uint64_t size);
void* AllocateTagged(uint64_t size, uint64_t tag0, int32_t tag1, uint64_t tag2);

// Frees a block of this heap; null does nothing. Only blocks of this heap may be given.
void Free(void* block);
void FreeSized(void* block, uint64_t size, uint64_t alignment, uint64_t flags);

// Base of objects made on the engine heap. Its operator new returns null when memory runs out,
// so a new-expression then yields null without running the constructor.
struct HeapObject {
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) noexcept;
    static void* operator new(std::size_t size, void* place) noexcept { return place; }
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, std::align_val_t alignment) noexcept;
    static void operator delete(void*, void*) noexcept {}
};

namespace HeapFaults {
// Test hook: the next count allocations of the engine heap fail as if memory were exhausted.
// Counted per thread, so other threads are not affected.
void FailNextAllocations(int count);
} // namespace HeapFaults

} // namespace Vantor
