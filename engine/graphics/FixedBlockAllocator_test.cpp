#include "engine/graphics/FixedBlockAllocator.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

TEST(FixedBlockAllocatorTest, CapacityFreedBlocksAndTheRestartAfterAllAreBack) {
    FixedBlockAllocator* allocator = FixedBlockAllocator::Create(80, 4, 2, nullptr);
    ASSERT_NE(allocator, nullptr);
    EXPECT_EQ(allocator->GetBlockSize(), 80u);
    void* first = allocator->Allocate();
    void* second = allocator->Allocate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(second), static_cast<uint8_t*>(first) + 80);
    EXPECT_EQ(allocator->Allocate(), nullptr);
    allocator->Free(second);
    EXPECT_EQ(allocator->Allocate(), second); // a freed block comes back next
    allocator->Free(first);
    allocator->Free(second);
    EXPECT_EQ(allocator->GetCount(), 0u);
    EXPECT_EQ(allocator->Allocate(), first); // all back: the storage is walked again
    allocator->Free(first);
    allocator->Free(first); // nothing handed out: ignored
    EXPECT_EQ(allocator->GetCount(), 0u);
    EXPECT_EQ(allocator->Allocate(), first);
    allocator->Destroy();
}

TEST(FixedBlockAllocatorTest, CallerStorageIsUsedAndLeftUntouchedByDestroy) {
    std::vector<uint8_t> storage(3 * 12 + 4, 0x5A);
    // Blocks of 12 bytes (4-aligned): the free-list link is copied, never read in place.
    FixedBlockAllocator* allocator = FixedBlockAllocator::Create(10, 4, 3, storage.data() + 4);
    ASSERT_NE(allocator, nullptr);
    uint8_t* a = static_cast<uint8_t*>(allocator->Allocate());
    uint8_t* b = static_cast<uint8_t*>(allocator->Allocate());
    EXPECT_EQ(a, storage.data() + 4);
    EXPECT_EQ(b, storage.data() + 16);
    allocator->Free(a);
    EXPECT_EQ(allocator->Allocate(), a);
    allocator->Destroy();
    EXPECT_EQ(storage[0], 0x5A);
    EXPECT_EQ(storage.back(), 0x5A);
}

TEST(FixedBlockAllocatorTest, CreateFailsWithoutMemory) {
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(FixedBlockAllocator::Create(8, 8, 4, nullptr), nullptr);
}

} // namespace
} // namespace Vantor
