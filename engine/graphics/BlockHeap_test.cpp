#include "engine/graphics/BlockHeap.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

constexpr uint64_t k64K = BlockHeap::kAlignment;

class BlockHeapTest : public ::testing::Test {
protected:
    void TearDown() override {
        BlockHeap::Destroy(heap);
        HeapFaults::FailNextAllocations(0);
    }
    BlockHeap* heap = nullptr;
};

TEST_F(BlockHeapTest, CreateMakesOneFreeNodeOverAnAlignedStore) {
    heap = BlockHeap::Create({1, 16 * k64K, 8});
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(heap->GetStore()) % k64K, 0u);
    EXPECT_EQ(heap->GetFreeNodeCount(), 1u);
    EXPECT_EQ(heap->GetLowestFree()->size, static_cast<int64_t>(16 * k64K));
    EXPECT_EQ(heap->GetSpareNodeCount(), 7u);
    EXPECT_EQ(heap->GetKind(), 1);
}

TEST_F(BlockHeapTest, CreateRefusesBadParametersAndMissingMemory) {
    EXPECT_EQ(BlockHeap::Create({1, 0, 8}), nullptr);
    EXPECT_EQ(BlockHeap::Create({1, k64K, 0}), nullptr);
    EXPECT_EQ(BlockHeap::Create({1, k64K, 6}), nullptr); // not a power of two
    HeapFaults::FailNextAllocations(2);
    EXPECT_EQ(BlockHeap::Create({1, k64K, 8}), nullptr);
}

TEST_F(BlockHeapTest, AllocationsAreRaisedToWholeBlocksAndCarvedFromTheTop) {
    heap = BlockHeap::Create({1, 16 * k64K, 8});
    ASSERT_NE(heap, nullptr);
    uint8_t* store = heap->GetStore();
    BlockHeapNode* a = heap->Alloc(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->alignedStart, store + 15 * k64K);
    EXPECT_EQ(a->size, -static_cast<int64_t>(k64K));
    BlockHeapNode* b = heap->Alloc(k64K + 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->alignedStart, store + 13 * k64K);
    EXPECT_EQ(heap->GetBytesInUse(), 3 * k64K);
    EXPECT_EQ(heap->GetLiveAllocations(), 2u);
    EXPECT_EQ(heap->GetLowestFree()->size, static_cast<int64_t>(13 * k64K));

    // The rest of the store is taken whole: the free node itself becomes the block.
    BlockHeapNode* rest = heap->Alloc(13 * k64K);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->alignedStart, store);
    EXPECT_EQ(heap->GetFreeNodeCount(), 0u);
    EXPECT_EQ(heap->Alloc(1), nullptr);
}

TEST_F(BlockHeapTest, FreeingAdjacentBlocksInEitherOrderLeavesOneNode) {
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        heap = BlockHeap::Create({1, 4 * k64K, 8});
        ASSERT_NE(heap, nullptr);
        BlockHeapNode* first = heap->Alloc(k64K);  // block 3
        BlockHeapNode* second = heap->Alloc(k64K); // block 2
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        heap->Free(order == 0 ? first : second);
        heap->Free(order == 0 ? second : first);
        EXPECT_EQ(heap->GetFreeNodeCount(), 1u);
        EXPECT_EQ(heap->GetLowestFree()->size, static_cast<int64_t>(4 * k64K));
        EXPECT_EQ(heap->GetLowestFree()->start, heap->GetStore());
        EXPECT_EQ(heap->GetBytesInUse(), 0u);
        EXPECT_EQ(heap->GetLiveAllocations(), 0u);
        EXPECT_EQ(heap->GetSpareNodeCount(), 7u); // merged-away nodes went back to the ring
        BlockHeap::Destroy(heap);
        heap = nullptr;
    }
}

TEST_F(BlockHeapTest, AHoleIsReusedFirstFitFromTheTop) {
    heap = BlockHeap::Create({1, 8 * k64K, 8});
    ASSERT_NE(heap, nullptr);
    BlockHeapNode* top = heap->Alloc(k64K);        // block 7
    BlockHeapNode* middle = heap->Alloc(2 * k64K); // blocks 5-6
    BlockHeapNode* low = heap->Alloc(k64K);        // block 4
    ASSERT_NE(low, nullptr);
    heap->Free(middle);
    EXPECT_EQ(heap->GetFreeNodeCount(), 2u);
    BlockHeapNode* again = heap->Alloc(k64K);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->alignedStart, heap->GetStore() + 6 * k64K); // the top of the hole
    heap->Free(top);
    heap->Free(again);
    heap->Free(low);
    EXPECT_EQ(heap->GetFreeNodeCount(), 1u);
    EXPECT_EQ(heap->GetBytesInUse(), 0u);
    heap->Free(low); // freeing twice changes nothing
    EXPECT_EQ(heap->GetBytesInUse(), 0u);
}

TEST_F(BlockHeapTest, FailsWhenTheNodeRingIsEmpty) {
    heap = BlockHeap::Create({1, 8 * k64K, 2}); // one node covers the store, one spare
    ASSERT_NE(heap, nullptr);
    ASSERT_NE(heap->Alloc(k64K), nullptr);
    EXPECT_EQ(heap->Alloc(k64K), nullptr);
    EXPECT_EQ(heap->GetBytesInUse(), k64K);
}

TEST_F(BlockHeapTest, TheProcessWideHeapIsWithdrawnWhenDestroyed) {
    heap = BlockHeap::Create({1, k64K, 2});
    BlockHeap::SetInstance(heap);
    EXPECT_EQ(BlockHeap::GetInstance(), heap);
    BlockHeap::Destroy(heap);
    heap = nullptr;
    EXPECT_EQ(BlockHeap::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor
