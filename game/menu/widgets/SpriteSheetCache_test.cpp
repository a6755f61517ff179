#include "game/menu/widgets/SpriteSheetCache.h"

#include "game/resource/FileHandle.h"
#include "game/resource/layout/LayoutTestSupport.h"
#include "platform/archive/ArchiveHarness.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

class SpriteSheetCacheTest : public LayoutTesting::LayoutModuleTest {
protected:
    void SetUp() override {
        LayoutTesting::LayoutModuleTest::SetUp();
        Platform::Archive::Harness::SetManualServer(true);
        saved = SpriteSheetCache::GetHandleCounter();
        SpriteSheetCache::SetHandleCounter(0);
    }
    void TearDown() override {
        SpriteSheetCache::SetHandleCounter(saved);
        LayoutTesting::LayoutModuleTest::TearDown();
    }
    // Runs the archive server until the handle's file has finished (or a bound of steps).
    void Settle(SpriteSheetCache& cache, uint32_t handle) {
        for (int step = 0; step < 20 && !cache.IsLoaded(handle); ++step) {
            Platform::Archive::ExecuteServer();
        }
    }
    uint32_t saved = 0;
};

TEST_F(SpriteSheetCacheTest, ANameIsOneCountedEntryAndEveryAcquisitionAdvancesTheCounter) {
    SpriteSheetCache cache;
    EXPECT_EQ(SpriteSheetCache::GetInstance(), &cache);
    const uint32_t sheet = cache.Acquire("mox7/pack/battle");
    EXPECT_EQ(sheet, 1u);
    EXPECT_EQ(cache.Acquire("mox7/pack/battle"), sheet);
    EXPECT_EQ(SpriteSheetCache::GetHandleCounter(), 2u);
    EXPECT_EQ(cache.GetSheetId(sheet), registry->FixedId(NamedResourceRegistry::kBattleSprites));
    EXPECT_TRUE(cache.IsLoaded(sheet));
    // The same string as a file is the sheet's entry with one more reference.
    EXPECT_EQ(cache.AcquireFile("mox7/pack/battle"), sheet);
    EXPECT_EQ(cache.GetReferences(sheet), 3);
    EXPECT_EQ(cache.Count(), 1u);
    cache.Release(sheet);
    cache.Release(sheet);
    EXPECT_EQ(cache.Count(), 1u);
    cache.Release(sheet);
    EXPECT_EQ(cache.Count(), 0u);
    // A stale handle: loaded, no sheet, no file; releasing it (or 0) does nothing.
    EXPECT_TRUE(cache.IsLoaded(sheet));
    EXPECT_EQ(cache.GetSheetId(sheet), 0);
    EXPECT_EQ(cache.GetFile(sheet), nullptr);
    cache.Release(0);
    cache.Release(sheet);
}

TEST_F(SpriteSheetCacheTest, HandlesInUseAndZeroAreSkipped) {
    SpriteSheetCache cache;
    EXPECT_EQ(cache.Acquire("a"), 1u);
    EXPECT_EQ(cache.Acquire("b"), 2u);
    EXPECT_EQ(cache.AcquireFile("c"), 3u);
    SpriteSheetCache::SetHandleCounter(0);
    EXPECT_EQ(cache.AcquireFile("d"), 4u);
    // Past 2^31 the candidates start again from 0: 0 is never issued, and values in use are skipped.
    SpriteSheetCache::SetHandleCounter(0x7FFFFFFFu);
    EXPECT_EQ(cache.AcquireFile("e"), 5u);
    EXPECT_EQ(SpriteSheetCache::GetHandleCounter(), 0x80000005u); // the full value is stored
    SpriteSheetCache::SetHandleCounter(0xFFFFFFFEu);
    EXPECT_EQ(cache.AcquireFile("f"), 0x7FFFFFFFu);
    EXPECT_EQ(cache.AcquireFile("g"), 6u); // 0xFFFFFFFF is taken, 0 skipped, 1..5 in use
}

TEST_F(SpriteSheetCacheTest, FilesLoadFailAndClearMakesHandlesStale) {
    SpriteSheetCache cache;
    const uint32_t file = cache.AcquireFile("resource/mox7/pack/window.emb");
    const uint32_t missing = cache.AcquireFile("resource/mox7/pack/none.emb");
    Settle(cache, file);
    Settle(cache, missing);
    EXPECT_TRUE(cache.IsLoaded(file));
    ASSERT_NE(cache.GetFile(file), nullptr);
    EXPECT_EQ(cache.GetFile(file)->GetState(), 6);
    EXPECT_FALSE(cache.IsFailed(file));
    // A failed file counts as loaded (nothing to wait for) and tells its failure.
    EXPECT_TRUE(cache.IsLoaded(missing));
    EXPECT_TRUE(cache.IsFailed(missing));
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.GetFile(file), nullptr);
    cache.Release(file);
    const uint32_t again = cache.AcquireFile("resource/mox7/pack/window.emb");
    EXPECT_NE(again, file);
    EXPECT_EQ(cache.GetReferences(again), 1);
}

TEST_F(SpriteSheetCacheTest, ASheetWaitsWhileAnyPackageIsLoading) {
    SpriteSheetCache cache;
    const uint32_t sheet = cache.Acquire("mox7/pack/battle");
    EXPECT_TRUE(cache.IsLoaded(sheet));
    registry->Acquire("mox7/pack/waza_async", 1, 1);
    if (registry->PendingCount() == 0) {
        GTEST_SKIP() << "the registry finished the package at once";
    }
    EXPECT_FALSE(cache.IsLoaded(sheet));
    for (int step = 0; step < 50 && registry->PendingCount() != 0; ++step) {
        Platform::Archive::ExecuteServer();
        registry->UpdatePending();
    }
    EXPECT_TRUE(cache.IsLoaded(sheet));
}

} // namespace
} // namespace Vantor::Velk::Menu
