#include "engine/graphics/StateObjectCache.h"

#include "engine/graphics/PipelineState.h"

#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Object.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/States.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vantor::GE {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;

class StateObjectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        GpuHarness::Reset();
        ASSERT_TRUE(Gpu::Succeeded(Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0,
                                                     Gpu::kSdkVersion, m_device.Put(), nullptr, nullptr)));
    }
    void TearDown() override {
        m_rasterizers.Release();
        m_blends.Release();
        m_device.Reset();
        GpuHarness::Reset();
    }

    static Gpu::RasterizerDesc BiasDesc(int32_t bias) {
        Gpu::RasterizerDesc desc;
        desc.depthBias = bias;
        return desc;
    }
    uint64_t RasterizerCreations() const { return GpuHarness::CreationCalls(Gpu::ObjectKind::RasterizerState); }

    Gpu::Ref<Gpu::Device> m_device;
    RasterizerStateCache m_rasterizers;
    BlendStateCache m_blends;
};

TEST(StateObjectCacheHashTest, Fnv1a64) {
    EXPECT_EQ(0xcbf29ce484222325ull, HashFnv1a64("", 0));
    EXPECT_EQ(0xaf63dc4c8601ec8cull, HashFnv1a64("a", 1));
    EXPECT_EQ(0x85944171f73967e8ull, HashFnv1a64("foobar", 6));
}

TEST_F(StateObjectCacheTest, TheSameBlendDescriptionTwiceInOneFrameCreatesOnce) {
    Gpu::BlendDesc desc;
    desc.independentBlendEnable = 1;
    desc.renderTarget[0].blendEnable = 1;
    desc.renderTarget[0].srcBlend = Gpu::Blend::SrcAlpha;
    const uint64_t before = GpuHarness::CreationCalls(Gpu::ObjectKind::BlendState);
    Gpu::BlendState* first = m_blends.Get(m_device.Get(), desc);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, m_blends.Get(m_device.Get(), desc));
    EXPECT_EQ(before + 1, GpuHarness::CreationCalls(Gpu::ObjectKind::BlendState));
    // Equal leading bytes, another target 1: told apart by the object's own description.
    desc.renderTarget[1].renderTargetWriteMask = 1;
    Gpu::BlendState* second = m_blends.Get(m_device.Get(), desc);
    EXPECT_NE(first, second);
    EXPECT_EQ(2u, m_blends.Size());
    EXPECT_EQ(second, m_blends.Get(m_device.Get(), desc));
}

TEST_F(StateObjectCacheTest, AClosedCacheGivesNullUntilOpenedAgain) {
    ASSERT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(1)));
    m_rasterizers.Objects().Close();
    EXPECT_EQ(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(1)));
    EXPECT_EQ(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(2)));
    EXPECT_EQ(1u, m_rasterizers.Size());
    m_rasterizers.Objects().Open();
    EXPECT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(1)));
}

TEST_F(StateObjectCacheTest, AFullCacheEvictsTheNewestEntryNotUsedInThePreviousFrame) {
    StateObjectCache& objects = m_rasterizers.Objects();
    for (int32_t bias = 0; bias < 4096; ++bias) {
        ASSERT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(bias))) << bias;
    }
    objects.Close();
    objects.Open(); // frame 2 uses the two newest entries
    ASSERT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(4095)));
    ASSERT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(4094)));
    objects.Close();
    objects.Open(); // frame 3 asks for a new description
    const uint64_t before = RasterizerCreations();
    ASSERT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(5000))); // the device would refuse a 4,097th
    EXPECT_EQ(before + 1, RasterizerCreations());
    EXPECT_EQ(4096u, m_rasterizers.Size());
    const std::array<uint8_t, 16> newest = RasterizerStateCache::MakeKey(BiasDesc(5000));
    EXPECT_EQ(0, std::memcmp(newest.data(), objects.NewestKey(), 16));
    // Kept: the oldest entry and the two used ones; gone: bias 4093.
    for (int32_t kept : {0, 4095, 4094, 4092}) {
        m_rasterizers.Get(m_device.Get(), BiasDesc(kept));
        EXPECT_EQ(before + 1, RasterizerCreations()) << kept;
    }
    objects.Close();
    objects.Open();
    ASSERT_NE(nullptr, m_rasterizers.Get(m_device.Get(), BiasDesc(4093)));
    EXPECT_EQ(before + 2, RasterizerCreations());
}

TEST_F(StateObjectCacheTest, WhenEveryEntryWasUsedLastFrameEvictionTakesTheNewestNotUsedInThisOne) {
    StateObjectCache cache(8);
    auto insertBuffer = [&](uint64_t key) {
        Gpu::BufferDesc desc;
        desc.byteWidth = 16;
        desc.bindFlags = Gpu::BindFlag::ConstantBuffer;
        Gpu::Buffer* buffer = nullptr;
        ASSERT_EQ(Gpu::Status::Ok, m_device->CreateBuffer(&desc, nullptr, &buffer));
        cache.Insert(&key, sizeof(key), buffer);
    };
    for (uint64_t key = 0; key < StateObjectCache::kMaxEntries; ++key) {
        insertBuffer(key);
    }
    cache.Close();
    cache.Open();
    for (uint64_t key = 0; key < StateObjectCache::kMaxEntries; ++key) {
        ASSERT_NE(nullptr, cache.Find(&key, sizeof(key)));
    }
    cache.Close(); // every entry was used in the previous frame
    cache.Open();
    for (uint64_t key : {4095ull, 4094ull}) {
        ASSERT_NE(nullptr, cache.Find(&key, sizeof(key))); // and the two newest in this one
    }
    insertBuffer(9999);
    EXPECT_EQ(StateObjectCache::kMaxEntries, cache.Size());
    for (uint64_t key : {4095ull, 4094ull, 4092ull, 0ull, 9999ull}) {
        EXPECT_NE(nullptr, cache.Find(&key, sizeof(key))) << key;
    }
    const uint64_t gone = 4093;
    EXPECT_EQ(nullptr, cache.Find(&gone, sizeof(gone)));
    cache.Release();
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
}

} // namespace
} // namespace Vantor::GE
