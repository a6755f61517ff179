#include "engine/graphics/LightRecord.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace Vantor {
namespace {

void ExpectDefaults(const LightRecord& record) {
    EXPECT_EQ(record.point[0], 0.0f);
    EXPECT_EQ(record.point[3], 1.0f);
    EXPECT_EQ(record.direction[1], -1.0f);
    EXPECT_EQ(record.direction[3], 0.0f);
    for (float channel : record.colour) {
        EXPECT_EQ(channel, 1.0f);
    }
    EXPECT_EQ(record.attribute0, 0u);
    EXPECT_EQ(record.id, -1);
    EXPECT_EQ(record.attribute1, 0u);
    EXPECT_EQ(record.factor, 1.0f);
}

TEST(LightRecordTest, LayoutKeepsTheLinksAtTheEnd) {
    EXPECT_EQ(sizeof(LightRecord), 128u);
    EXPECT_EQ(offsetof(LightRecord, colour), 32u);
    EXPECT_EQ(offsetof(LightRecord, attribute0), 68u);
    EXPECT_EQ(offsetof(LightRecord, id), 72u);
    EXPECT_EQ(offsetof(LightRecord, factor), 80u);
    EXPECT_EQ(offsetof(LightRecord, previous), 112u);
    EXPECT_EQ(offsetof(LightRecord, next), 120u);
    EXPECT_EQ(LightPool::kBlockBytes, 4352u);
}

TEST(LightPoolTest, HandsOutThirtyTwoRecordsInOrderThenNothing) {
    LightPool pool;
    EXPECT_EQ(pool.GetCapacity(), 32u);
    std::vector<LightRecord*> taken;
    for (uint32_t i = 0; i < 32; ++i) {
        LightRecord* record = pool.Take();
        ASSERT_EQ(record, pool.GetRecord(i));
        ExpectDefaults(*record);
        taken.push_back(record);
    }
    EXPECT_EQ(pool.GetInUse(), 32u);
    EXPECT_EQ(pool.Take(), nullptr); // the 33rd: nothing, the pool unchanged
    EXPECT_EQ(pool.GetInUse(), 32u);
    EXPECT_EQ(pool.GetFirstActive(), taken.front());
    EXPECT_EQ(pool.GetLastActive(), taken.back());
    int count = 0;
    for (LightRecord* record = pool.GetFirstActive(); record != nullptr; record = record->next) {
        EXPECT_EQ(record, taken[static_cast<size_t>(count++)]);
    }
    EXPECT_EQ(count, 32);
}

TEST(LightPoolTest, AReturnedRecordIsResetUnlinkedAndTakenNext) {
    LightPool pool;
    LightRecord* a = pool.Take();
    LightRecord* b = pool.Take();
    LightRecord* c = pool.Take();
    b->id = 7;
    b->colour[0] = 0.5f;
    pool.Return(b);
    EXPECT_EQ(pool.GetInUse(), 2u);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->previous, a);
    ExpectDefaults(*b);

    LightRecord* again = pool.Take();
    EXPECT_EQ(again, b);
    EXPECT_EQ(pool.GetLastActive(), b);
    EXPECT_EQ(c->next, b);

    pool.Return(a);
    EXPECT_EQ(pool.GetFirstActive(), c);
    pool.Return(c);
    pool.Return(b);
    EXPECT_EQ(pool.GetInUse(), 0u);
    EXPECT_EQ(pool.GetFirstActive(), nullptr);
    EXPECT_EQ(pool.GetLastActive(), nullptr);
    pool.Return(b); // nothing taken: ignored
    EXPECT_EQ(pool.GetInUse(), 0u);
    LightRecord stray;
    stray.ResetToDefaults();
    LightPool other;
    other.Take();
    other.Return(&stray); // not the pool's own record: ignored
    EXPECT_EQ(other.GetInUse(), 1u);
}

} // namespace
} // namespace Vantor
