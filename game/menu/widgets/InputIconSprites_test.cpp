#include "game/menu/widgets/InputIconSprites.h"

#include "engine/graphics/TexturePack.h"

#include "game/menu/widgets/MenuScene.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/TextureCache.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

namespace Harness = Platform::Archive::Harness;
using TestSupport::ArchiveTest;
using TestSupport::Bytes;

constexpr int32_t kMox7Archive = 8;

class WidgetFileTest : public ArchiveTest {
protected:
    void WriteIcons() { WriteArchive(kMox7Archive, {{"steam/input_icon.tex.emb", Bytes("icon pack"), false, ""}}); }
    void Start() {
        Harness::SetManualServer(true);
        ASSERT_EQ(StartManager(), 1);
    }
};

TEST_F(WidgetFileTest, IconPackLoadsAndItsTextureSetComesFromTheCache) {
    WriteIcons();
    Start();
    TextureCache cache;
    {
        InputIconSprites icons;
        EXPECT_FALSE(icons.HasFile());
        EXPECT_TRUE(icons.IsFinished()); // nothing to wait for before Load
        icons.Load();
        EXPECT_TRUE(icons.HasFile());
        EXPECT_FALSE(icons.IsFinished());
        EXPECT_FALSE(icons.AcquireTextureSet());
        Platform::Archive::ExecuteServer();
        EXPECT_TRUE(icons.IsLoaded());
        EXPECT_FALSE(icons.IsFailed());
        EXPECT_TRUE(icons.IsFinished());
        ASSERT_TRUE(icons.AcquireTextureSet());
        ASSERT_TRUE(icons.AcquireTextureSet()); // once only
        EXPECT_EQ(cache.ReferenceCount(InputIconSprites::kIconFile), 1);
        // Not a texture container: the pack stays empty, and cached all the same.
        EXPECT_EQ(icons.GetTextureSet()->GetCount(), 0u);
        EXPECT_EQ(icons.CreateIcon(1, 2, 3), 0);
        EXPECT_EQ(icons.CreateIcon(1, 2, -1), -1);
        EXPECT_EQ(icons.IconCount(), 1u);
    }
    // Destruction unloaded: the cache entry is gone.
    EXPECT_EQ(cache.ReferenceCount(InputIconSprites::kIconFile), 0);
}

TEST_F(WidgetFileTest, AMissingIconPackFailsAndCountsAsFinished) {
    Start();
    InputIconSprites icons;
    icons.Load();
    for (int step = 0; step < 10 && !icons.IsFinished(); ++step) {
        Platform::Archive::ExecuteServer();
    }
    EXPECT_TRUE(icons.IsFailed());
    EXPECT_FALSE(icons.IsLoaded());
    EXPECT_TRUE(icons.IsFinished());
    EXPECT_FALSE(icons.AcquireTextureSet());
}

TEST_F(WidgetFileTest, SpriteSheetsAreSharedByPathAndCounted) {
    WriteIcons();
    Start();
    SpriteSheetCache cache;
    const uint32_t handle = cache.AcquireFile("resource/mox7/steam/input_icon.tex.emb");
    EXPECT_EQ(cache.AcquireFile("resource/mox7/steam/input_icon.tex.emb"), handle);
    const uint32_t missing = cache.AcquireFile("resource/mox7/none.emb");
    EXPECT_FALSE(cache.IsLoaded(handle));
    for (int step = 0; step < 10 && !(cache.IsLoaded(handle) && cache.IsLoaded(missing)); ++step) {
        Platform::Archive::ExecuteServer();
    }
    EXPECT_TRUE(cache.IsLoaded(handle));
    EXPECT_TRUE(cache.IsFailed(missing));
    EXPECT_TRUE(cache.IsLoaded(999)); // unknown handle
    cache.Release(handle);
    EXPECT_EQ(cache.Count(), 2u);
    cache.Release(handle);
    cache.Release(999);
    EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(WidgetFileTest, SceneIsNotReadyWhileAnyPackageIsLoading) {
    WriteArchive(kMox7Archive, {{"p.emb", Bytes("x"), false, ""}});
    Start();
    EXPECT_EQ(MenuScene().IsReady(), 1); // no registry
    MenuScene scene;
    NamedResourceRegistry registry;
    registry.Acquire("mox7/p", 1, 0);
    EXPECT_EQ(scene.IsReady(), 0);
    EXPECT_FALSE(scene.IsMarkedReady());
    for (int step = 0; step < 10 && registry.PendingCount() != 0; ++step) {
        Platform::Archive::ExecuteServer();
        registry.UpdatePending();
    }
    EXPECT_EQ(scene.IsReady(), 1); // the package failed (no texture file): nothing to wait for
    EXPECT_TRUE(scene.IsMarkedReady());
}

TEST(MenuScene, FinishesOnceWithTheFirstResult) {
    MenuScene scene;
    scene.Update();
    EXPECT_FALSE(scene.IsFinished());
    scene.Finish(4);
    scene.Finish(7);
    EXPECT_TRUE(scene.IsFinished());
    EXPECT_EQ(scene.result, 4);
    EXPECT_EQ(scene.flags & MenuScene::kFlagFinished, MenuScene::kFlagFinished);
}

} // namespace
} // namespace Vantor::Velk::Menu
