#include "engine/graphics/Texture.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/RenderManager.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "tools/DdsImageWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;

// A 32-bit DDS file image of the given size, cut to bytes when that is given.
std::vector<uint8_t> MakeDdsImage(uint32_t width, uint32_t height, uint32_t bytes = 0) {
    std::vector<uint8_t> image = ::Velk::Tools::BuildDdsImage(width, height, 0x11223344);
    if (bytes != 0) {
        image.resize(bytes);
    }
    return image;
}

TextureDescription Describe(const std::vector<uint8_t>& image) {
    TextureDescription description;
    description.data = image.data();
    description.size = static_cast<uint32_t>(image.size());
    return description;
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        GpuHarness::Reset();
        ASSERT_EQ(Gpu::Status::Ok, Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0,
                                                     Gpu::kSdkVersion, m_device.Put(), nullptr, m_context.Put()));
        PublishNativeDevice({m_device.Get(), m_context.Get(), 1280, 720});
        RenderManagerParams params;
        params.textureTableSize = 2; // four records
        params.samplerPoolSize = 2;
        RenderManager::GetInstance().Initialize(params);
    }
    void TearDown() override {
        RenderManager::GetInstance().Shutdown();
        m_manager.Shutdown();
        PublishNativeDevice({});
        m_context.Reset();
        m_device.Reset();
        EXPECT_EQ(0u, GpuHarness::LiveObjectCount()) << "native objects leaked";
    }

    TexturePoolTable& Pool() { return *RenderManager::GetInstance().GetTextureTable(); }
    uint32_t QueuedObjects() {
        return RenderManager::GetInstance().GetReleaseQueue(RenderManager::kObjectQueue).GetCount();
    }

    GpuObjectManager m_manager;
    Gpu::Ref<Gpu::Device> m_device;
    Gpu::Ref<Gpu::DeviceContext> m_context;
};

TEST_F(TextureTest, CreateHandsOutAnInitialisedRecordWithItsPlatformTexture) {
    const std::vector<uint8_t> image = MakeDdsImage(64, 32);
    Texture* texture = Texture::Create(Describe(image));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(HandleTag::kTexture, GpuHandle::TagOf(texture->handle));
    EXPECT_EQ(texture, Texture::Resolve(texture->handle));
    EXPECT_EQ(texture, texture->self);
    EXPECT_EQ(0, texture->refCount);
    ASSERT_NE(nullptr, texture->platformTexture);
    EXPECT_EQ(64u, texture->width);
    EXPECT_EQ(32u, texture->height);
    EXPECT_EQ(1u, texture->mipLevels);
    EXPECT_EQ(1, Pool().GetUsed());
    EXPECT_EQ(1u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
}

TEST_F(TextureTest, AFailedPlatformCreationFreesItsHandleAndQueuesNothing) {
    const std::vector<uint8_t> notDds = [] {
        std::vector<uint8_t> image = MakeDdsImage(8, 8);
        image[0] = 'X';
        return image;
    }();
    const std::vector<uint8_t> shortHeader = MakeDdsImage(8, 8, 100);
    const std::vector<uint8_t> zeroSize = MakeDdsImage(0, 8);
    const std::vector<uint8_t> good = MakeDdsImage(8, 8);
    struct Case {
        const char* name;
        TextureDescription description;
        bool nativeFault;
    };
    const Case cases[] = {
        {"not a DDS image", Describe(notDds), false},    {"header cut short", Describe(shortHeader), false},
        {"zero width", Describe(zeroSize), false},       {"no data", TextureDescription{}, false},
        {"native creation fails", Describe(good), true},
    };
    for (const Case& c : cases) {
        if (c.nativeFault) {
            GpuHarness::FailNext(GpuHarness::Fault::Texture2D, 1, Gpu::Status::OutOfMemory);
        }
        const uint32_t queued = QueuedObjects();
        EXPECT_EQ(nullptr, Texture::Create(c.description)) << c.name;
        EXPECT_EQ(0, Pool().GetUsed()) << c.name;
        EXPECT_EQ(queued, QueuedObjects()) << c.name;
    }
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
    // The freed handles are handed out again.
    EXPECT_NE(nullptr, Texture::Create(Describe(good)));
}

TEST_F(TextureTest, AFullPoolGivesNull) {
    const std::vector<uint8_t> image = MakeDdsImage(4, 4);
    for (uint32_t i = 0; i < Pool().GetCapacity(); ++i) {
        ASSERT_NE(nullptr, Texture::Create(Describe(image))) << i;
    }
    EXPECT_EQ(nullptr, Texture::Create(Describe(image)));
    EXPECT_EQ(4, Pool().GetUsed());
}

TEST_F(TextureTest, TheLastReleaseQueuesThePlatformTextureAndFreesTheHandle) {
    const std::vector<uint8_t> image = MakeDdsImage(16, 16);
    Texture* texture = Texture::Create(Describe(image));
    ASSERT_NE(nullptr, texture);
    const uint32_t handle = texture->handle;
    texture->refCount = 2;
    Texture::Release(texture);
    EXPECT_EQ(1, texture->refCount);
    EXPECT_NE(nullptr, texture->platformTexture);
    EXPECT_EQ(0u, QueuedObjects());

    Texture::Release(texture);
    EXPECT_EQ(nullptr, texture->platformTexture);
    EXPECT_EQ(1u, QueuedObjects());
    EXPECT_EQ(nullptr, Texture::Resolve(handle));
    EXPECT_EQ(0, Pool().GetUsed());

    RenderManager::GetInstance().FlushReleases();
    m_manager.Shutdown();
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Texture2D));
}

