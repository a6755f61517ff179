#include "engine/graphics/FrameConstantBuffers.h"

#include "engine/core/LogTestSupport.h"
#include "engine/graphics/D3D11Device.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"

#include <gtest/gtest.h>

#include <array>

#include <cstdint>
#include <cstring>
#include <memory>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;

// The engine layer's layout: VS 40, 13, 20, 26, 72, 72, 6, 0 and PS 15, 1, 46, 32, 36, 0, 0, 0.
void FillEngineLayerLayout(ConstantBufferLayout* vertex, ConstantBufferLayout* pixel) {
    const uint16_t vs[8] = {40, 13, 20, 26, 72, 72, 6, 0};
    const uint16_t ps[8] = {15, 1, 46, 32, 36, 0, 0, 0};
    for (int32_t i = 0; i < 8; ++i) {
        vertex[i] = ConstantBufferLayout{vs[i], static_cast<uint16_t>(vs[i] != 0 ? 4096 : 0)};
        pixel[i] = ConstantBufferLayout{ps[i], static_cast<uint16_t>(ps[i] != 0 ? 4096 : 0)};
    }
}

class FrameConstantBuffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        GpuHarness::Reset();
        ASSERT_TRUE(Gpu::Succeeded(Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0,
                                                     Gpu::kSdkVersion, m_device.Put(), nullptr, nullptr)));
        m_startCount = GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer);
    }
    void TearDown() override { GpuHarness::Reset(); }

    Gpu::Ref<Gpu::Device> m_device;
    size_t m_startCount = 0;
};

TEST_F(FrameConstantBuffersTest, CreatesTwoRecordsFromTheTableAndLeavesZeroSizesNull) {
    ConstantBufferLayout sizes[16];
    FillEngineLayerLayout(sizes, sizes + 8);
    FrameConstantBuffers buffers;
    EXPECT_EQ(28, buffers.Create(m_device.Get(), sizes));
    EXPECT_EQ(28, buffers.CountBuffers());
    EXPECT_EQ(m_startCount + 28, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
    EXPECT_EQ(0, buffers.GetCurrentIndex());

    for (int32_t r = 0; r < 2; ++r) {
        const FrameConstantBuffers::FrameRecord& record = buffers.GetRecord(r);
        for (int32_t i = 0; i < FrameConstantBuffers::kBufferCount; ++i) {
            const uint32_t registers = i < 16 ? sizes[i].size : 4u;
            EXPECT_EQ(record.buffers[i], record.shadows[i]);
            if (registers == 0) {
                EXPECT_EQ(nullptr, record.buffers[i]) << r << "/" << i;
                continue;
            }
            ASSERT_NE(nullptr, record.buffers[i]) << r << "/" << i;
            Gpu::BufferDesc desc;
            record.buffers[i]->GetDesc(&desc);
            EXPECT_EQ(registers * 16u, desc.byteWidth) << i;
            EXPECT_EQ(Gpu::Usage::Dynamic, desc.usage);
            EXPECT_EQ(Gpu::BindFlag::ConstantBuffer, desc.bindFlags);
            EXPECT_EQ(Gpu::CpuAccess::Write, desc.cpuAccessFlags);
        }
    }
    EXPECT_NE(buffers.GetRecord(0).buffers[0], buffers.GetRecord(1).buffers[0]);

    buffers.Release();
    EXPECT_EQ(0, buffers.CountBuffers());
    EXPECT_EQ(nullptr, buffers.GetRecord(1).shadows[16]);
    EXPECT_EQ(m_startCount, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
}

TEST_F(FrameConstantBuffersTest, AFailedCreationIsLoggedAndLeavesThatBufferNull) {
    ConstantBufferLayout sizes[16] = {};
    sizes[3].size = 8;
    GpuHarness::FailNext(GpuHarness::Fault::Buffer, 1, Gpu::Status::OutOfMemory);
    FrameConstantBuffers buffers;
    EXPECT_EQ(5, buffers.Create(m_device.Get(), sizes)); // 2 x (1 + 2) - the failed one
    EXPECT_EQ(nullptr, buffers.GetRecord(0).buffers[3]);
    EXPECT_NE(nullptr, buffers.GetRecord(1).buffers[3]);
    EXPECT_TRUE(Testing::LogHas("Graphics", "frame constant buffer 3 (128 bytes) could not be created"));
}

TEST_F(FrameConstantBuffersTest, RetiredObjectsAreReleasedWhenTheirRecordIsCurrentAgain) {
    ConstantBufferLayout sizes[16] = {};
    FrameConstantBuffers buffers;
    buffers.Create(m_device.Get(), sizes);
    const size_t before = GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer);

    Gpu::BufferDesc desc;
    desc.byteWidth = 16;
    desc.bindFlags = Gpu::BindFlag::ConstantBuffer;
    Gpu::Buffer* retired = nullptr;
    ASSERT_TRUE(Gpu::Succeeded(m_device->CreateBuffer(&desc, nullptr, &retired)));
    buffers.Retire(retired); // record 0
    buffers.Retire(nullptr);
    EXPECT_EQ(1u, buffers.GetRecord(0).retired.size());

    buffers.Switch();
    buffers.ReleaseRetired(); // record 1: nothing of record 0 goes
    EXPECT_EQ(before + 1, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
    buffers.Switch();
    buffers.ReleaseRetired();
    EXPECT_EQ(before, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
    EXPECT_TRUE(buffers.GetRecord(0).retired.empty());
}

TEST(FrameCachePairsTest, ResetFrontEmptiesAndMarksOnlyActivePairsAndSwapExchanges) {
    FrameCachePairs pairs;
    for (int32_t i = 0; i < FrameCachePairs::kPairCount; ++i) {
        pairs.Get(i).active = i != 2 ? 1 : 0;
        pairs.Get(i).front = {{1, 10}, {2, 20}};
        pairs.Get(i).back = {{3, 30}};
    }
    pairs.ResetFront();
    for (int32_t i = 0; i < FrameCachePairs::kPairCount; ++i) {
        const FrameCachePair& pair = pairs.Get(i);
        EXPECT_EQ(i != 2 ? 0u : 2u, pair.front.size()) << i;
        EXPECT_EQ(i != 2 ? 1 : 0, pair.resetMark) << i;
    }
    pairs.Get(0).front[7] = 70;
    pairs.Swap();
    EXPECT_EQ(1u, pairs.Get(0).back.count(7));
    EXPECT_EQ(1u, pairs.Get(0).front.count(3));
    EXPECT_EQ(0, pairs.Get(0).resetMark);
    EXPECT_EQ(2u, pairs.Get(2).front.size()); // inactive: untouched
    EXPECT_EQ(1u, pairs.Get(2).back.count(3));
}

TEST(ResetStateShadowTest, FillsTheStatePartTheTableAndTheRest) {
    // A record of the layout the device keeps for one stage, with a table and a rest beside it.
    struct Shadow {
        uint32_t fill;
        float bias[3];
        void* views[4];
    } record;
    std::array<uint8_t, 192> table;
    std::array<uint8_t, 256> rest;
    std::memset(&record, 0x11, sizeof(record));
    table.fill(0x11);
    rest.fill(0x11);
    ResetStateShadow(StateShadowBytes(record), table, rest);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(record); ++i) {
        ASSERT_EQ(0xAB, bytes[i]) << i;
    }
    for (uint8_t byte : table) {
        ASSERT_EQ(0xFF, byte);
    }
    for (uint8_t byte : rest) {
        ASSERT_EQ(0, byte);
    }
    // The state part alone: nothing beside it is touched.
    std::array<uint8_t, 8> around;
    around.fill(0x22);
    ResetStateShadow(std::span<uint8_t>(around).subspan(2, 4));
    EXPECT_EQ((std::array<uint8_t, 8>{0x22, 0x22, 0xAB, 0xAB, 0xAB, 0xAB, 0x22, 0x22}), around);
}

TEST(FormatBitsPerPixelTest, GivesTheBitsOfEveryRange) {
    struct Case {
        uint32_t format;
        uint32_t bits;
    };
    const Case cases[] = {{0, 0},   {1, 128}, {4, 128}, {5, 96},  {8, 96},  {9, 64},  {22, 64},
                          {23, 32}, {28, 32}, {47, 32}, {48, 16}, {59, 16}, {60, 8},  {65, 8},
                          {66, 1},  {67, 32}, {69, 32}, {70, 4},  {72, 4},  {73, 8},  {78, 8},
                          {79, 4},  {81, 4},  {82, 8},  {84, 8},  {85, 16}, {86, 16}, {87, 32},
                          {93, 32}, {94, 8},  {99, 8},  {100, 0}, {102, 0}, {115, 0}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.bits, FormatBitsPerPixel(c.format)) << c.format;
    }
}

class DeviceFrameBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { GpuHarness::Reset(); }
    void TearDown() override { GpuHarness::Reset(); }
};

