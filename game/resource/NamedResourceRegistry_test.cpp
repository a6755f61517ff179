#include "game/resource/NamedResourceRegistry.h"

#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/ShaderPackTestSupport.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"

#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/TextureCache.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "engine/core/LogTestSupport.h"
#include "engine/graphics/LayoutFile.h"
#include "tools/DdsImageWriter.h"
#include "tools/LayoutFileWriter.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using TestSupport::ArchiveTest;
using TestSupport::Bytes;
using ::Velk::Tools::BuildEmbContainer;
using ::Velk::Tools::EmbEntry;

constexpr int32_t kMox7Archive = 8;

// A checked layout of one scene with that name.
std::vector<uint8_t> LayoutNamed(const std::string& name) {
    return ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout({name}, 10));
}

std::string SceneName(const uint8_t* layout) {
    return layout != nullptr ? LayoutFile::GetScene(layout, 0)->name : "(none)";
}

// A 32-bit DDS image whose width tells it apart.
std::string RegistryDdsImage(uint32_t width) {
    const std::vector<uint8_t> image = ::Velk::Tools::BuildDdsImage(width, 4, 0x01020304);
    return std::string(image.begin(), image.end());
}

// A texture container of one layout: an EMB whose entries are images of the given widths.
std::vector<uint8_t> Images(const std::vector<uint32_t>& widths) {
    std::vector<EmbEntry> entries;
    for (const uint32_t width : widths) {
        entries.push_back({"", Bytes(RegistryDdsImage(width))});
    }
    return BuildEmbContainer(entries, false);
}

class NamedResourceRegistryTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        WriteArchive(
            kMox7Archive,
            {
                // 5 layouts (layout 1 absent, layout 2 not a layout), 4 texture containers: the package has 4
                // layouts.
                {"pack/five.emb",
                 BuildEmbContainer({{"", LayoutNamed("L0")},
                                    {"", {}},
                                    {"", Bytes("L2")},
                                    {"", LayoutNamed("L3")},
                                    {"", LayoutNamed("L4")}},
                                   false),
                 false, ""},
                {"pack/five_tex.emb",
                 BuildEmbContainer(
                     {{"", Images({1, 2})}, {"", Images({3})}, {"", Images({})}, {"", Images({4})}}, false),
                 false, ""},
                {"pack/notex.emb", BuildEmbContainer({{"", LayoutNamed("L0")}}, false), false, ""},
                {"pack/single.ems", LayoutNamed("one layout"), false, ""},
                {"card/mask.dds", Bytes(RegistryDdsImage(8)), false, ""},
            });
        Harness::SetManualServer(true);
        ASSERT_EQ(StartManager(), 1);
        ASSERT_TRUE(m_gpu.Create());
        RenderManagerParams params;
        params.textureTableSize = 6;
        Vantor::RenderManager::GetInstance().Initialize(params);
    }
    void TearDown() override {
        Vantor::RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
        m_gpu.Destroy();
        ArchiveTest::TearDown();
    }

    PublishedTestDevice m_gpu;
    GpuObjectManager m_objects;

    // Steps the file server and the registry until nothing is pending (bounded).
    void Pump(NamedResourceRegistry& registry) {
        for (int step = 0; step < 50 && registry.PendingCount() != 0; ++step) {
            Platform::Archive::ExecuteServer();
            registry.UpdatePending();
        }
    }
};

