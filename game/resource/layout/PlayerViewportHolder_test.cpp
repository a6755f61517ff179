#include "game/resource/layout/PlayerViewportHolder.h"

#include "engine/graphics/RenderManager.h"
#include "game/resource/MessageWindow.h"

#include <cstring>
#include "game/resource/layout/LayoutTestSupport.h"

namespace Vantor::Velk {
namespace {

class PlayerViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderManagerParams params;
        params.viewCount = 1;
        params.textureTableSize = 4;
        params.samplerPoolSize = 3;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        params.spareTableASize = 2;
        params.spareTableBSize = 2;
        RenderManager::GetInstance().Initialize(params);
        ASSERT_EQ(RenderManager::GetInstance().GetViewCount(), 1);
        packets.assign(4096, 0);
        blocks.assign(256, CommandBlockEntry{});
        auto owned = std::make_unique<FixedCommandWriter>();
        owned->SetBuffers(packets.data(), blocks.data());
        writer = owned.get();
        RenderManager::GetInstance().GetView(0)->commandContext.AttachWriter(std::move(owned));
    }
    void TearDown() override { RenderManager::GetInstance().Shutdown(); }

    // The first packet of the opcode, or null.
    const uint64_t* Find(PacketOpcode opcode) const {
        for (const uint64_t* at = packets.data(); at < writer->PacketPosition();) {
            if (PacketOpcodeOf(*at) == static_cast<uint32_t>(opcode)) {
                return at;
            }
            const uint32_t words = static_cast<uint32_t>(*at & 0xFFFFu);
            at += words == 0 ? 1 : words;
        }
        return nullptr;
    }
    static float FloatOf(uint64_t word) {
        const auto bits = static_cast<uint32_t>(word);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    int Count(PacketOpcode opcode) const {
        return LayoutTesting::CountPackets(packets.data(), writer->PacketPosition(), opcode);
    }

    std::vector<uint64_t> packets;
    std::vector<CommandBlockEntry> blocks;
    FixedCommandWriter* writer = nullptr;
};

TEST_F(PlayerViewportTest, BeginBindsClearsAndSetsTheViewportEndRestores) {
    PlayerViewportHolder holder;
    PlayerViewport* viewport = holder.GetViewport();
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->End(), -1);
    Kestra::EmDrawContext* context = nullptr;
    EXPECT_FALSE(viewport->Begin(2, &context, -1));
    EXPECT_EQ(viewport->GetCurrentPlayer(), -1);

    // Player 1 with one draw context: takes context 0, view slot 1.
    ASSERT_TRUE(viewport->Begin(1, &context, -1));
    EXPECT_EQ(context, RenderManager::GetInstance().GetView(0));
    EXPECT_EQ(context->commandContext.GetState().pass, 1u);
    EXPECT_FALSE(viewport->Begin(0, &context, -1)); // nested: refused, the first binding stays
    EXPECT_EQ(viewport->GetCurrentPlayer(), 1);
    EXPECT_EQ(Count(PacketOpcode::Clear), 1);
    const uint64_t* clear = Find(PacketOpcode::Clear);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear[1], 63u); // colour, depth and stencil
    EXPECT_EQ(FloatOf(clear[2]), 0.0f);
    EXPECT_EQ(FloatOf(clear[5]), 1.0f); // opaque black
    EXPECT_EQ(FloatOf(clear[6]), 1.0f); // depth
    EXPECT_EQ(clear[7], 0u);            // stencil
    EXPECT_EQ(Count(PacketOpcode::SetViewport), 1);
    const uint64_t* viewportPacket = Find(PacketOpcode::SetViewport);
    ASSERT_NE(viewportPacket, nullptr);
    EXPECT_EQ(FloatOf(viewportPacket[3]), 0.0f);
    EXPECT_EQ(FloatOf(viewportPacket[4]), 1.0f);
    const RenderCommandContext::Viewport& current = context->commandContext.GetState().viewport;
    EXPECT_EQ(current.maxDepth, 1.0f);

    EXPECT_EQ(viewport->End(), 1);
    EXPECT_EQ(viewport->GetCurrentPlayer(), -1);
    EXPECT_EQ(viewport->GetDrawContext(1), nullptr);
    EXPECT_EQ(Count(PacketOpcode::SetViewport), 2);
    EXPECT_EQ(context->commandContext.GetStackDepth(), 0u);

    ASSERT_TRUE(viewport->Begin(0, nullptr, 1));
    EXPECT_EQ(RenderManager::GetInstance().GetView(0)->commandContext.GetState().pass, 1u);
    EXPECT_EQ(viewport->End(), 0);
}

TEST_F(PlayerViewportTest, EndDrawsTheOverlayMessageWindowWhileItIsShown) {
    PlayerViewportHolder holder;
    PlayerViewport* viewport = holder.GetViewport();
    ASSERT_NE(viewport, nullptr);
    MessageWindow overlay;
    MessageWindow::SetShared(nullptr, &overlay);
    ASSERT_TRUE(viewport->Begin(0, nullptr, -1));
    viewport->End();
    EXPECT_EQ(Count(PacketOpcode::DrawUser), 0); // an idle window draws nothing

    ASSERT_TRUE(overlay.Open(7, 8, 0.0f, 0x80000000u));
    ASSERT_TRUE(viewport->Begin(0, nullptr, -1));
    viewport->End();
    EXPECT_EQ(Count(PacketOpcode::DrawUser), 1); // its dimmer

    MessageWindow::SetShared(nullptr, nullptr);
    ASSERT_TRUE(viewport->Begin(0, nullptr, -1));
    viewport->End();
    EXPECT_EQ(Count(PacketOpcode::DrawUser), 1);
}

TEST(PlayerViewportWithoutViewsTest, BeginWithoutADrawContextIsRefused) {
    ASSERT_FALSE(RenderManager::GetInstance().IsInitialized());
    PlayerViewport viewport;
    EXPECT_FALSE(viewport.Begin(0, nullptr, -1));
    EXPECT_EQ(viewport.GetCurrentPlayer(), -1);
    EXPECT_EQ(viewport.End(), -1);
}

TEST_F(PlayerViewportTest, BindingMapsPlayersToViewports) {
    PlayerViewportBinding binding;
    EXPECT_EQ(binding.ViewportOf(1), 1);
    EXPECT_TRUE(binding.Bind(1, 0));
    EXPECT_EQ(binding.ViewportOf(1), 0);
    EXPECT_FALSE(binding.Bind(2, 0));
    EXPECT_EQ(binding.ViewportOf(-1), -1);
}

} // namespace
} // namespace Vantor::Velk
