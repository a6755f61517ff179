#include "engine/graphics/TexturePack.h"

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/ShaderPackTestSupport.h"
#include "engine/graphics/Texture.h"
#include "tools/DdsImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;

// A 32-bit DDS image of the given size.
std::string PackDdsImage(uint32_t width, uint32_t height) {
    const std::vector<uint8_t> image = ::Velk::Tools::BuildDdsImage(width, height, 0x10203040);
    return std::string(image.begin(), image.end());
}

class TexturePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Create());
        RenderManagerParams params;
        params.textureTableSize = 3;
        params.samplerPoolSize = 2;
        RenderManager::GetInstance().Initialize(params);
    }
    void TearDown() override {
        RenderManager::GetInstance().Shutdown();
        manager.Shutdown();
        device.Destroy();
    }

    static int32_t LivePoolRecords() { return RenderManager::GetInstance().GetTextureTable()->GetUsed(); }

    PublishedTestDevice device;
    GpuObjectManager manager;
};

TEST_F(TexturePackTest, LoadKeepsIndicesAlignedAndReplacesTheTexturesOfAnotherImage) {
    // Entry 1 is empty, entry 2 is no image at all.
    const std::vector<uint8_t> image =
        ShaderPackTest::Emb({{"", PackDdsImage(8, 4)}, {"", ""}, {"", "not an image"}, {"", PackDdsImage(2, 2)}});
    TexturePack* pack = TexturePack::Create();
    ASSERT_NE(nullptr, pack);
    EXPECT_EQ(1u, pack->GetCapacity());
    EXPECT_EQ(-1, pack->Load(image.data(), image.size()));
    // The failed entry and the empty one keep their places as empty slots.
    ASSERT_EQ(4u, pack->GetCount());
    ASSERT_NE(nullptr, pack->Get(0));
    EXPECT_EQ(8u, pack->Get(0)->width);
    EXPECT_EQ(nullptr, pack->Get(1));
    EXPECT_EQ(nullptr, pack->Get(2));
    ASSERT_NE(nullptr, pack->Get(3));
    EXPECT_EQ(2u, pack->Get(3)->width);
    EXPECT_EQ(1, pack->Get(0)->refCount);
    EXPECT_EQ(2, LivePoolRecords());

    // Another image releases the first one's textures.
    const std::vector<uint8_t> other = ShaderPackTest::Emb({{"", PackDdsImage(16, 16)}});
    EXPECT_EQ(0, pack->Load(other.data(), other.size()));
    EXPECT_EQ(1u, pack->GetCount());
    EXPECT_EQ(16u, pack->Get(0)->width);
    EXPECT_EQ(1, LivePoolRecords());
    EXPECT_EQ(other.data(), pack->GetBoundImage());

    // Append keeps what is there.
    EXPECT_EQ(0, pack->Append(other.data(), other.size()));
    EXPECT_EQ(2u, pack->GetCount());
    EXPECT_EQ(0, pack->Load(nullptr, 0));
    EXPECT_EQ(0u, pack->GetCount());
    TexturePack::Destroy(pack);
    TexturePack::Destroy(nullptr);
    RenderManager::GetInstance().FlushReleases();
    EXPECT_EQ(0, LivePoolRecords());
}

TEST_F(TexturePackTest, ImagesThatLieAboutTheirSizeAreRefused) {
    TexturePack pack;
    std::vector<uint8_t> image = ShaderPackTest::Emb({{"", PackDdsImage(8, 8)}, {"", PackDdsImage(4, 4)}});
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        uint32_t count; // slots made anyway: the bad entry's stays empty
    };
    const Case cases[] = {
        {"count", 12, 100000, 0},
        {"table", 24, 0xFFFFFF00, 0},
        {"entry size", 32 + 8 + 4, 100000, 2},
        {"entry offset", 32 + 8, 0x7FFFFFF0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pack.Load(nullptr, 0); // a new vector may reuse the last one's address: unbind first
        std::vector<uint8_t> bad = image;
        ShaderPackTest::PutU32(&bad, c.at, c.value);
        EXPECT_EQ(-1, pack.Load(bad.data(), bad.size()));
        EXPECT_EQ(c.count, pack.GetCount());
        if (c.count == 2) {
            EXPECT_EQ(nullptr, pack.Get(1));
            EXPECT_NE(nullptr, pack.Get(0));
        }
    }
    const std::vector<uint8_t> wrong(64, 'x');
    EXPECT_EQ(-1, pack.Load(wrong.data(), wrong.size()));
    EXPECT_EQ(0u, pack.GetCount());
    EXPECT_EQ(-1, pack.Load(image.data(), 20)); // too short for the header
}

TEST_F(TexturePackTest, RecreateReplacesThePlatformTextureOfARecord) {
    const std::vector<uint8_t> image = ShaderPackTest::Emb({{"", PackDdsImage(8, 4)}});
    TexturePack* pack = TexturePack::Create();
    ASSERT_EQ(0, pack->Load(image.data(), image.size()));
    Texture* texture = pack->Get(0);
    ASSERT_NE(nullptr, texture);
    const GpuTexture* before = texture->platformTexture;
    const std::string bigger = PackDdsImage(32, 16);
    TextureDescription description{};
    description.data = bigger.data();
    description.size = static_cast<uint32_t>(bigger.size());
    EXPECT_EQ(0, Texture::Recreate(texture, description));
    EXPECT_EQ(32u, texture->width);
    EXPECT_NE(nullptr, texture->platformTexture);
    EXPECT_NE(before, texture->platformTexture);
    EXPECT_EQ(1, LivePoolRecords()); // the same record

    const std::string broken = "not an image";
    description.data = broken.data();
    description.size = static_cast<uint32_t>(broken.size());
    EXPECT_NE(0, Texture::Recreate(texture, description));
    EXPECT_EQ(nullptr, texture->platformTexture);
    EXPECT_EQ(-1, Texture::Recreate(nullptr, description));
    TexturePack::Destroy(pack);
}

TEST_F(TexturePackTest, BindWritesThePixelResourceAndAddTakesAReference) {
    const std::vector<uint8_t> image = ShaderPackTest::Emb({{"", PackDdsImage(8, 8)}, {"", ""}});
    TexturePack pack;
    ASSERT_EQ(0, pack.Load(image.data(), image.size()));
    RecordingDrawContext recording;
    GpuTexture* platform = pack.Get(0)->platformTexture;
    const int32_t before = platform->GetRefCount();
    pack.Bind(recording.draw, 5, 0);
    ASSERT_EQ(4u, recording.Words());
    EXPECT_EQ(0x380004u, recording.packets[0]);
    EXPECT_EQ(4u, recording.packets[1]);
    EXPECT_EQ(5u, recording.packets[2]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(platform), recording.packets[3]);
    EXPECT_EQ(before + 1, platform->GetRefCount());
    pack.Bind(recording.draw, 0, 1); // empty slot
    pack.Bind(recording.draw, 0, 7); // outside the pack
    EXPECT_EQ(4u, recording.Words());
    platform->Release(); // the packet's

    TexturePack second;
    EXPECT_EQ(0u, second.Add(pack.Get(0)));
    EXPECT_EQ(2, pack.Get(0)->refCount);
    EXPECT_EQ(1u, second.Add(nullptr));
    EXPECT_TRUE(second.Reserve(1));
    EXPECT_EQ(1u, second.GetCount());
}

} // namespace
} // namespace Vantor