TEST_F(NamedResourceRegistryTest, AsyncLoadIsPendingUntilBuiltAndCountsReferences) {
    NamedResourceRegistry registry;
    EXPECT_EQ(NamedResourceRegistry::GetInstance(), &registry);
    const int32_t id = registry.Acquire("mox7/pack/five", 1, 0);
    EXPECT_EQ(id, NamedResourceRegistry::kFirstId);
    EXPECT_EQ(registry.PendingCount(), 1u);
    EXPECT_FALSE(registry.IsReady(id));
    EXPECT_EQ(registry.Acquire("mox7/pack/five", 1, 0), id); // shared: no second load
    EXPECT_EQ(registry.PendingCount(), 1u);

    Pump(registry);
    ASSERT_EQ(registry.PendingCount(), 0u);
    ASSERT_TRUE(registry.IsReady(id));
    auto package = registry.GetPackage(id);
    ASSERT_NE(package, nullptr);
    ASSERT_EQ(package->LayoutCount(), 4u);
    EXPECT_EQ(SceneName(package->GetLayout(0).data), "L0");
    EXPECT_EQ(SceneName(package->GetLayout(3).data), "L3");
    EXPECT_EQ(package->GetLayout(2).data, nullptr); // not a layout: refused with a log line, its set freed
    EXPECT_EQ(package->GetLayout(2).textures, nullptr);
    EXPECT_TRUE(Testing::LogHas("Resource", "package mox7/pack/five: layout 2 rejected"));
    const TexturePack* textures = package->GetLayout(0).textures;
    ASSERT_NE(textures, nullptr);
    ASSERT_EQ(textures->GetCount(), 2u);
    EXPECT_EQ(textures->Get(1)->width, 2u);
    EXPECT_EQ(package->GetLayout(3).textures->Get(0)->width, 4u);
    EXPECT_EQ(package->GetLayout(1).data, nullptr); // absent layout
    EXPECT_EQ(package->GetLayout(1).textures, nullptr);
    EXPECT_EQ(package->GetLayout(4).data, nullptr); // beyond the texture count
    EXPECT_EQ(package->GetLayout(99).textures, nullptr);
    EXPECT_EQ(Vantor::RenderManager::GetInstance().GetTextureTable()->GetUsed(), 3 + 1); // with the card mask

    registry.Release(id);
    EXPECT_EQ(registry.FindId("mox7/pack/five"), id);
    registry.Release(id);
    EXPECT_EQ(registry.FindId("mox7/pack/five"), NamedResourceRegistry::kNoPackage);
    EXPECT_EQ(registry.GetPackage(id), nullptr);
    EXPECT_EQ(package->LayoutCount(), 4u); // a reader's reference keeps the package alive
    package.reset(); // the last holder: the textures go with the package
    EXPECT_EQ(Vantor::RenderManager::GetInstance().GetTextureTable()->GetUsed(), 1);
}

