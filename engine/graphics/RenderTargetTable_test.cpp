#include "engine/graphics/RenderTargetTable.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;

class RenderTargetTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Create());
        owner.SetSize(1280, 720);
    }
    void TearDown() override {
        table.reset();
        owner.FlushReleases();
        device.Destroy();
    }

    size_t Words() const { return recording.Words(); }
    static Gpu::Texture2DDesc DescOf(const RenderTarget* target) {
        Gpu::Texture2DDesc desc;
        target->texture->GetDesc(&desc);
        return desc;
    }

    PublishedTestDevice device;
    RenderManager owner;
    std::unique_ptr<RenderTargetTable> table = std::make_unique<RenderTargetTable>(6, &owner);
    RecordingDrawContext recording;
    Kestra::EmDrawContext& draw = recording.draw;
    std::vector<uint64_t>& packets = recording.packets;
};

TEST_F(RenderTargetTableTest, SizesFollowTheirModeAndStayWithin1To8192) {
    struct Case {
        int32_t mode;
        int32_t width;
        int32_t height;
        uint32_t expectedWidth;
        uint32_t expectedHeight;
    };
    const Case cases[] = {
        {0, 256, 128, 256, 128}, {0, 0, 0, 1, 1},     {0, 10000, 10, 8192, 10}, {-1, 5, 5, 1280, 720},
        {1, 5, 5, 1280, 720},    {2, 0, 0, 640, 360}, {3, 0, 0, 320, 180},      {33, 0, 0, 1280, 720},
        {12, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        uint32_t w = 0;
        uint32_t h = 0;
        table->ComputeSize(c.mode, c.width, c.height, &w, &h);
        EXPECT_EQ(c.expectedWidth, w) << c.mode << " " << c.width;
        EXPECT_EQ(c.expectedHeight, h) << c.mode << " " << c.width;
    }
    EXPECT_EQ(1024u, RenderScale::GetInstance().horizontal);
    EXPECT_EQ(1024u, RenderScale::GetInstance().vertical);
}

TEST_F(RenderTargetTableTest, EachKindGetsItsTextureAndViews) {
    struct Case {
        RenderTargetDescription description;
        uint32_t textureFormat;
        uint32_t bindFlags;
        bool targetView;
        bool depthView;
        bool resourceView;
        bool unorderedView;
    };
    const Case cases[] = {
        {{0, 0, 0, 64, 32}, 87, 40, true, false, true, false},
        {{2, 7, 0, 64, 32}, 44, 72, false, true, true, false},
        {{4, 1, 0, 64, 32, 0, 0, 1}, 39, 168, true, false, true, true}, // the alternate format
        {{4, 1, 0, 64, 32, 0, 0, 0}, 41, 168, true, false, true, true},
        {{0, 4, 0, 64, 32, 0, 0, 1}, 10, 40, true, false, true, false}, // the flag is for kind 4 only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureFormat);
        const uint32_t handle = table->Create(c.description);
        ASSERT_NE(GpuHandle::kNone, handle);
        EXPECT_EQ(HandleTag::kRenderTarget, GpuHandle::TagOf(handle));
        const RenderTarget* target = table->Get(handle);
        ASSERT_NE(nullptr, target);
        const Gpu::Texture2DDesc desc = DescOf(target);
        EXPECT_EQ(c.textureFormat, static_cast<uint32_t>(desc.format));
        EXPECT_EQ(c.bindFlags, desc.bindFlags);
        EXPECT_EQ(1u, desc.mipLevels);
        EXPECT_EQ(c.targetView, target->views[0] != nullptr);
        EXPECT_EQ(c.depthView, target->views[1] != nullptr);
        EXPECT_EQ(c.resourceView, target->shaderResourceView != nullptr);
        EXPECT_EQ(c.unorderedView, target->unorderedAccessView != nullptr);
        EXPECT_EQ(target->texture, target->secondTexture);
        EXPECT_EQ(0u, target->byteSize);
    }
    // The view formats of a depth row: target view 45, resource view 46.
    const RenderTarget* depth = table->Get(table->Create({2, 7, 0, 8, 8}));
    Gpu::DepthStencilViewDesc depthView;
    static_cast<Gpu::DepthStencilView*>(depth->views[1])->GetDesc(&depthView);
    EXPECT_EQ(45u, static_cast<uint32_t>(depthView.format));
    Gpu::ShaderResourceViewDesc resourceView;
    depth->shaderResourceView->GetDesc(&resourceView);
    EXPECT_EQ(46u, static_cast<uint32_t>(resourceView.format));
}

TEST_F(RenderTargetTableTest, MultisampledTargetsClampTheirQualityAndFailuresGoThroughTheQueue) {
    Harness::SetMultisampleQualityLevels(4, 1);
    const uint32_t handle = table->Create({1, 0, 0, 100, 50, 2, 3});
    ASSERT_NE(GpuHandle::kNone, handle);
    const RenderTarget* target = table->Get(handle);
    const Gpu::Texture2DDesc desc = DescOf(target);
    EXPECT_EQ(4u, desc.sampleDesc.count);
    EXPECT_EQ(0u, desc.sampleDesc.quality);
    EXPECT_EQ(87u, static_cast<uint32_t>(desc.format));
    EXPECT_EQ(4u * 100u * 50u * 4u, target->byteSize);
    Gpu::RenderTargetViewDesc view;
    static_cast<Gpu::RenderTargetView*>(target->views[0])->GetDesc(&view);
    EXPECT_EQ(Gpu::RtvDimension::Texture2DMS, view.viewDimension);
    EXPECT_EQ(nullptr, target->shaderResourceView);

    // No quality level at all: nothing is made.
    Harness::SetMultisampleQualityLevels(16, 0);
    const size_t textures = Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D);
    EXPECT_EQ(GpuHandle::kNone, table->Create({3, 9, 0, 8, 8, 4, 0}));
    EXPECT_EQ(textures, Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D));

    struct Failure {
        RenderTargetDescription description;
        Gpu::Status status;
        int32_t result;
    };
    const Failure failures[] = {
        {{7, 0, 0, 8, 8}, Gpu::Status::Ok, -3},
        {{0, 0, 0, 8, 8}, Gpu::Status::InvalidCall, -3},
        {{0, 0, 0, 8, 8}, Gpu::Status::OutOfMemory, -6},
        {{0, 0, 0, 8, 8}, Gpu::Status::Fail, -1},
    };
    const uint32_t queued = owner.GetReleaseQueue(RenderManager::kRenderTargetQueue).GetCount();
    const int32_t used = table->GetUsed();
    for (const Failure& f : failures) {
        if (f.status != Gpu::Status::Ok) {
            Harness::FailNext(Harness::Fault::Texture2D, 1, f.status);
        }
        EXPECT_EQ(GpuHandle::kNone, table->Create(f.description));
        EXPECT_EQ(f.result, table->GetLastResult());
    }
    EXPECT_EQ(used, table->GetUsed());
    EXPECT_EQ(queued + 4, owner.GetReleaseQueue(RenderManager::kRenderTargetQueue).GetCount());
}

