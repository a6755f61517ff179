#pragma once
// Test support of the layout module (header-only; production code does not use it): a sprite
// renderer and layout manager brought up for one test, sprite sheets served from a test archive, a
// draw context recording into a buffer, and a reader of the recorded packets.

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "tools/LayoutFileWriter.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::LayoutTesting {

// Scenes: 0 "Root" (node 0, 30 frames, child scene 1), 1 "Child" (node 1), 2 "Root" again (node 2),
// 3 "Empty" (no drawable), 4 "Loop" (node 3, looping position track of 20 frames).
inline ::Velk::Tools::LayoutFileSpec TreeLayoutSpec() {
    using namespace ::Velk::Tools;
    LayoutFileSpec spec;
    for (int i = 0; i < 4; ++i) {
        LayoutNodeSpec node;
        node.length = i == 3 ? 20 : 30;
        node.rect = {-10.0f, -5.0f, 10.0f, 5.0f};
        node.name = "node" + std::to_string(i);
        node.position = MakeLayoutTrack(static_cast<int16_t>(node.length), i == 3, {0, 10});
        node.position->keys[0].value = {100.0f + i, 50.0f, 7.0f, 1.0f};
        node.position->keys[1].value = {200.0f, 80.0f, 7.0f, 1.0f};
        spec.nodes.push_back(node);
    }
    spec.scenes = {{"Root", 0, 0, {1}}, {"Child", 0, 1, {}}, {"Root", 0, 2, {}}, {"Empty", 0, -1, {}}, {"Loop", 0, 3, {}}};
    return spec;
}

inline std::vector<uint8_t> LayoutNamed(const std::vector<std::string>& names) {
    return ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout(names, 10));
}

// Counts of recorded packets by opcode.
inline int CountPackets(const uint64_t* begin, const uint64_t* end, PacketOpcode opcode) {
    int count = 0;
    for (const uint64_t* at = begin; at < end;) {
        const uint32_t words = static_cast<uint32_t>(*at & 0xFFFFu);
        if (PacketOpcodeOf(*at) == static_cast<uint32_t>(opcode)) {
            ++count;
        }
        at += words == 0 ? 1 : words;
    }
    return count;
}

// A draw context recording into its own buffer.
class RecordingDrawContext {
public:
    RecordingDrawContext() : packets(1 << 16, 0) {
        auto owned = std::make_unique<FixedCommandWriter>();
        owned->SetBuffers(packets.data(), nullptr);
        writer = owned.get();
        context.commandContext.AttachWriter(std::move(owned));
    }
    ~RecordingDrawContext() { Clear(); }
    RecordingDrawContext(const RecordingDrawContext&) = delete;
    RecordingDrawContext& operator=(const RecordingDrawContext&) = delete;
    int Count(PacketOpcode opcode) const { return CountPackets(packets.data(), writer->PacketPosition(), opcode); }
    // Throws the recorded packets away (dropping the references they hold).
    void Clear() {
        ReleaseRecordedPackets(packets.data(), writer->PacketPosition());
        writer->Reset();
    }

    std::vector<uint64_t> packets;
    FixedCommandWriter* writer = nullptr;
    Kestra::EmDrawContext context;
};

// Sprite renderer, registry with the test layouts in the battle slot (2 layouts), the technique slot
// (one ".ems") and the common menu slot, and a manager with its pool.
class LayoutModuleTest : public TestSupport::ArchiveTest {
protected:
    static constexpr int32_t kMox7 = 8;