TEST_F(NamedResourceRegistryTest, TheCardMaskIsLoadedWithTheRegistryOrLeftEmpty) {
    {
        NamedResourceRegistry registry;
        ASSERT_NE(registry.GetCardMask(), nullptr);
        ASSERT_EQ(registry.GetCardMask()->GetCount(), 1u);
        EXPECT_EQ(registry.GetCardMask()->Get(0)->width, 8u);
    }
    EXPECT_EQ(Vantor::RenderManager::GetInstance().GetTextureTable()->GetUsed(), 0);
    StopManager();
    WriteArchive(kMox7Archive, {{"card/other.dds", Bytes(RegistryDdsImage(8)), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    NamedResourceRegistry without;
    ASSERT_NE(without.GetCardMask(), nullptr);
    EXPECT_EQ(without.GetCardMask()->GetCount(), 0u);
}

TEST_F(NamedResourceRegistryTest, ReloadingTheFixedPackagesGivesReadySlotsNewIdsExceptSlotOne) {
    NamedResourceRegistry registry;
    registry.FixedId(0) = registry.Acquire("mox7/pack/single", 0, 1);
    registry.FixedId(1) = registry.Acquire("mox7/pack/single", 0, 1);
    registry.FixedId(3) = registry.Acquire("mox7/pack/five", 1, 0); // still loading: not ready
    const int32_t ready = registry.FixedId(0);
    const int32_t loading = registry.FixedId(3);
    ASSERT_TRUE(registry.IsReady(ready));
    registry.ReloadFixedPackages();
    EXPECT_NE(registry.FixedId(0), ready);
    EXPECT_EQ(registry.FixedId(0), registry.FindId(NamedResourceRegistry::FixedPackages()[0].name));
    EXPECT_EQ(registry.FixedId(1), ready); // slot 1 keeps its id (and the shared package)
    EXPECT_EQ(registry.FixedId(3), loading);
    EXPECT_EQ(registry.FixedId(2), NamedResourceRegistry::kNoPackage);
}

TEST_F(NamedResourceRegistryTest, IdsStartAtEightAndAreNotReused) {
    NamedResourceRegistry registry;
    const int32_t first = registry.Acquire("mox7/pack/single", 0, 1);
    registry.Release(first);
    const int32_t second = registry.Acquire("mox7/pack/five", 0, 0);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(second, 9);
    registry.Release(-1);
    registry.Release(12345); // unknown: ignored
    EXPECT_EQ(registry.Count(), 1u);
}

TEST_F(NamedResourceRegistryTest, SynchronousKindOneLoadIsReadyAtOnce) {
    NamedResourceRegistry registry;
    Harness::SetManualServer(false);
    const int32_t id = registry.Acquire("mox7/pack/single", 0, 1);
    EXPECT_EQ(registry.PendingCount(), 0u);
    ASSERT_TRUE(registry.IsReady(id));
    const auto& layout = registry.GetPackage(id)->GetLayout(0);
    EXPECT_EQ(SceneName(layout.data), "one layout");
}

TEST_F(NamedResourceRegistryTest, AFailedPackageLeavesThePendingListAsFailed) {
    NamedResourceRegistry registry;
    // "notex" has no texture file; "missing" has no file at all.
    const int32_t noTextures = registry.Acquire("mox7/pack/notex", 1, 0);
    const int32_t missing = registry.Acquire("mox7/pack/missing", 1, 0);
    EXPECT_EQ(registry.PendingCount(), 2u);
    Pump(registry);
    EXPECT_EQ(registry.PendingCount(), 0u);
    for (const int32_t id : {noTextures, missing}) {
        EXPECT_FALSE(registry.IsReady(id));
        EXPECT_TRUE(registry.IsFailed(id));
        EXPECT_EQ(registry.GetPackage(id)->LayoutCount(), 0u);
    }
}

TEST_F(NamedResourceRegistryTest, FixedPackagesAreFoundThroughTheirSlots) {
    NamedResourceRegistry registry;
    EXPECT_TRUE(registry.GetFixedPackage(NamedResourceRegistry::kTitleSprites).expired());
    registry.FixedId(NamedResourceRegistry::kTitleSprites) = registry.Acquire("mox7/pack/five", 1, 0);
    auto fixed = registry.GetFixedPackage(NamedResourceRegistry::kTitleSprites).lock();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Name(), "mox7/pack/five");
    EXPECT_TRUE(registry.GetFixedPackage(6).expired());
    EXPECT_TRUE(registry.GetFixedPackage(0).expired());
    EXPECT_STREQ(NamedResourceRegistry::FixedPackages()[5].name, "mox7/common/mox7_common_sprite");
    EXPECT_EQ(NamedResourceRegistry::FixedPackages()[4].kind, 1);
}

TEST(TextureCache, SharesPacksByPathAndDestroysThemAtTheLastRelease) {
    TextureCache cache;
    const uint8_t bytes[] = {1, 2, 3};
    // Not a container and not an image: empty packs, cached all the same.
    TexturePack* first = cache.Acquire("resource/a.emb", bytes, sizeof(bytes), TextureCache::kContainerKind);
    TexturePack* again = cache.Acquire("resource/a.emb", bytes, sizeof(bytes), TextureCache::kImageKind);
    TexturePack* other = cache.Acquire("resource/A.emb", bytes, sizeof(bytes), 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other); // the path exactly as opened is the key
    EXPECT_EQ(first->GetCount(), 0u);
    EXPECT_EQ(cache.ReferenceCount("resource/a.emb"), 2);
    cache.Release(first);
    EXPECT_EQ(cache.ReferenceCount("resource/a.emb"), 1);
    cache.Release(first);
    EXPECT_EQ(cache.ReferenceCount("resource/a.emb"), 0);
    EXPECT_EQ(cache.Count(), 1u);
    cache.Release(first); // no longer known: ignored
    cache.Release(nullptr);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Acquire(static_cast<FileHandle*>(nullptr), 0), nullptr);
}

TEST(TextureCache, ContainersGiveOneTexturePerRowAndImagesOneTexture) {
    PublishedTestDevice device;
    ASSERT_TRUE(device.Create());
    GpuObjectManager objects;
    RenderManagerParams params;
    params.textureTableSize = 3;
    RenderManager::GetInstance().Initialize(params);
    const std::string dds = RegistryDdsImage(8);
    const std::vector<uint8_t> container = ShaderPackTest::Emb({{"", dds}, {"", dds}});
    {
        TextureCache cache;
        TexturePack* pack = cache.Acquire("resource/pack.emb", container.data(), container.size(), 0);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->GetCount(), 2u);
        TexturePack* image = cache.Acquire("resource/one.dds", reinterpret_cast<const uint8_t*>(dds.data()),
                                           dds.size(), TextureCache::kImageKind);
        ASSERT_EQ(image->GetCount(), 1u);
        EXPECT_EQ(image->Get(0)->width, 8u);
        EXPECT_EQ(image->Get(0)->refCount, 1);
        EXPECT_EQ(RenderManager::GetInstance().GetTextureTable()->GetUsed(), 3);
        cache.Release(pack);
        EXPECT_EQ(RenderManager::GetInstance().GetTextureTable()->GetUsed(), 1);
    } // the cache destroys what it still holds
    EXPECT_EQ(RenderManager::GetInstance().GetTextureTable()->GetUsed(), 0);
    RenderManager::GetInstance().Shutdown();
    objects.Shutdown();
}

} // namespace
} // namespace Vantor::Velk