TEST_F(DeviceFrameBuffersTest, TheDeviceHoldsTheEngineLayoutsBuffersFromStartToShutdownAndAcrossAReset) {
    const size_t start = GpuHarness::LiveObjectCount();
    {
        D3D11Device device;
        DeviceCreateParams params;
        FillEngineLayerLayout(params.vertexConstantBuffers, params.pixelConstantBuffers);
        ASSERT_EQ(0, device.Create(params));
        DisplaySettings settings;
        settings.fullScreenMode = 0;
        settings.displays[0] = DisplayMode{1280, 720, 0.0f};
        device.SetPresentSettings(settings);
        device.SetWindow(0, reinterpret_cast<void*>(0x10000));
        ASSERT_EQ(0, device.Initialize());
        EXPECT_EQ(28, device.GetFrameConstantBuffers().CountBuffers());
        EXPECT_EQ(28u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));

        device.ExecuteFrame();
        EXPECT_EQ(1, device.GetFrameConstantBuffers().GetCurrentIndex());

        settings.displays[0] = DisplayMode{1024, 768, 0.0f};
        ASSERT_EQ(1, device.SetPresentSettings(settings));
        device.Lock();
        EXPECT_EQ(0, device.Reset());
        device.Unlock();
        EXPECT_EQ(28, device.GetFrameConstantBuffers().CountBuffers());
        EXPECT_EQ(28u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
        EXPECT_EQ(0, device.GetFrameConstantBuffers().GetCurrentIndex());

        device.Shutdown();
        EXPECT_EQ(0, device.GetFrameConstantBuffers().CountBuffers());
    }
    EXPECT_EQ(start, GpuHarness::LiveObjectCount());
}

} // namespace
} // namespace Vantor
