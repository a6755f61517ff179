#pragma once
// A test fixture with the battle sprite sheet: an archive whose battle layout package holds one
// layout per file index (each file's scenes named as the test gives them, "Filler" otherwise, every
// scene 30 frames long), the sprite renderer, the named resource registry with the battle sheet
// acquired, and a layout manager with its pool. Each test works in its own temporary folder.

#include "engine/graphics/SpriteRenderer.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "tools/LayoutFileWriter.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

class BattleSheetTest : public ArchiveTest {
protected:
    static constexpr int32_t kBattleSheetArchive = 8;

    // Writes and acquires a battle sheet of fileCount layouts with the scenes named per file.
    void StartBattleSheet(int32_t fileCount, const std::map<int32_t, std::vector<std::string>>& scenes) {
        SpriteRenderer::GetInstance().Initialize(nullptr);
        using ::Velk::Tools::BuildEmbContainer;
        using ::Velk::Tools::MakeSimpleLayout;
        using ::Velk::Tools::WriteLayoutFile;
        const std::vector<uint8_t> images = BuildEmbContainer({{"", Bytes("image")}}, false);
        std::vector<::Velk::Tools::EmbEntry> layouts;
        std::vector<::Velk::Tools::EmbEntry> textures;
        for (int32_t file = 0; file < fileCount; ++file) {
            const auto named = scenes.find(file);
            const std::vector<std::string> names =
                named != scenes.end() ? named->second : std::vector<std::string>{"Filler"};
            layouts.push_back({"", WriteLayoutFile(MakeSimpleLayout(names, 30))});
            textures.push_back({"", images});
        }
        WriteArchive(kBattleSheetArchive, {
                                              {"pack/battle.emb", BuildEmbContainer(layouts, false), false, ""},
                                              {"pack/battle_tex.emb", BuildEmbContainer(textures, false), false, ""},
                                          });
        ASSERT_EQ(StartManager(), 1);
        registry = std::make_unique<NamedResourceRegistry>();
        registry->FixedId(NamedResourceRegistry::kBattleSprites) = registry->Acquire("mox7/pack/battle", 0, 0);
        ASSERT_TRUE(registry->IsReady(registry->FixedId(NamedResourceRegistry::kBattleSprites)));
        manager = std::make_unique<LayoutAnimManager>();
        manager->AttachPool(std::make_unique<LayoutAnimPool>());
        started = true;
    }

    void TearDown() override {
        manager.reset();
        registry.reset();
        if (started) {
            SpriteRenderer::GetInstance().Finalize();
        }
        ArchiveTest::TearDown();
    }

    static bool IsHidden(LayoutAnimHandle handle) {
        const LayoutAnim* record = LayoutAnim::FromHandle(handle);
        return record == nullptr || (record->flags & LayoutAnimFlag::Hidden) != 0;
    }

    std::unique_ptr<NamedResourceRegistry> registry;
    std::unique_ptr<LayoutAnimManager> manager;
    bool started = false;
};

} // namespace Vantor::Velk::TestSupport
