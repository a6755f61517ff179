#include "engine/graphics/RenderCommandContext.h"

#include "engine/core/Heap.h"
#include "engine/graphics/FrameResources.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace Vantor {
namespace {

uint64_t F(float value) {
    return std::bit_cast<uint32_t>(value);
}

class RenderCommandContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_pool.Initialize());
        ASSERT_EQ(0, m_context.Initialize());
        m_context.SetBuffer(&m_pool);
    }
    std::vector<uint64_t> Recorded() const {
        return std::vector<uint64_t>(m_pool.Words(), m_pool.Words() + m_pool.WordCount());
    }

    FrameResources m_pool;
    RenderCommandContext m_context;
};

TEST_F(RenderCommandContextTest, SetViewportPacksPositionAndSize) {
    m_context.SetViewport(160, 90, 960, 540, 0.0f, 1.0f);
    EXPECT_EQ((std::vector<uint64_t>{0x000E0005, (160u << 16) | 90u, (960u << 16) | 540u, F(0.0f), F(1.0f)}),
              Recorded());
}

TEST_F(RenderCommandContextTest, ClearTargetSpreadsTheColourIntoFloats) {
    m_context.ClearTarget(63, 0x80FF4020u, 1.0f, 0x1FF);
    std::vector<uint64_t> expected = {0x00080011,         63,      F(1.0f), F(64.0f / 255.0f), F(32.0f / 255.0f),
                                      F(128.0f / 255.0f), F(1.0f), 0xFF};
    expected.resize(17, 0);
    EXPECT_EQ(expected, Recorded());
}

TEST_F(RenderCommandContextTest, RawPacketsAndTheFixedEndOfBlock) {
    const uint64_t display = 2;
    m_context.WriteRaw(PacketOpcode::SetViewTargets, &display, 1);
    m_context.WriteRaw(PacketOpcode::EndBlock, nullptr, 0);
    EXPECT_EQ((std::vector<uint64_t>{0x00070002, 2, 0x00010000}), Recorded());
}

TEST_F(RenderCommandContextTest, NothingIsRecordedWithoutABuffer) {
    m_context.SetBuffer(nullptr);
    EXPECT_FALSE(m_context.HasBuffer());
    m_context.ClearTarget(63, 0, 1.0f, 0);
    EXPECT_TRUE(Recorded().empty());

    m_context.SetBuffer(&m_pool);
    m_pool.Release();
    EXPECT_FALSE(m_context.HasBuffer());
}

TEST(RenderCommandContextInitTest, InitializeAllocatesTheStateWordOrFailsWithMinus6) {
    RenderCommandContext context;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(-6, context.Initialize());
    EXPECT_EQ(nullptr, context.GetStateWord());
    EXPECT_EQ(0, context.Initialize());
    ASSERT_NE(nullptr, context.GetStateWord());
    EXPECT_EQ(0u, *context.GetStateWord());
    context.Release();
    EXPECT_EQ(nullptr, context.GetStateWord());
}

} // namespace
} // namespace Vantor
