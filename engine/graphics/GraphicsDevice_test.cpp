#include "engine/graphics/GraphicsDevice.h"

#include "engine/graphics/FrameResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

class FrameCommandContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_first.Initialize());
        ASSERT_EQ(0, m_second.Initialize());
    }
    static void Put(FrameResources& pool, std::vector<uint64_t> words) { pool.Append(words.data(), words.size()); }

    FrameCommandContext m_context;
    FrameResources m_first;
    FrameResources m_second;
};

TEST_F(FrameCommandContextTest, APoolIsAppendedOncePerFrame) {
    m_context.AppendPool(&m_first);
    m_context.AppendPool(&m_second);
    m_context.AppendPool(&m_first);
    m_context.AppendPool(nullptr);
    EXPECT_EQ((std::vector<FrameResources*>{&m_first, &m_second}), m_context.GetPools());
}

TEST_F(FrameCommandContextTest, CloseJoinsThePoolsInAppendOrderAndStartsAFreshFrame) {
    m_context.AppendPool(&m_second);
    m_context.AppendPool(&m_first);
    Put(m_first, {1, 2});
    Put(m_second, {3});
    m_context.CloseFrame();
    EXPECT_EQ((std::vector<uint64_t>{3, 1, 2}), m_context.GetClosedFrame());
    EXPECT_EQ(1u, m_context.GetClosedCount());
    EXPECT_TRUE(m_context.GetPools().empty());
    EXPECT_EQ(0u, m_first.WordCount());

    // The closed frame stays until the next close.
    Put(m_first, {9});
    m_context.AppendPool(&m_first);
    EXPECT_EQ((std::vector<uint64_t>{3, 1, 2}), m_context.GetClosedFrame());
    m_context.CloseFrame();
    EXPECT_EQ((std::vector<uint64_t>{9}), m_context.GetClosedFrame());
}

TEST_F(FrameCommandContextTest, ResetDropsTheRecordingButKeepsTheClosedFrame) {
    m_context.AppendPool(&m_first);
    Put(m_first, {4});
    m_context.CloseFrame();
    m_context.AppendPool(&m_first);
    Put(m_first, {5, 6});
    m_context.Reset();
    EXPECT_TRUE(m_context.GetPools().empty());
    EXPECT_EQ(0u, m_first.WordCount());
    EXPECT_EQ((std::vector<uint64_t>{4}), m_context.GetClosedFrame());
}

} // namespace
} // namespace Vantor
