#include "engine/core/Heap.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace Vantor {

namespace {

// Bytes of header in front of every block: negated block size, two zero words, the padding.
constexpr uint64_t kHeaderSize = 32;
constexpr uint64_t kMinimumAlignment = 16;

// Allocations still to fail on this thread (test hook).
thread_local int t_failuresPending = 0;

bool IsPowerOfTwo(uint64_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

uint64_t NormaliseAlignment(uint64_t size, uint64_t alignment) {
    if (alignment < kMinimumAlignment) {
        return kMinimumAlignment;
    }
    if (IsPowerOfTwo(alignment)) {
        return alignment;
    }
    if (size >= 2048) {
        return 256;
    }
    if (size < 128) {
        return kMinimumAlignment;
    }
    // Largest power of two not above size / 8 (size is 128..2047 here, so 16..128).
    uint64_t result = kMinimumAlignment;
    while (result * 2 <= size / 8) {
        result *= 2;
    }
    return result;
}

void WriteWord(unsigned char* at, uint64_t value) {
    std::memcpy(at, &value, sizeof(value));
}

uint64_t ReadWord(const unsigned char* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

} // namespace

void* Allocate(uint64_t size, uint64_t alignment, uint64_t tag0, int32_t tag1, uint64_t tag2) {
    (void)tag0;
    (void)tag1;
    (void)tag2;

    if (t_failuresPending > 0) {
        --t_failuresPending;
        return nullptr;
    }

    const uint64_t align = NormaliseAlignment(size, alignment);
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // A request so large that the block size or the runtime request would wrap around is exhaustion.
    if (size > kMax - 15) {
        return nullptr;
    }
    const uint64_t blockSize = size < align ? align : (size + 15) & ~uint64_t{15};
    if (blockSize > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
        blockSize > kMax - align - kHeaderSize) {
        return nullptr;
    }

    auto* base = static_cast<unsigned char*>(std::malloc(blockSize + align + kHeaderSize));
    if (base == nullptr) {
        return nullptr;
    }

    WriteWord(base + 0, static_cast<uint64_t>(-static_cast<int64_t>(blockSize)));
    WriteWord(base + 8, 0);
    WriteWord(base + 16, 0);

    const uintptr_t first = reinterpret_cast<uintptr_t>(base) + kHeaderSize;
    const uintptr_t start = (first + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
    const uint64_t padding = start - first;
    WriteWord(base + 24, padding);
    auto* block = base + kHeaderSize + padding;
    WriteWord(block - 8, padding);
    return block;
}

void* AllocateDefault(uint64_t size) {
    return Allocate(size, 16, 0, -1, 0);
}

void* AllocateTagged(uint64_t size, uint64_t tag0, int32_t tag1, uint64_t tag2) {
    return Allocate(size, 16, tag0, tag1, tag2);
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    auto* bytes = static_cast<unsigned char*>(block);
    const uint64_t padding = ReadWord(bytes - 8);
    std::free(bytes - padding - kHeaderSize);
}

void FreeSized(void* block, uint64_t size, uint64_t alignment, uint64_t flags) {
    (void)size;
    (void)alignment;
    (void)flags;
    Free(block);
}

void* HeapObject::operator new(std::size_t size) noexcept {
    return AllocateDefault(size);
}

void* HeapObject::operator new(std::size_t size, std::align_val_t alignment) noexcept {
    return Allocate(size, static_cast<uint64_t>(alignment), 0, -1, 0);
}

void HeapObject::operator delete(void* block) noexcept {
    Free(block);
}

void HeapObject::operator delete(void* block, std::align_val_t alignment) noexcept {
    (void)alignment;
    Free(block);
}

namespace HeapFaults {

void FailNextAllocations(int count) {
    t_failuresPending = count > 0 ? count : 0;
}

} // namespace HeapFaults

} // namespace Vantor