TEST_F(RenderTargetTableTest, BindsWriteOnlyForTheirKindsAndIgnoreStaleHandles) {
    const uint32_t colour = table->Create({0, 0, 0, 8, 8});
    const uint32_t depth = table->Create({2, 7, 0, 8, 8});
    const uint32_t multisampled = table->Create({1, 0, 0, 8, 8, 1, 0});
    RenderTarget* colourTarget = table->Get(colour);
    RenderTarget* depthTarget = table->Get(depth);

    table->BindColorTarget(draw, 2, colour);
    ASSERT_EQ(3u, Words());
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetRenderTargetView), PacketOpcodeOf(packets[0]));
    EXPECT_EQ(2u, packets[1]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(colourTarget->views), packets[2]);
    EXPECT_EQ(colourTarget->views, draw.commandContext.GetState().colourTargets[2]);
    table->BindColorTarget(draw, 1, depth); // a depth target is no colour target
    table->BindTexture(draw, 0, multisampled);
    EXPECT_EQ(3u, Words());
    table->BindColorTarget(draw, 2, 0);
    EXPECT_EQ(nullptr, draw.commandContext.GetState().colourTargets[2]);
    EXPECT_EQ(0u, packets[5]);

    table->BindDepthTarget(draw, depth);
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetDepthTargetView), PacketOpcodeOf(packets[6]));
    EXPECT_EQ(reinterpret_cast<uint64_t>(depthTarget->views), packets[7]);
    table->BindTexture(draw, 3, depth);
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetShaderResourceNative), PacketOpcodeOf(packets[8]));
    EXPECT_EQ(PacketStage::kPixel, packets[9]);
    EXPECT_EQ(3u, packets[10]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(depthTarget->shaderResourceView), packets[11]);
    const size_t words = Words();

    // Released: the handle is stale at once, the target lives until the flush.
    const size_t textures = Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D);
    table->Release(colour);
    EXPECT_EQ(nullptr, table->Get(colour));
    table->BindColorTarget(draw, 0, colour);
    table->BindTexture(draw, 0, colour);
    table->Release(colour);
    EXPECT_EQ(words, Words());
    EXPECT_EQ(textures, Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
    EXPECT_EQ(1u, owner.FlushReleases());
    EXPECT_EQ(textures - 1, Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
    // The reused slot answers only its new handle.
    const uint32_t reused = table->Create({0, 0, 0, 8, 8});
    EXPECT_NE(colour, reused);
    EXPECT_EQ(nullptr, table->Get(colour));
}

TEST_F(RenderTargetTableTest, AResizeTouchesOnlyScreenRelativeTargets) {
    RenderTargetTable& targets = *table;
    const uint32_t fixedHandle = targets.Create({0, 0, 0, 64, 64});
    const uint32_t half = targets.Create({4, 1, 2, 0, 0, 0, 0, 1});
    RenderTarget* fixedTarget = targets.Get(fixedHandle);
    RenderTarget* halfTarget = targets.Get(half);
    Gpu::Texture2D* fixedTexture = fixedTarget->texture;
    EXPECT_EQ(640u, halfTarget->width);

    targets.ReleaseScreenTargets();
    EXPECT_EQ(nullptr, halfTarget->texture);
    EXPECT_EQ(nullptr, halfTarget->views[0]);
    EXPECT_EQ(fixedTexture, fixedTarget->texture);

    owner.SetSize(1920, 1080);
    targets.RecreateScreenTargets();
    EXPECT_EQ(fixedTexture, fixedTarget->texture);
    EXPECT_EQ(64u, fixedTarget->width);
    ASSERT_NE(nullptr, halfTarget->texture);
    EXPECT_EQ(960u, halfTarget->width);
    EXPECT_EQ(540u, halfTarget->height);
    EXPECT_EQ(39u, static_cast<uint32_t>(DescOf(halfTarget).format)); // keeps its alternate format
    EXPECT_NE(nullptr, halfTarget->unorderedAccessView);
}

TEST_F(RenderTargetTableTest, AFullTableRefusesWithoutTouchingAnEntry) {
    RenderTargetTable small(1, &owner);
    ASSERT_NE(GpuHandle::kNone, small.Create({0, 0, 0, 8, 8}));
    ASSERT_NE(GpuHandle::kNone, small.Create({0, 0, 0, 8, 8}));
    const size_t textures = Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D);
    EXPECT_EQ(GpuHandle::kNone, small.Create({0, 0, 0, 8, 8}));
    EXPECT_EQ(textures, Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
    EXPECT_EQ(2, small.GetLiveCount());
}

} // namespace
} // namespace Vantor