TEST_F(TextureTest, DestroyDropsThePlatformTextureAndFreesTheHandle) {
    const std::vector<uint8_t> image = MakeDdsImage(16, 16);
    Texture* texture = Texture::Create(Describe(image));
    ASSERT_NE(nullptr, texture);
    TextureRecord::Destroy(texture);
    EXPECT_EQ(nullptr, texture->platformTexture);
    EXPECT_EQ(0, Pool().GetUsed());
    EXPECT_EQ(0u, QueuedObjects());
    TextureRecord::Destroy(nullptr);
    Texture::Release(nullptr);
}

// A loader that claims "TST1" images and makes a 2 x 2 texture.
class TextureTestDecoder final : public TextureDecoder {
public:
    int32_t DecodeTexture(NativeTextureHolder* out, const TextureFileData&) override {
        NativeTextureDesc desc;
        desc.width = 2;
        desc.height = 2;
        desc.format = Gpu::Format::R8G8B8A8_Unorm;
        std::unique_ptr<NativeTextureHolder> made;
        const int32_t result = CreateNativeTexture(desc, nullptr, &made);
        if (result == 0) {
            out->texture = std::move(made->texture);
            out->shaderResourceView = std::move(made->shaderResourceView);
        }
        return result;
    }
};

class TextureTestLoader final : public ImageLoader {
public:
    bool Claims(const TextureFileData& file) const override {
        return file.size >= 4 && std::memcmp(file.data, "TST1", 4) == 0;
    }
    TextureDecoder* CreateDecoder() override { return new TextureTestDecoder(); }
};

TEST_F(TextureTest, AClaimingImageLoaderMakesThePlatformTexture) {
    ImageLoaderList loaders;
    TextureTestLoader loader;
    loaders.Append(&loader);
    const std::vector<uint8_t> image = {'T', 'S', 'T', '1', 0, 0, 0, 0};
    Texture* texture = Texture::Create(Describe(image));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(2u, texture->width);
    EXPECT_EQ(1u, texture->formatCode);
    // A DDS image is still taken without a loader for it.
    const std::vector<uint8_t> dds = MakeDdsImage(8, 4);
    Texture* second = Texture::Create(Describe(dds));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(8u, second->width);
}

} // namespace
} // namespace Vantor
