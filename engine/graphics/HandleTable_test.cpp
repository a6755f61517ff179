#include "engine/graphics/HandleTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Vantor {
namespace {

struct Payload {
    int value = 0;
};

TEST(HandleTableTest, CapacityIsAPowerOfTwoAndTheLastSlotFillsIt) {
    HandleTable<Payload> table(6, HandleTag::kTexture);
    EXPECT_EQ(table.GetCapacity(), 64u);
    for (uint32_t i = 0; i < 64; ++i) {
        ASSERT_NE(table.AllocateHandle(), GpuHandle::kNone);
    }
    EXPECT_EQ(table.AllocateHandle(), GpuHandle::kNone);
    EXPECT_EQ(table.GetUsed(), 64);
    EXPECT_EQ(HandleTable<Payload>(10, 246).GetCapacity(), 1024u);
    EXPECT_EQ(HandleTable<Payload>(33, 246).GetCapacity(), 2u); // the exponent is taken modulo 32
}

TEST(HandleTableTest, HandlesCarryTagCheckAndIndex) {
    HandleTable<Payload> table(10, HandleTag::kRenderTarget);
    const uint32_t first = table.AllocateHandle();
    const uint32_t second = table.AllocateHandle();
    EXPECT_EQ(first, 0xF6000000u);
    EXPECT_EQ(second, 0xF6000001u);
    EXPECT_EQ(GpuHandle::TagOf(second), 246u);
    EXPECT_EQ(GpuHandle::CheckOf(second), 0u);
    EXPECT_EQ(GpuHandle::IndexOf(second), 1u);
    table.Resolve(second)->value = 7;
    EXPECT_EQ(table.Resolve(second)->value, 7);
    EXPECT_EQ(table.Resolve(second), &table.EntryAt(1));
}

TEST(HandleTableTest, FreedSlotsComeBackAfterEveryUnusedOneWithTheNextCheck) {
    const uint32_t capacity = 16;
    HandleTable<Payload> table(4, HandleTag::kRenderTarget);
    const uint32_t old = table.AllocateHandle();
    ASSERT_EQ(old, 0xF6000000u);
    EXPECT_TRUE(table.FreeHandle(old));
    for (uint32_t index = 1; index < capacity; ++index) {
        const uint32_t handle = table.AllocateHandle();
        EXPECT_EQ(GpuHandle::IndexOf(handle), index);
        EXPECT_NE(handle, old);
    }
    const uint32_t reused = table.AllocateHandle();
    EXPECT_EQ(GpuHandle::IndexOf(reused), 0u);
    EXPECT_EQ(reused, 0xF6100000u); // check 1: bit 20
    EXPECT_EQ(table.Resolve(old), nullptr);
    EXPECT_FALSE(table.FreeHandle(old)); // a stale handle frees nothing
    EXPECT_NE(table.Resolve(reused), nullptr);
}

TEST(HandleTableTest, FreedIndicesAreReusedInTheOrderTheyWereFreed) {
    HandleTable<Payload> table(2, 250);
    std::vector<uint32_t> handles;
    for (int i = 0; i < 4; ++i) {
        handles.push_back(table.AllocateHandle());
    }
    table.FreeHandle(handles[2]);
    table.FreeHandle(handles[0]);
    table.FreeHandle(handles[3]);
    EXPECT_EQ(GpuHandle::IndexOf(table.AllocateHandle()), 2u);
    EXPECT_EQ(GpuHandle::IndexOf(table.AllocateHandle()), 0u);
    EXPECT_EQ(GpuHandle::IndexOf(table.AllocateHandle()), 3u);
}

TEST(HandleTableTest, ChecksWrapAfterSixteenFrees) {
    HandleTable<Payload> table(0, 251); // one slot
    const uint32_t original = table.AllocateHandle();
    std::set<uint32_t> seen = {original};
    uint32_t handle = original;
    for (int round = 1; round <= 16; ++round) {
        ASSERT_TRUE(table.FreeHandle(handle));
        handle = table.AllocateHandle();
        EXPECT_EQ(GpuHandle::CheckOf(handle), static_cast<uint32_t>(round % 16));
        if (round < 16) {
            EXPECT_EQ(table.Resolve(original), nullptr) << round;
            seen.insert(handle);
        }
    }
    EXPECT_EQ(seen.size(), 16u);
    // Reused 16 times since: the original handle names the slot again, as the format allows.
    EXPECT_EQ(handle, original);
    EXPECT_NE(table.Resolve(original), nullptr);
}

TEST(HandleTableTest, RefusesForeignOutOfRangeAndFreeSlotHandles) {
    HandleTable<Payload> table(4, 246);
    const uint32_t live = table.AllocateHandle();
    EXPECT_EQ(table.Resolve(GpuHandle::Make(249, 0, 0)), nullptr); // another table's tag
    EXPECT_FALSE(table.FreeHandle(GpuHandle::Make(249, 0, 0)));
    EXPECT_EQ(table.Resolve(GpuHandle::kNone), nullptr);

    // An index beyond the capacity (still within 20 bits) is refused, not read.
    const uint32_t outOfRange = GpuHandle::Make(246, 0, 16);
    EXPECT_EQ(table.Resolve(outOfRange), nullptr);
    EXPECT_FALSE(table.FreeHandle(outOfRange));
    EXPECT_EQ(table.Resolve(GpuHandle::Make(246, 0, 0xFFFFF)), nullptr);

    // A never-allocated slot whose check happens to match is not in use: refused.
    const uint32_t neverUsed = GpuHandle::Make(246, 0, 5);
    EXPECT_EQ(table.Resolve(neverUsed), nullptr);
    EXPECT_FALSE(table.FreeHandle(neverUsed));
    EXPECT_EQ(table.GetUsed(), 1);

    // After a reset every old handle refers to a free slot with check 0 again: refused too.
    table.ResetTable();
    EXPECT_EQ(table.Resolve(live), nullptr);
    EXPECT_FALSE(table.FreeHandle(live));
    EXPECT_EQ(table.GetUsed(), 0);
}

TEST(HandleTableTest, ResetFreesEverySlotAndRestartsTheRing) {
    HandleTable<Payload> table(3, 252);
    for (int i = 0; i < 5; ++i) {
        table.AllocateHandle();
    }
    table.FreeHandle(GpuHandle::Make(252, 0, 1));
    table.Cursor() = 3;
    table.Visited() = 2;
    table.ResetTable();
    EXPECT_EQ(table.GetUsed(), 0);
    EXPECT_EQ(table.Cursor(), -1);
    EXPECT_EQ(table.Visited(), 0);
    EXPECT_EQ(table.AllocateHandle(), 0xFC000000u); // index 0, check 0 again
    EXPECT_EQ(table.AllocateHandle(), 0xFC000001u);
}

TEST(HandleTableTest, ATableWithoutMemoryIsEmpty) {
    HeapFaults::FailNextAllocations(1);
    HandleTable<Payload> table(4, 246);
    EXPECT_EQ(table.GetCapacity(), 0u);
    EXPECT_EQ(table.AllocateHandle(), GpuHandle::kNone);
    EXPECT_EQ(table.Resolve(0xF6000000u), nullptr);
}

struct Target {
    int id = 0;
};

std::vector<int> LiveIds(HandleList<Target>& table) {
    std::vector<int> ids;
    for (auto* node = table.GetOldest(); node != nullptr; node = node->newer) {
        ids.push_back(node->value.id);
    }
    return ids;
}

TEST(HandleListTest, KeepsLiveEntriesInCreationOrder) {
    HandleList<Target> table(4, HandleTag::kRenderTarget);
    const uint32_t a = table.Acquire();
    const uint32_t b = table.Acquire();
    const uint32_t c = table.Acquire();
    table.Get(a)->id = 1;
    table.Get(b)->id = 2;
    table.Get(c)->id = 3;
    EXPECT_EQ(LiveIds(table), (std::vector<int>{1, 2, 3}));

    table.Release(b); // the middle one: its neighbours are joined
    EXPECT_EQ(LiveIds(table), (std::vector<int>{1, 3}));
    EXPECT_EQ(table.GetOldest()->newer, table.GetNewest());
    EXPECT_EQ(table.GetNewest()->older, table.GetOldest());
    EXPECT_EQ(table.Get(b), nullptr);

    table.Release(a);
    table.Release(c);
    EXPECT_EQ(table.GetOldest(), nullptr);
    EXPECT_EQ(table.GetNewest(), nullptr);
    EXPECT_EQ(table.GetTable().GetUsed(), 0);
}

TEST(HandleListTest, IgnoresForeignAndStaleHandles) {
    HandleList<Target> table(4, HandleTag::kRenderTarget);
    const uint32_t a = table.Acquire();
    table.Get(a)->id = 1;
    table.Release(GpuHandle::Make(249, 0, 0)); // a handle of type 249
    EXPECT_EQ(LiveIds(table), (std::vector<int>{1}));
    const uint32_t stale = a;
    table.Release(a);
    const uint32_t b = table.Acquire();
    table.Get(b)->id = 2;
    table.Release(stale);
    EXPECT_EQ(LiveIds(table), (std::vector<int>{2}));
    EXPECT_EQ(table.GetTable().GetUsed(), 1);
}

TEST(HandleListTest, AFullTableInsertsNothing) {
    HandleList<Target> table(1, HandleTag::kRenderTarget);
    table.Acquire();
    table.Acquire();
    EXPECT_EQ(table.Acquire(), GpuHandle::kNone);
    EXPECT_EQ(LiveIds(table).size(), 2u);
}

} // namespace
} // namespace Vantor
