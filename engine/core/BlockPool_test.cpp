#include "engine/core/BlockPool.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Vantor {
namespace {

TEST(BlockPoolTest, StrideIsRaisedToTheAlignmentAndAtLeastEight) {
    struct Case {
        uint64_t size;
        uint64_t alignment;
        uint64_t stride;
    };
    const Case cases[] = {{5, 4, 8}, {80, 4, 80}, {1, 1, 8}, {9, 16, 16}, {17, 16, 32}, {0, 8, 8}, {12, 1, 12}};
    for (const Case& c : cases) {
        const BlockPoolLayout layout{c.size, 3, c.alignment};
        EXPECT_EQ(c.stride, layout.GetStride()) << c.size << "/" << c.alignment;
        BlockPool pool;
        pool.Setup(layout, BlockPoolStorage{});
        EXPECT_EQ(c.stride, pool.stride);
        EXPECT_EQ(3u, pool.capacity);
        EXPECT_EQ(c.stride * 3, pool.storage.size);
        pool.storage.Release();
    }
}

TEST(BlockPoolTest, SetupReservesAlignedStorageAndStartsAtItsFirstBlock) {
    // The particle engine's pool of 80-byte elements for n entries: (n + 2) x 80 bytes.
    const uint64_t entries = 100;
    const BlockPoolLayout layout{80, entries + 2, 4};
    BlockPool pool;
    pool.counter = 7;
    pool.second = 9;
    pool.Setup(layout, BlockPoolStorage{});
    ASSERT_NE(nullptr, pool.storage.storage);
    EXPECT_EQ((entries + 2) * 80, pool.storage.size);
    EXPECT_EQ(static_cast<uint8_t*>(pool.storage.storage), pool.firstFree);
    EXPECT_EQ(0u, pool.counter);
    EXPECT_EQ(0u, pool.second);
    EXPECT_EQ(80u, pool.layout.elementSize);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pool.storage.storage) % 4);
    pool.storage.Release();
    EXPECT_EQ(nullptr, pool.storage.storage);
    EXPECT_EQ(0u, pool.storage.size);
}

TEST(BlockPoolTest, ExternalStorageIsKeptAsGiven) {
    alignas(16) uint8_t owned[64];
    BlockPoolStorage external{1, owned, sizeof(owned)};
    EXPECT_EQ(1, external.Reserve(BlockPoolLayout{1000, 1000, 16}));
    EXPECT_EQ(owned, external.storage);
    EXPECT_EQ(sizeof(owned), external.size);

    BlockPool pool;
    pool.Setup(BlockPoolLayout{16, 4, 16}, external);
    EXPECT_EQ(owned, pool.storage.storage);
    EXPECT_EQ(owned, pool.firstFree);
    EXPECT_EQ(sizeof(owned), pool.storage.size);
    pool.storage.Release(); // forgets, never frees
    EXPECT_EQ(nullptr, pool.storage.storage);
}

TEST(BlockPoolTest, FailedOrOverflowingReservationLeavesAnEmptyPool) {
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    const BlockPoolLayout layouts[] = {
        {16, huge / 8, 16}, // stride x count overflows
        {huge - 2, 1, 16},  // the stride itself cannot be represented
    };
    for (const BlockPoolLayout& layout : layouts) {
        BlockPoolStorage storage;
        storage.size = 123;
        EXPECT_EQ(0, storage.Reserve(layout));
        EXPECT_EQ(nullptr, storage.storage);
        EXPECT_EQ(0u, storage.size);
    }

    HeapFaults::FailNextAllocations(1);
    BlockPool pool;
    pool.Setup(BlockPoolLayout{32, 8, 16}, BlockPoolStorage{});
    EXPECT_EQ(nullptr, pool.storage.storage);
    EXPECT_EQ(nullptr, pool.firstFree);
    EXPECT_EQ(0u, pool.storage.size);
    EXPECT_EQ(8u, pool.capacity);
}

} // namespace
} // namespace Vantor
