#include "game/data/TitleTexture.h"

#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/TexturePack.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/TextureCache.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/DdsImageWriter.h"
#include "tools/LayoutFileWriter.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::ArchiveTest;
using ::Velk::Tools::BuildEmbContainer;
using ::Velk::Tools::EmbEntry;

constexpr int32_t kTitleTestArchive = 8; // "resource/mox7/"
constexpr const char* kFirstTitleFile = "resource/mox7/common/texture/shougou/ja/shougou_001.dds";

// The common sprite package with `layouts` layouts; the eighth has the five title scenes.
std::vector<::Velk::Tools::PackEntry> TitleTestPackage(size_t layouts) {
    std::vector<EmbEntry> files;
    std::vector<EmbEntry> textures;
    for (size_t i = 0; i < layouts; ++i) {
        const std::vector<std::string> scenes =
            i == 7 ? std::vector<std::string>{"T0", "T1", "T2", "T3", "T4"} : std::vector<std::string>{"S"};
        files.push_back({"", ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout(scenes, 30))});
        textures.push_back({"", BuildEmbContainer({{"", ::Velk::Tools::BuildDdsImage(4, 4, 0xFFFFFFFF)}}, false)});
    }
    return {
        {"common/mox7_common_sprite.emb", BuildEmbContainer(files, false), false, ""},
        {"common/mox7_common_sprite_tex.emb", BuildEmbContainer(textures, false), false, ""},
        {"common/texture/shougou/ja/shougou_001.dds", ::Velk::Tools::BuildDdsImage(16, 4, 0xFF808080), false, ""},
        {"common/texture/shougou/ja/shougou_002.dds", ::Velk::Tools::BuildDdsImage(16, 4, 0xFF404040), false, ""},
    };
}

class TitleTextureTest : public ArchiveTest {
protected:
    void Start(size_t layouts) {
        WriteArchive(kTitleTestArchive, TitleTestPackage(layouts));
        Platform::Archive::Harness::SetManualServer(true);
        ASSERT_EQ(StartManager(), 1);
        ASSERT_TRUE(m_gpu.Create());
        RenderManagerParams params;
        params.textureTableSize = 6;
        RenderManager::GetInstance().Initialize(params);
        m_registry = std::make_unique<NamedResourceRegistry>();
        m_registry->FixedId(TitleTexture::kLayoutPackageSlot) = m_registry->Acquire("mox7/common/mox7_common_sprite", 1, 0);
        m_layouts.AttachPool(std::make_unique<LayoutAnimPool>());
        Pump();
    }
    void TearDown() override {
        m_layouts.Terminate();
        m_registry.reset();
        RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
        m_gpu.Destroy();
        ArchiveTest::TearDown();
    }
    void Pump() {
        for (int step = 0; step < 50; ++step) {
            Platform::Archive::ExecuteServer();
            m_registry->UpdatePending();
        }
    }

    PublishedTestDevice m_gpu;
    GpuObjectManager m_objects;
    TextureCache m_textures;
    Menu::SpriteSheetCache m_sheets;
    std::unique_ptr<NamedResourceRegistry> m_registry;
    LayoutAnimManager m_layouts;
};

TEST_F(TitleTextureTest, ATitleIsShownFromLayoutSevenWithItsTextureAndGivenBackOnce) {
    Start(8);
    LayoutAnimSlot slot;
    {
        TitleTexture title;
        title.Load(0);
        EXPECT_TRUE(title.HoldsSheet());
        EXPECT_EQ(1u, m_sheets.Count());
        title.CreateAnim(slot, 0, true); // loading: nothing
        EXPECT_EQ(0u, slot.handle);

        Pump();
        ASSERT_TRUE(m_sheets.IsLoaded(title.GetSheetHandle()));
        title.AcquireTexture();
        ASSERT_NE(nullptr, title.GetTextureSet());
        EXPECT_EQ(1, m_textures.ReferenceCount(kFirstTitleFile));

        struct Case {
            int32_t scene;
            bool visible;
        };
        for (const Case c : {Case{4, false}, Case{2, true}}) {
            title.CreateAnim(slot, c.scene, c.visible);
            const LayoutAnim* anim = LayoutAnim::FromHandle(slot.handle);
            ASSERT_NE(nullptr, anim);
            EXPECT_EQ(c.scene, slot.GetSceneIndex());
            EXPECT_NE(0u, anim->flags & LayoutAnimFlag::UpdateWhenHidden);
            EXPECT_EQ(!c.visible, (anim->flags & LayoutAnimFlag::Hidden) != 0);
            EXPECT_EQ(1, anim->playerMask);
        }
        // A scene outside the table leaves the slot's animation as it was.
        const LayoutAnimHandle shown = slot.handle;
        title.CreateAnim(slot, 5, true);
        title.CreateAnim(slot, -1, true);
        EXPECT_EQ(shown, slot.handle);

        slot.Release();
        const uint32_t handle = title.GetSheetHandle();
        title.Release();
        EXPECT_EQ(nullptr, title.GetTextureSet());
        EXPECT_EQ(handle, title.GetSheetHandle()); // the handle keeps its value
        EXPECT_EQ(0, m_textures.ReferenceCount(kFirstTitleFile));
        EXPECT_EQ(0u, m_sheets.Count());
        title.Release(); // and the destructor after it: nothing more
    }
    EXPECT_EQ(0u, m_sheets.Count());
}

TEST_F(TitleTextureTest, LoadingAnotherTitleGivesTheFirstOneBack) {
    Start(8);
    TitleTexture title;
    title.Load(0);
    Pump();
    title.AcquireTexture();
    const uint32_t first = title.GetSheetHandle();
    title.Load(1); // without a Release first
    EXPECT_NE(first, title.GetSheetHandle());
    EXPECT_EQ(0, m_sheets.GetReferences(first));
    EXPECT_EQ(1u, m_sheets.Count());
    EXPECT_EQ(0, m_textures.ReferenceCount(kFirstTitleFile));
    // Released while still loading: the sheet goes back all the same.
    title.Release();
    EXPECT_EQ(0u, m_sheets.Count());
}

TEST_F(TitleTextureTest, APackageWithoutAnEighthLayoutLeavesTheSlotAlone) {
    Start(7);
    LayoutAnimSlot slot;
    TitleTexture title;
    title.Load(0);
    Pump();
    title.AcquireTexture();
    ASSERT_NE(nullptr, title.GetTextureSet());
    title.CreateAnim(slot, 0, true);
    EXPECT_EQ(0u, slot.handle);
}

} // namespace
} // namespace Vantor::Velk
