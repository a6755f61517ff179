#include "game/menu/character/MenuCharaFaceLoader.h"

#include "engine/core/LogTestSupport.h"
#include "engine/graphics/TexturePack.h"
#include "game/menu/character/MenuCharaFaceTestSupport.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimSlot.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

using Testing::LogCount;

class MenuCharaFaceLoaderTest : public TestSupport::MenuCharaFaceTest {};

TEST_F(MenuCharaFaceLoaderTest, OnePathKeepsOneEntryAndLoadsItsFilesOnce) {
    MenuCharaFaceLoader loader;
    loader.RequestFace(FaceAbc());
    loader.RequestFace(FaceAbc());
    EXPECT_EQ(1u, loader.GetFaceCount());
    EXPECT_FALSE(loader.IsLoaded(FaceAbc()));
    EXPECT_FALSE(loader.IsAllLoaded());
    Step();
    loader.RequestFace(FaceAbc()); // loaded already: nothing new
    EXPECT_TRUE(loader.IsLoaded(FaceAbc()));
    EXPECT_TRUE(loader.IsAllLoaded());
    EXPECT_EQ(1u, LoadsOf("character/sprite/bcabc/MNABC_B1_FACE.emb"));
    EXPECT_EQ(1u, LoadsOf("character/sprite/bcabc/MNABC_B0_ja.emb"));
    EXPECT_EQ(1u, LoadsOf("character/sprite/CHA_MN_CMN_mox7.ems"));

    // A second loader shares the cached layout: no second load of it.
    MenuCharaFaceLoader second;
    EXPECT_EQ(loader.GetLayout().get(), second.GetLayout().get());
    EXPECT_TRUE(second.IsAllLoaded());
    EXPECT_EQ(1u, LoadsOf("character/sprite/CHA_MN_CMN_mox7.ems"));
}

TEST_F(MenuCharaFaceLoaderTest, FreshLoaderAnswersTheLayoutAndUnrequestedPathsAreNotLoaded) {
    MenuCharaFaceLoader loader;
    EXPECT_EQ(0u, loader.GetFaceCount());
    EXPECT_FALSE(loader.IsAllLoaded());
    EXPECT_EQ(nullptr, loader.GetLayoutFile());
    Step();
    EXPECT_TRUE(loader.IsAllLoaded());
    ASSERT_NE(nullptr, loader.GetLayoutFile());
    EXPECT_NE(nullptr, loader.GetLayoutFile()->GetLayoutData());
    EXPECT_EQ(loader.GetLayoutFile(), loader.GetLayoutFile()); // built once

    loader.RequestFace(FaceAbc());
    Step();
    ASSERT_TRUE(loader.IsAllLoaded());
    EXPECT_FALSE(loader.IsLoaded(FaceDef()));
    EXPECT_EQ(nullptr, loader.GetFaceTexturePack(FaceDef()));
    loader.RequestFace(std::string()); // no face: ignored
    EXPECT_EQ(1u, loader.GetFaceCount());
}

TEST_F(MenuCharaFaceLoaderTest, TexturePackIsMadeOnceAfterTheFaceLoaded) {
    MenuCharaFaceLoader loader;
    loader.RequestFace(FaceAbc());
    EXPECT_EQ(nullptr, loader.GetFaceTexturePack(FaceAbc()));
    Step();
    TexturePack* pack = loader.GetFaceTexturePack(FaceAbc());
    ASSERT_NE(nullptr, pack);
    EXPECT_EQ(3u, pack->GetCount()); // two face images, then the language image
    EXPECT_EQ(pack, loader.GetFaceTexturePack(FaceAbc()));
}

TEST_F(MenuCharaFaceLoaderTest, ClearDropsTheFacesAndKeepsTheLayout) {
    MenuCharaFaceLoader loader;
    loader.RequestFace(FaceAbc());
    Step();
    ASSERT_TRUE(loader.IsLoaded(FaceAbc()));
    const SharedFile layout = loader.GetLayout();
    loader.Clear();
    EXPECT_EQ(0u, loader.GetFaceCount());
    EXPECT_FALSE(loader.IsLoaded(FaceAbc()));
    EXPECT_TRUE(loader.IsAllLoaded()); // the layout's state
    EXPECT_EQ(layout.get(), loader.GetLayout().get());
    loader.RequestFace(FaceAbc()); // requested anew
    EXPECT_FALSE(loader.IsLoaded(FaceAbc()));
    Step();
    EXPECT_TRUE(loader.IsLoaded(FaceAbc()));
    EXPECT_EQ(2u, LoadsOf("character/sprite/bcabc/MNABC_B1_FACE.emb"));
}

