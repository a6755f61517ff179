#include "engine/graphics/SamplerStatePool.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;

class SamplerStatePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Create());
        ASSERT_TRUE(manager.CreateSamplerCache());
    }
    void TearDown() override {
        owner.FlushReleases();
        manager.Shutdown();
        device.Destroy();
    }

    size_t WordsWritten() const { return recording.Words(); }

    GpuObjectManager manager;
    PublishedTestDevice device;
    RenderManager owner;
    RecordingDrawContext recording;
    Kestra::EmDrawContext& draw = recording.draw;
    std::vector<uint64_t>& packets = recording.packets;
};

TEST_F(SamplerStatePoolTest, EqualDescriptionsShareOneStateAndBindWritesPixelSamplers) {
    SamplerStatePool pool(3, &owner);
    EXPECT_EQ(&pool, SamplerStatePool::GetInstance());
    SamplerDescription description;
    description.magFilter = 2;
    const uint32_t first = pool.Create(description);
    const uint32_t second = pool.Create(description);
    ASSERT_NE(first, GpuHandle::kNone);
    ASSERT_NE(second, GpuHandle::kNone);
    EXPECT_NE(first, second);
    EXPECT_EQ(GpuHandle::TagOf(first), HandleTag::kSamplerState);
    GpuObject* state = pool.Resolve(first);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state, pool.Resolve(second));
    EXPECT_EQ(2, state->GetRefCount());
    EXPECT_EQ(1u, Harness::LiveObjectCount(Gpu::ObjectKind::SamplerState));

    // Slot 15 is the last bindable one; the packet holds the one reference it took.
    pool.Bind(draw, 15, first);
    ASSERT_EQ(RenderPackets::Length::kSetSampler, WordsWritten());
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetSampler), PacketOpcodeOf(packets[0]));
    EXPECT_EQ(PacketStage::kPixel, packets[1]);
    EXPECT_EQ(15u, packets[2]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(state), packets[3]);
    EXPECT_EQ(3, state->GetRefCount());

    // Slot 16, a stale handle and no handle write nothing and take nothing.
    pool.Bind(draw, 16, first);
    pool.Release(second);
    pool.Bind(draw, 0, second);
    pool.Bind(draw, 0, GpuHandle::kNone);
    EXPECT_EQ(RenderPackets::Length::kSetSampler, WordsWritten());
    state->Release(); // the packet's reference
}

TEST_F(SamplerStatePoolTest, ReleasedStatesWaitInQueueOneUntilTheFlush) {
    SamplerStatePool pool(3, &owner);
    const uint32_t handle = pool.Create(SamplerDescription());
    GpuObject* state = pool.Resolve(handle);
    ASSERT_NE(state, nullptr);
    state->AddRef(); // the test's own, to watch the count
    pool.Release(handle);
    EXPECT_EQ(nullptr, pool.Resolve(handle));
    EXPECT_EQ(0, pool.GetUsed());
    EXPECT_EQ(1u, owner.GetReleaseQueue(RenderManager::kSamplerQueue).GetCount());
    EXPECT_EQ(2, state->GetRefCount());
    pool.Release(handle); // a second release of the same handle is ignored
    EXPECT_EQ(1u, owner.GetReleaseQueue(RenderManager::kSamplerQueue).GetCount());
    owner.FlushReleases();
    EXPECT_EQ(1, state->GetRefCount());
    state->Release();
}

TEST_F(SamplerStatePoolTest, AFullPoolOrAFailedCreationLeavesNoEntry) {
    SamplerStatePool pool(1, &owner);
    SamplerDescription description;
    const uint32_t a = pool.Create(description);
    description.addressU = 3;
    const uint32_t b = pool.Create(description);
    ASSERT_NE(a, GpuHandle::kNone);
    ASSERT_NE(b, GpuHandle::kNone);
    description.addressU = 2;
    EXPECT_EQ(GpuHandle::kNone, pool.Create(description));
    EXPECT_EQ(2, pool.GetUsed());
    EXPECT_EQ(2u, Harness::LiveObjectCount(Gpu::ObjectKind::SamplerState));
    pool.Release(a);
    pool.Release(b);
    owner.FlushReleases();

    // Without a native device the state cannot be made: the slot is freed again.
    PublishNativeDevice({});
    EXPECT_EQ(GpuHandle::kNone, pool.Create(description));
    EXPECT_EQ(0, pool.GetUsed());
}

} // namespace
} // namespace Vantor
