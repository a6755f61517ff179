#include "engine/graphics/D3D11Device.h"

#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/MergeCmdPool.h"

#include "platform/gpu/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vantor {
namespace {

namespace GpuHarness = Platform::Gpu::Harness;

class D3D11DeviceCommandPoolTest : public ::testing::Test {
protected:
    void SetUp() override { GpuHarness::Reset(); }
    void TearDown() override { GpuHarness::Reset(); }
};

DeviceCreateParams WithCommandMemory(uint64_t videoMainMemory, uint64_t commandSizePerFrame, int32_t bufferCount) {
    DeviceCreateParams params;
    params.videoMainMemory = videoMainMemory;
    params.videoMainBlock = 0x1000;
    params.commandSizePerFrame = commandSizePerFrame;
    params.bufferCount = bufferCount;
    return params;
}

TEST_F(D3D11DeviceCommandPoolTest, CreateGivesThePoolItsFrameRegionsFromTheVideoMemoryHeap) {
    D3D11Device device;
    ASSERT_EQ(0, device.Create(WithCommandMemory(0x2000000, 0x600000, 4)));
    GE::MergeCmdPool* pool = device.GetMergeCmdPool();
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(4u, pool->GetBufferCount());
    EXPECT_EQ(0x600000u / GE::MergeCmdPool::kChunkBytes, pool->GetChunksPerFrame());
    ASSERT_NE(nullptr, pool->GetMemory());
    ASSERT_NE(nullptr, BlockHeap::GetInstance());
    EXPECT_EQ(4u * 0x600000u, BlockHeap::GetInstance()->GetBytesInUse());

    device.Shutdown();
    EXPECT_EQ(nullptr, pool->GetMemory());
    EXPECT_EQ(nullptr, BlockHeap::GetInstance());
}

TEST_F(D3D11DeviceCommandPoolTest, PoolErrorsEndTheCreation) {
    struct Case {
        uint64_t videoMainMemory;
        uint64_t commandSizePerFrame;
        int32_t bufferCount;
        int32_t result;
    };
    const Case cases[] = {
        {0x800000, 0x600000, 4, GE::MergeCmdPool::kOutOfMemory}, // 24 MB do not fit the 8 MB heap
        {0, 0x600000, 3, GE::MergeCmdPool::kOutOfMemory},        // no heap at all
        {0x800000, 0x8000, 3, GE::MergeCmdPool::kBadArgument},   // below one chunk
        {0x800000, 0x10000, 0, GE::MergeCmdPool::kBadArgument},  // no frame
        {0x800000, 0x10000, -1, GE::MergeCmdPool::kBadArgument}, // a negative count is no frame either
    };
    for (const Case& c : cases) {
        D3D11Device device;
        EXPECT_EQ(c.result, device.Create(WithCommandMemory(c.videoMainMemory, c.commandSizePerFrame, c.bufferCount)))
            << c.videoMainMemory << " " << c.commandSizePerFrame << " " << c.bufferCount;
        EXPECT_EQ(nullptr, device.GetMergeCmdPool()->GetMemory());
        device.Shutdown();
        EXPECT_EQ(nullptr, BlockHeap::GetInstance());
    }
}

TEST_F(D3D11DeviceCommandPoolTest, ADeviceWithoutCommandMemoryLeavesThePoolUninitialised) {
    D3D11Device device;
    ASSERT_EQ(0, device.Create(DeviceCreateParams{}));
    EXPECT_EQ(nullptr, device.GetMergeCmdPool()->GetMemory());
    EXPECT_EQ(nullptr, BlockHeap::GetInstance());
}

} // namespace
} // namespace Vantor
