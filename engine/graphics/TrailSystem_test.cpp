#include "engine/graphics/TrailSystem.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vantor {
namespace {

TEST(TrailSystemTest, InitializeSizesThePoolsAndTerminateEmptiesThem) {
    TrailSystem system;
    EXPECT_EQ(0, system.IsInitialized());
    EXPECT_EQ(0, system.Initialize(TrailSystemParams{32, 128, 2048, 4096, 0}));
    EXPECT_EQ(1, system.IsInitialized());
    int32_t capacity[4] = {};
    EXPECT_EQ(4096, system.GetPoolCapacity(capacity));
    EXPECT_EQ(32, capacity[0]);
    EXPECT_EQ(128, capacity[1]);
    EXPECT_EQ(2048, capacity[2]);
    EXPECT_EQ(128, system.GetSamplerSetPool().GetCapacity());
    EXPECT_EQ(0, system.GetEmitAtCreate());

    system.Terminate();
    EXPECT_EQ(0, system.IsInitialized());
    EXPECT_EQ(0, system.GetPoolCapacity(capacity));
    EXPECT_EQ(0, capacity[0]);
    EXPECT_EQ(nullptr, system.GetPointPool().Take(1));

    EXPECT_EQ(1, system.Initialize(TrailSystemParams{1, 2, 3, 4, 1}));
    EXPECT_EQ(1, system.GetEmitAtCreate());
    EXPECT_EQ(4, system.GetPoolCapacity(capacity));
}

TEST(TrailSystemTest, UsageAndPeakFollowThePools) {
    TrailSystem system;
    system.Initialize(TrailSystemParams{4, 8, 16, 32, 0});
    TrailPoint* points = system.GetPointPool().Take(10);
    ASSERT_NE(nullptr, points);
    TrailForceLink* links = system.GetForceLinkPool().Take(5);
    int32_t usage[4] = {};
    EXPECT_EQ(5, system.GetPoolUsage(usage));
    EXPECT_EQ(10, usage[2]);
    system.GetPointPool().Give(points);
    system.GetForceLinkPool().Give(links);
    int32_t peak[4] = {};
    EXPECT_EQ(5, system.GetPoolPeak(peak));
    EXPECT_EQ(10, peak[2]);
    EXPECT_EQ(0, system.GetPoolUsage(usage));
    EXPECT_EQ(0, usage[2]);
}

TEST(TrailSystemTest, FrameRateSetsTheFrameTime) {
    TrailSystem system;
    EXPECT_FLOAT_EQ(1.0f / 60.0f, system.GetFrameTime());
    EXPECT_FLOAT_EQ(1.0f / 30.0f, system.SetFrameRate(30.0f));
    EXPECT_FLOAT_EQ(1.0f / 30.0f, system.SetFrameRate(0.0f)); // ignored
}

TEST(TrailSystemTest, TakenRecordsAreFresh) {
    TrailSystem system;
    system.Initialize(TrailSystemParams{1, 1, 2, 1, 0});
    TrailPoint* point = system.GetPointPool().Take(1);
    ASSERT_NE(nullptr, point);
    point->centre[0] = 5.0f;
    point->age = 9;
    system.GetPointPool().Give(point);
    point = system.GetPointPool().Take(1);
    EXPECT_EQ(0, point->age);
    EXPECT_FLOAT_EQ(0.0f, point->centre[0]);
    EXPECT_FLOAT_EQ(1.0f, point->centre[3]);
    EXPECT_FLOAT_EQ(1.0f, point->direction[1]);
    EXPECT_FLOAT_EQ(1.0f, point->animated[2][0]); // half width
    TrailSamplerSet* set = system.GetSamplerSetPool().Take(1);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(-1, set->samplers[3]);
    EXPECT_EQ(-1, set->materialIndex);
    system.GiveSamplerSets(set, 1);
    EXPECT_EQ(0, system.GetSamplerSetPool().GetInUse());
    TrailTrack* emitter = system.GetEmitterPool().Take(1);
    EXPECT_FLOAT_EQ(1.0f, emitter->localMatrix[15]);
    EXPECT_FLOAT_EQ(1.0f, emitter->mirrorScales[2]);
}

// ---- block pool --------------------------------------------------------------------------------

TEST(TrailBlockPoolTest, TakesRunsFirstFitByAddress) {
    TrailBlockPool<TrailForceLink> pool;
    ASSERT_TRUE(pool.Reset(10));
    TrailForceLink* a = pool.Take(3);
    TrailForceLink* b = pool.Take(3);
    TrailForceLink* c = pool.Take(4);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(a + 3, b);
    EXPECT_EQ(b + 3, c);
    EXPECT_EQ(nullptr, pool.Take(1)); // full
    pool.Give(a);
    EXPECT_EQ(nullptr, pool.Take(4)); // the only free run holds 3
    EXPECT_EQ(a, pool.Take(2));       // first fit from the lowest address
    EXPECT_EQ(a + 2, pool.Take(1));
    EXPECT_EQ(10, pool.GetInUse());
    EXPECT_EQ(10, pool.GetPeak());
}

TEST(TrailBlockPoolTest, FreedNeighboursMergeInEitherOrder) {
    struct Case {
        int first, second, third;
    };
    // The order in which the three runs of 2, 3 and 5 come back.
    const Case orders[] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {2, 0, 1}, {1, 2, 0}};
    for (const Case& order : orders) {
        TrailBlockPool<TrailPoint> pool;
        ASSERT_TRUE(pool.Reset(10));
        TrailPoint* runs[3] = {pool.Take(2), pool.Take(3), pool.Take(5)};
        EXPECT_EQ(0, pool.GetFreeRangeCount());
        pool.Give(runs[order.first]);
        pool.Give(runs[order.second]);
        pool.Give(runs[order.third]);
        EXPECT_EQ(1, pool.GetFreeRangeCount()) << order.first << order.second << order.third;
        EXPECT_EQ(0, pool.GetInUse());
        EXPECT_EQ(runs[0], pool.Take(10)); // one run over everything again
    }
}

TEST(TrailBlockPoolTest, UnknownPointersAndBadCountsAreRefused) {
    TrailBlockPool<TrailTrack> pool;
    ASSERT_TRUE(pool.Reset(4));
    TrailTrack* run = pool.Take(2);
    EXPECT_EQ(nullptr, pool.Take(0));
    EXPECT_EQ(nullptr, pool.Take(-1));
    EXPECT_EQ(nullptr, pool.Take(5));
    pool.Give(run + 1); // not the start of a run
    pool.Give(nullptr);
    EXPECT_EQ(2, pool.GetInUse());
    pool.Give(run);
    pool.Give(run); // twice: ignored
    EXPECT_EQ(0, pool.GetInUse());
}

TEST(TrailBlockPoolTest, SingleRecordRunsUseEveryRangeNode) {
    TrailBlockPool<TrailForceLink> pool;
    ASSERT_TRUE(pool.Reset(4));
    TrailForceLink* runs[4];
    for (TrailForceLink*& run : runs) {
        run = pool.Take(1);
        ASSERT_NE(nullptr, run);
    }
    pool.Give(runs[1]);
    pool.Give(runs[3]);
    EXPECT_EQ(2, pool.GetFreeRangeCount());
    EXPECT_EQ(runs[1], pool.Take(1));
    EXPECT_EQ(runs[3], pool.Take(1));
    EXPECT_EQ(nullptr, pool.Take(1));
}

} // namespace
} // namespace Vantor