    void SetUp() override {
        TestSupport::ArchiveTest::SetUp();
        SpriteRenderer::GetInstance().Initialize(nullptr);
        tree = ::Velk::Tools::WriteLayoutFile(TreeLayoutSpec());
        using ::Velk::Tools::BuildEmbContainer;
        const std::vector<uint8_t> images = BuildEmbContainer({{"", TestSupport::Bytes("image")}}, false);
        // 23 layouts: 0 the tree, 1 "A" and "B", 2 the menu fades (scenes 0-9 of 100 frames), 21 the
        // battle fades (scenes 0-3), 22 "Other", "Fade_in_White", "Fade_out_White"; the rest "Filler".
        std::vector<::Velk::Tools::EmbEntry> layouts;
        std::vector<::Velk::Tools::EmbEntry> textures;
        for (int i = 0; i < 23; ++i) {
            std::vector<uint8_t> layout = LayoutNamed({"Filler"});
            if (i == 0) {
                layout = tree;
            } else if (i == 1) {
                layout = LayoutNamed({"A", "B"});
            } else if (i == 2) {
                layout = ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout(
                    {"M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"}, 100));
            } else if (i == 21) {
                layout = ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout({"B0", "B1", "B2", "B3"}, 100));
            } else if (i == 22) {
                layout = ::Velk::Tools::WriteLayoutFile(
                    ::Velk::Tools::MakeSimpleLayout({"Other", "Fade_in_White", "Fade_out_White"}, 100));
            }
            layouts.push_back({"", layout});
            textures.push_back({"", images});
        }
        // The common window package: files 0 and 5 are timer layouts (digits: a 10-key pattern track),
        // files 3 and 4 the button prompt layouts (scenes "Button0".."Button22" of 160 frames).
        std::vector<std::string> buttons;
        for (int i = 0; i < 23; ++i) {
            buttons.push_back("Button" + std::to_string(i));
        }
        std::vector<::Velk::Tools::EmbEntry> windows;
        std::vector<::Velk::Tools::EmbEntry> windowTextures;
        for (int i = 0; i < 6; ++i) {
            std::vector<uint8_t> layout = LayoutNamed({"Window"});
            if (i == 0 || i == 5) {
                layout = LayoutNamed(
                    {"Timer_Back", "Timer_Figure_10", "Timer_Figure_01", "Timer_Figure_Danger_S", "Timeout"});
            } else if (i == 3 || i == 4) {
                layout = ::Velk::Tools::WriteLayoutFile(::Velk::Tools::MakeSimpleLayout(buttons, 160));
            }
            windows.push_back({"", layout});
            windowTextures.push_back({"", images});
        }
        WriteArchive(kMox7, {
                                {"pack/window.emb", BuildEmbContainer(windows, false), false, ""},
                                {"pack/window_tex.emb", BuildEmbContainer(windowTextures, false), false, ""},
                                {"pack/battle.emb", BuildEmbContainer(layouts, false), false, ""},
                                {"pack/battle_tex.emb", BuildEmbContainer(textures, false), false, ""},
                                {"pack/waza.ems", LayoutNamed({"Waza"}), false, ""},
                            });
        ASSERT_EQ(StartManager(), 1);
        registry = std::make_unique<NamedResourceRegistry>();
        registry->FixedId(NamedResourceRegistry::kBattleSprites) = registry->Acquire("mox7/pack/battle", 0, 0);
        registry->FixedId(NamedResourceRegistry::kTechniqueSprites) = registry->Acquire("mox7/pack/waza", 0, 1);
        registry->FixedId(NamedResourceRegistry::kMenuCommonSprites) = registry->Acquire("mox7/pack/battle", 0, 0);
        registry->FixedId(NamedResourceRegistry::kCommonWindowSprites) = registry->Acquire("mox7/pack/window", 0, 0);
        ASSERT_TRUE(registry->IsReady(registry->FixedId(NamedResourceRegistry::kBattleSprites)));
        manager = std::make_unique<LayoutAnimManager>();
        manager->AttachPool(std::make_unique<LayoutAnimPool>());
    }

    void TearDown() override {
        manager.reset();
        registry.reset();
        SpriteRenderer::GetInstance().Finalize();
        TestSupport::ArchiveTest::TearDown();
    }

    LayoutAnimPool& Pool() { return *manager->GetPool(); }

    std::vector<uint8_t> tree;
    std::unique_ptr<NamedResourceRegistry> registry;
    std::unique_ptr<LayoutAnimManager> manager;
};

} // namespace Vantor::Velk::LayoutTesting
