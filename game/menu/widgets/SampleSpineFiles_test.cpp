// The sample tree's start-up files read back through the game's own loaders: the shader pack, the
// icon pack and the title sprite package all finish loaded from the archives.
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GameShaderPack.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/RenderManager.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/resource/FileLoaderShaderSource.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/NamedResourceRegistry.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "tools/SampleArchives.h"
#include "tools/SampleSpine.h"

#include <gtest/gtest.h>

#include <memory>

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

    // Shader objects are made on a device of the gpu layer.
    Platform::Gpu::Harness::Reset();
    Platform::Gpu::Ref<Platform::Gpu::Device> device;
    Platform::Gpu::Ref<Platform::Gpu::DeviceContext> context;
    ASSERT_EQ(Platform::Gpu::CreateDevice(nullptr, Platform::Gpu::DriverType::Hardware, 0, nullptr, 0,
                                          Platform::Gpu::kSdkVersion, device.Put(), nullptr, context.Put()),
              Platform::Gpu::Status::Ok);
    PublishNativeDevice({device.Get(), context.Get(), 1280, 720});
    GpuObjectManager objects;
    RenderManagerParams textureParams;
    textureParams.textureTableSize = 6;
    RenderManager::GetInstance().Initialize(textureParams);
    GameShaderPack shaders(FileLoaderShaderSource::GetInstance());
    shaders.StartLoad();
    InputIconSprites icons;
    icons.Load();
    // Made on the heap so that it (and the texture packs it holds) goes before the render manager.
    auto ownedRegistry = std::make_unique<NamedResourceRegistry>();
    NamedResourceRegistry& registry = *ownedRegistry;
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
    EXPECT_EQ(shaders.VertexShaders(),
              (std::vector<std::string>{"Sample_VS", "FocusDOF_VS", "Fxaa_VS", "Sepia2_VS", "MultiChannelFont_VS",
                                        "MultiChannelFontRect_VS"}));
    EXPECT_EQ(shaders.PixelShaders(),
              (std::vector<std::string>{"Sample_PS", "FocusDOF_PS", "Fxaa_PS", "Sepia2_PS", "MultiChannelFont_PS",
                                        "MultiChannelFontRect_PS"}));
    EXPECT_EQ(shaders.Techniques(),
              (std::vector<std::string>{">", "FocusDOF", "Fxaa", "Sepia2", "MultiChannelFont", "MultiChannelFontRect"}));
    // The post-effect chain and the text draws find their game techniques by name behind the
    // built-in ones.
    for (const char* name : {"FocusDOF", "Fxaa", "Sepia2", "MultiChannelFont", "MultiChannelFontRect"}) {
        EXPECT_GE(TechniqueRegistry::GetInstance().Find(name), 0) << name;
    }
    EXPECT_TRUE(icons.IsLoaded());
    EXPECT_TRUE(registry.IsReady(title));
    EXPECT_TRUE(registry.IsReady(menu));
    EXPECT_EQ(registry.GetPackage(title)->LayoutCount(), 8u);
    ASSERT_NE(registry.GetPackage(title)->GetLayout(0).textures, nullptr);
    EXPECT_EQ(registry.GetPackage(title)->GetLayout(0).textures->GetCount(), 1u);
    TechniqueRegistry::GetInstance().ClearTechniques();
    VertexShaderTable::GetInstance().ClearTable();
    PixelShaderTable::GetInstance().ClearTable();
    registry.Release(title);
    registry.Release(menu);
    ownedRegistry.reset();
    RenderManager::GetInstance().Shutdown();
    objects.Shutdown();
    PublishNativeDevice({});
}

} // namespace
} // namespace Vantor::Velk::Menu
