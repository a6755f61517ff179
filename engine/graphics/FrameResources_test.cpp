#include "engine/graphics/FrameResources.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

TEST(FrameResourcesTest, InitializeFailsWithMinus6WhenMemoryRunsOut) {
    FrameResources pool;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(-6, pool.Initialize());
    EXPECT_FALSE(pool.IsInitialized());
    const uint64_t word = 1;
    EXPECT_FALSE(pool.Append(&word, 1));
    EXPECT_TRUE(pool.HasOverflowed());
    EXPECT_EQ(0, pool.Initialize());
    EXPECT_TRUE(pool.IsInitialized());
    EXPECT_FALSE(pool.HasOverflowed());
}

TEST(FrameResourcesTest, AppendGrowsPastTheFirstBlockAndKeepsTheWords) {
    FrameResources pool;
    ASSERT_EQ(0, pool.Initialize());
    std::vector<uint64_t> words(FrameResources::kInitialWords + 100);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = i * 3;
    }
    ASSERT_TRUE(pool.Append(words.data(), 10));
    ASSERT_TRUE(pool.Append(words.data() + 10, words.size() - 10));
    ASSERT_EQ(words.size(), pool.WordCount());
    EXPECT_EQ(words, std::vector<uint64_t>(pool.Words(), pool.Words() + pool.WordCount()));
    pool.Clear();
    EXPECT_EQ(0u, pool.WordCount());
    EXPECT_TRUE(pool.IsInitialized());
}

TEST(FrameResourcesTest, AFailedGrowthDropsTheCommandAndKeepsTheRest) {
    FrameResources pool;
    ASSERT_EQ(0, pool.Initialize());
    std::vector<uint64_t> words(FrameResources::kInitialWords, 5);
    ASSERT_TRUE(pool.Append(words.data(), words.size()));
    HeapFaults::FailNextAllocations(1);
    EXPECT_FALSE(pool.Append(words.data(), 2));
    EXPECT_TRUE(pool.HasOverflowed());
    EXPECT_EQ(words.size(), pool.WordCount());
}

TEST(FrameResourcesTest, ReleaseFreesTheBlock) {
    FrameResources pool;
    ASSERT_EQ(0, pool.Initialize());
    pool.Release();
    EXPECT_FALSE(pool.IsInitialized());
    EXPECT_EQ(0u, pool.WordCount());
}

} // namespace
} // namespace Vantor
