#pragma once
// Test support of the menu widgets that create sprites from the common menu sheets (header-only;
// product code does not use it): the sample sprite layouts (the same scene lists the sample data
// writes) served from a test archive as sheets 1, 2, 6 and 7, with a layout manager and its pool.

#include "engine/graphics/SpriteRenderer.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "tools/SampleSpine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk::Menu::WidgetTesting {

// Sets the text language for one test and puts it back.
class TextLanguage {
public:
    explicit TextLanguage(Language language) : m_saved(MessageTable::GetInstance().language) {
        MessageTable::GetInstance().language = static_cast<int32_t>(language);
    }
    ~TextLanguage() { MessageTable::GetInstance().language = m_saved; }
    TextLanguage(const TextLanguage&) = delete;
    TextLanguage& operator=(const TextLanguage&) = delete;

private:
    int32_t m_saved;
};

class MenuSheetTest : public TestSupport::ArchiveTest {
protected:
    static constexpr int32_t kMox7 = 8;

    void SetUp() override {
        TestSupport::ArchiveTest::SetUp();
        SpriteRenderer::GetInstance().Initialize(nullptr);
        const ::Velk::Tools::SampleSpriteLayouts sprites = ::Velk::Tools::MakeSampleSpriteLayouts();
        const std::pair<const char*, const std::vector<std::vector<std::string>>*> packs[] = {
            {"cmn", &sprites.menuCommon}, {"window", &sprites.window}, {"menu", &sprites.menu},
            {"title", &sprites.title}};
        std::vector<::Velk::Tools::PackEntry> entries;
        for (const auto& [name, scenes] : packs) {
            const ::Velk::Tools::SpritePackageImages images = ::Velk::Tools::BuildSpritePackage(*scenes);
            entries.push_back({std::string("pack/") + name + ".emb", images.layouts, false, ""});
            entries.push_back({std::string("pack/") + name + "_tex.emb", images.textures, false, ""});
        }
        WriteArchive(kMox7, entries);
        ASSERT_EQ(StartManager(), 1);
        registry = std::make_unique<NamedResourceRegistry>();
        registry->FixedId(NamedResourceRegistry::kMenuCommonSprites) = registry->Acquire("mox7/pack/cmn", 0, 0);
        registry->FixedId(NamedResourceRegistry::kCommonWindowSprites) = registry->Acquire("mox7/pack/window", 0, 0);
        registry->FixedId(NamedResourceRegistry::kMenuSprites) = registry->Acquire("mox7/pack/menu", 0, 0);
        registry->FixedId(NamedResourceRegistry::kTitleSprites) = registry->Acquire("mox7/pack/title", 0, 0);
        ASSERT_TRUE(registry->IsReady(registry->FixedId(NamedResourceRegistry::kMenuCommonSprites)));
        manager = std::make_unique<LayoutAnimManager>();
        manager->AttachPool(std::make_unique<LayoutAnimPool>());
    }

    void TearDown() override {
        manager.reset();
        registry.reset();
        SpriteRenderer::GetInstance().Finalize();
        TestSupport::ArchiveTest::TearDown();
    }

    // Advances every animation by one frame.
    void Frame() { manager->GetPool()->Update(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    static const LayoutAnim* Record(LayoutAnimHandle handle) { return LayoutAnim::FromHandle(handle); }

    std::unique_ptr<NamedResourceRegistry> registry;
    std::unique_ptr<LayoutAnimManager> manager;
};

} // namespace Vantor::Velk::Menu::WidgetTesting