TEST_F(MenuCharaFaceLoaderTest, CreateFaceAnimMakesASceneOfTheCommonLayout) {
    PublishCards({{"Kai", "ABC", "B12", 2}});
    MenuCharaFaceLoader loader;
    loader.RequestFace(0);
    Step();
    ASSERT_TRUE(loader.IsLoaded(FaceAbc()));
    LayoutAnimSlot slot;
    loader.CreateFaceAnim(slot, 0, 7, 5);
    ASSERT_NE(0u, slot.handle);
    const LayoutAnim* anim = LayoutAnim::FromHandle(slot.handle);
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(7, anim->sceneIndex);
    EXPECT_NE(nullptr, anim->sceneInstance);
    EXPECT_TRUE(LayoutAnim::IsVisible(slot.handle));
    EXPECT_EQ(0.0f, slot.GetFrame());
    loader.CreateFaceAnim(slot, FaceAbc(), 8, 0);
    ASSERT_NE(0u, slot.handle);
    EXPECT_EQ(8, LayoutAnim::FromHandle(slot.handle)->sceneIndex);
    EXPECT_FALSE(LayoutAnim::IsVisible(slot.handle));

    // A path never requested: no anim, the slot keeps what it has.
    const LayoutAnimHandle kept = slot.handle;
    loader.CreateFaceAnim(slot, FaceDef(), 9, 1);
    EXPECT_EQ(kept, slot.handle);
    EXPECT_EQ(1, LogCount("Menu", "face \"" + FaceDef() + "\" was never requested"));
    slot.Release();
}

TEST_F(MenuCharaFaceLoaderTest, FailedFacesAndLayoutsSettleTheWaitButNeverLoad) {
    {
        MenuCharaFaceLoader loader;
        loader.RequestFace(FaceMissing());
        loader.RequestFace(FaceAbc());
        Step();
        EXPECT_TRUE(loader.IsAllLoaded());
        EXPECT_TRUE(loader.IsAllLoaded());
        EXPECT_FALSE(loader.IsLoaded(FaceMissing()));
        EXPECT_TRUE(loader.IsLoaded(FaceAbc()));
        EXPECT_EQ(nullptr, loader.GetFaceTexturePack(FaceMissing()));
        EXPECT_EQ(1, LogCount("Menu", "face \"" + FaceMissing() + "\" failed to load"));
    }
    // The common layout fails: faces are not waited for, and none counts as loaded.
    m_cache = std::make_unique<SharedFileCache>();
    Platform::Archive::Harness::InjectReadFault("character/sprite/CHA_MN_CMN_mox7.ems");
    MenuCharaFaceLoader loader;
    loader.RequestFace(FaceAbc());
    EXPECT_FALSE(loader.IsAllLoaded());
    Step();
    EXPECT_TRUE(loader.IsAllLoaded());
    EXPECT_TRUE(loader.IsAllLoaded());
    EXPECT_FALSE(loader.IsLoaded(FaceAbc()));
    EXPECT_EQ(nullptr, loader.GetFaceTexturePack(FaceAbc()));
    EXPECT_EQ(1, LogCount("Menu", "the common layout \"resource/mox7/character/sprite/CHA_MN_CMN_mox7.ems\" is not"));
}

TEST_F(MenuCharaFaceLoaderTest, WithoutTheCacheTheLayoutIsEmpty) {
    m_cache.reset();
    MenuCharaFaceLoader loader;
    EXPECT_EQ(nullptr, loader.GetLayout());
    EXPECT_TRUE(loader.IsAllLoaded());
    loader.RequestFace(FaceAbc());
    Step();
    EXPECT_FALSE(loader.IsLoaded(FaceAbc()));
    EXPECT_EQ(nullptr, loader.GetLayoutFile());
}

} // namespace
} // namespace Vantor::Velk::Menu
