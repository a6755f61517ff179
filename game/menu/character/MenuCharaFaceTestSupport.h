#pragma once
// Shared by the tests of the face loader and the face widget: test archives holding the common menu
// character layout and the faces of the tools' writer, loads finished one server step at a time, the
// shared file cache, a layout anim manager, a render device and a small card database.

#include "game/data/CardDatabase.h"
#include "game/menu/character/CharaTablesTestSupport.h"
#include "game/menu/character/MenuCharaFaceLoader.h"
#include "game/menu/character/MenuCharaSpritePath.h"
#include "game/render/SharedFileCache.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextTestSupport.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "engine/core/Log.h"
#include "engine/graphics/SpriteRenderer.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/SampleCharaFaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

class MenuCharaFaceTest : public ArchiveTest {
protected:
    static constexpr int32_t kMenuArchive = 3;
    static constexpr int32_t kMox7Archive = 8;

    void SetUp() override {
        ArchiveTest::SetUp();
        LogChannelRegistry::GetInstance()->ClearAllHistories(); // log counts are per test
        m_savedLanguage = MessageTable::GetInstance().language;
        MessageTable::GetInstance().language = 0;
        std::vector<::Velk::Tools::PackEntry> menu;
        for (const ::Velk::Tools::SampleCharaFace& face : {::Velk::Tools::SampleCharaFace{"ABC", "B1"},
                                                           ::Velk::Tools::SampleCharaFace{"DEF", "B2"}}) {
            for (const ::Velk::Tools::SampleCharaFaceFile& file : ::Velk::Tools::MakeCharaFaceFiles(face, 2)) {
                menu.push_back({Below(file.path, "resource/Menu/"), file.bytes, false, ""});
            }
        }
        WriteArchive(kMenuArchive, menu);
        WriteArchive(kMox7Archive, {{Below(::Velk::Tools::kSampleCharaCommonLayoutPath, "resource/mox7/"),
                                     ::Velk::Tools::MakeCharaCommonLayout(), false, ""}});
        Platform::Archive::Harness::SetManualServer(true);
        ASSERT_EQ(1, StartManager());
        SpriteRenderer::GetInstance().Initialize(nullptr);
        m_gpu = std::make_unique<TextTesting::TextGpu>();
        m_layouts = std::make_unique<LayoutAnimManager>();
        m_layouts->AttachPool(std::make_unique<LayoutAnimPool>());
        m_cache = std::make_unique<SharedFileCache>();
    }

    void TearDown() override {
        m_cache.reset();
        m_layouts.reset();
        m_gpu.reset();
        SpriteRenderer::GetInstance().Finalize();
        ResetCharaGameData();
        MessageTable::GetInstance().language = m_savedLanguage;
        ArchiveTest::TearDown();
    }

    static std::string Below(const std::string& path, const std::string& prefix) {
        return path.substr(prefix.size());
    }

    // Publishes a card database of the given (name, code, variant code, form) cards, all valid.
    struct Card {
        std::string name;
        std::string code;
        std::string variantCode;
        int32_t form = 0;
    };
    static void PublishCards(const std::vector<Card>& cards) {
        ::Velk::Tools::CardDatabaseWriter writer;
        for (const Card& card : cards) {
            ::Velk::Tools::CardDataCard record;
            record.characterName = card.name;
            record.characterCode = card.code;
            record.variantCode = card.variantCode;
            record.formNumber = card.form;
            writer.AddCard(record);
        }
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
    }

    // One server step: every load started before it finishes.
    static void Step() { Platform::Archive::ExecuteServer(); }

    // The loads of an archive entry path (below the archive's folder) so far.
    static size_t LoadsOf(const std::string& path) {
        size_t count = 0;
        for (const Platform::Archive::Harness::LoadRecord& load : Platform::Archive::Harness::Loads()) {
            count += load.path == path ? 1 : 0;
        }
        return count;
    }

    // Face paths of the two faces in the archives, and of one that has no files.
    static std::string FaceAbc() { return Menu::MenuCharaSpritePath("ABC", "B10"); }
    static std::string FaceDef() { return Menu::MenuCharaSpritePath("DEF", "B20"); }
    static std::string FaceMissing() { return Menu::MenuCharaSpritePath("GHI", "B10"); }

    std::unique_ptr<TextTesting::TextGpu> m_gpu;
    std::unique_ptr<LayoutAnimManager> m_layouts;
    std::unique_ptr<SharedFileCache> m_cache;
    int32_t m_savedLanguage = 0;
};

} // namespace Vantor::Velk::TestSupport
