// The sample tree's start-up files read back through the game's own loaders: the shader pack, the
// icon pack and the title sprite package all finish loaded from the archives.
#include "engine/graphics/GameShaderPack.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/resource/FileLoaderShaderSource.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/NamedResourceRegistry.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/SampleArchives.h"
#include "tools/SampleSpine.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

namespace Harness = Platform::Archive::Harness;
using TestSupport::ArchiveTest;

TEST_F(ArchiveTest, SampleSpineFilesLoadThroughTheArchives) {
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleSpineData(WorkFolder(), &error)) << error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleArchives(WorkFolder(), m_keys, &error)) << error;
    std::filesystem::remove_all(WorkFolder() / "resource"); // loads never read loose files
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);

    GameShaderPack shaders(FileLoaderShaderSource::GetInstance());
    shaders.StartLoad();
    InputIconSprites icons;
    icons.Load();
    NamedResourceRegistry registry;
    const int32_t title = registry.Acquire("mox7/common/mox7_common_sprite", 1, 0);
    const int32_t menu = registry.Acquire("Menu/sprite/menu_sprite", 1, 0);

    int32_t ready = 0;
    for (int step = 0; step < 50 && !(ready == 1 && icons.IsFinished() && registry.PendingCount() == 0); ++step) {
        Platform::Archive::ExecuteServer();
        registry.UpdatePending();
        ready = shaders.IsReady();
    }
    ASSERT_EQ(ready, 1);
    EXPECT_FALSE(shaders.IsFailed());
    EXPECT_EQ(shaders.VertexShaders(), (std::vector<std::string>{"Sample_VS"}));
    EXPECT_EQ(shaders.PixelShaders(), (std::vector<std::string>{"Sample_PS"}));
    EXPECT_EQ(shaders.Techniques().size(), 1u);
    EXPECT_TRUE(icons.IsLoaded());
    EXPECT_TRUE(registry.IsReady(title));
    EXPECT_TRUE(registry.IsReady(menu));
    EXPECT_EQ(registry.GetPackage(title)->LayoutCount(), 8u);
    EXPECT_EQ(registry.GetPackage(title)->GetLayout(0).images.size(), 1u);
}

} // namespace
} // namespace Vantor::Velk::Menu
