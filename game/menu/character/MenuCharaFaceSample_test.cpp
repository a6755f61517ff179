// A sample character's face shown end to end over the archives of the sample resource tree.

#include "game/menu/character/MenuCharaFaceHelper.h"
#include "game/menu/character/MenuCharaFaceLoader.h"

#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TexturePack.h"
#include "game/render/SharedFileCache.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileLoader.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextTestSupport.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/os/Clock.h"
#include "platform/os/TempFolder.h"
#include "tools/SampleCharaFaces.h"
#include "tools/SampleCharaTables.h"
#include "tools/SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Vantor::Velk::Menu {
namespace {

TEST(MenuCharaFaceSampleTest, SampleCharacterFaceIsShownOverTheSampleArchives) {
    Platform::Os::TestSupport::TempFolder folder("velk-face-sample");
    std::string error;
    ASSERT_TRUE(::Velk::Tools::SampleData::Write(folder.Path(), &error, ::Velk::Tools::SampleCards::Small)) << error;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ASSERT_TRUE(Platform::Archive::Harness::Reset());
    const int32_t savedLanguage = MessageTable::GetInstance().language;
    MessageTable::GetInstance().language = 1;
    {
        CpkBinderManager binders;
        ASSERT_EQ(1, binders.Initialize());
        SpriteRenderer::GetInstance().Initialize(nullptr);
        TextTesting::TextGpu gpu;
        auto layouts = std::make_unique<LayoutAnimManager>();
        layouts->AttachPool(std::make_unique<LayoutAnimPool>());
        SharedFileCache cache;

        const auto faces = ::Velk::Tools::SampleCharaFaces(
            ::Velk::Tools::MakeSampleCharaData(::Velk::Tools::SampleAvatarRaceLabels()), 1);
        ASSERT_EQ(1u, faces.size());
        MenuCharaFaceLoader loader;
        MenuCharaFaceHelper helper;
        int shown = 0;
        int unavailable = 0;
        helper.SetupByCode(
            &loader, 2, 60, faces[0].code, faces[0].stem + "1", true,
            [&shown](MenuCharaFaceHelper&) { ++shown; }, [&unavailable](MenuCharaFaceHelper&) { ++unavailable; });
        // The archive server thread finishes the loads; the bound only keeps a broken load from hanging.
        for (int poll = 0; poll < 20000 && helper.GetState() == 1; ++poll) {
            FileLoader::GetInstance().Update();
            helper.Update();
            Platform::Os::Sleep(1);
        }
        EXPECT_EQ(4, helper.GetState());
        EXPECT_EQ(1, shown);
        EXPECT_EQ(0, unavailable);
        ASSERT_NE(0u, helper.GetSlot().handle);
        const LayoutAnim* anim = LayoutAnim::FromHandle(helper.GetSlot().handle);
        EXPECT_EQ(60, anim->sceneIndex);
        EXPECT_NE(nullptr, anim->sceneInstance);
        TexturePack* pack = loader.GetFaceTexturePack(helper.GetFacePath());
        ASSERT_NE(nullptr, pack);
        EXPECT_EQ(3u, pack->GetCount()); // the two face images and the English language image
        helper.Clear();
        loader.Clear();
        layouts.reset(); // its scene instances go before the sprite pools
        SpriteRenderer::GetInstance().Finalize();
        binders.Finalize();
    }
    MessageTable::GetInstance().language = savedLanguage;
    Platform::Archive::Harness::Reset();
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace Vantor::Velk::Menu
