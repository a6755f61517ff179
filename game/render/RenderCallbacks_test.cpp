#include "game/render/RenderCallbacks.h"

#include "engine/core/Application.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/render/RenderTestSupport.h"
#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/layout/PlayerViewportHolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor::Velk {
namespace {

using RenderTesting::RecordedPacket;

// Counts its draws and the context they were given.
class CountingDrawable : public Drawable {
public:
    void Draw(Kestra::EmDrawContext& context) override {
        ++draws;
        last = &context;
        // What it draws lands in the recording between the clear and the layer change.
        context.commandContext.ClearTarget(1, 0x01020304u, 1.0f, 0);
    }
    int draws = 0;
    Kestra::EmDrawContext* last = nullptr;
};

int g_renderCallbacksTimeUploads = 0;
void RenderCallbacksCountTimeUpload(Kestra::EmDrawContext&) {
    ++g_renderCallbacksTimeUploads;
}

class RenderCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each call resets all 63 layers of the form render states: a large recording.
        bench.Start(true, 1 << 21, 1 << 15);
        RenderTargetTable* table = RenderManager::GetInstance().GetRenderTargetTable();
        RenderTargetDescription colour;
        colour.width = 256;
        colour.height = 128;
        targets.colour = table->Create(colour);
        RenderTargetDescription depth;
        depth.kind = RenderTargetKind::kDepth;
        depth.formatIndex = 7;
        depth.width = 256;
        depth.height = 128;
        targets.depth = table->Create(depth);
        ASSERT_NE(table->Get(targets.colour), nullptr);
        ASSERT_NE(table->Get(targets.depth), nullptr);
        g_renderCallbacksTimeUploads = 0;
        SetTimeConstantUpload(&RenderCallbacksCountTimeUpload);
    }
    void TearDown() override {
        SetTimeConstantUpload(nullptr);
        bench.Stop();
    }

    RenderTesting::RenderTestBench bench;
    RenderTargetPair targets;
};

TEST_F(RenderCallbacksTest, RenderLayerIntoTargetDrawsThroughPlayerZeroIntoThePair) {
    PlayerViewportHolder viewports;
    FormDrawLayer layer;
    layer.ResetState();
    CountingDrawable drawable;
    RenderLayerIntoTarget(targets, drawable);
    EXPECT_EQ(drawable.draws, 1);
    EXPECT_EQ(drawable.last, bench.context);
    EXPECT_EQ(g_renderCallbacksTimeUploads, 1);
    EXPECT_EQ(layer.GetState(), 16);
    EXPECT_EQ(viewports.GetViewport()->GetCurrentPlayer(), -1) << "the view is ended again";

    const RenderTarget* colour = RenderManager::GetInstance().GetRenderTargetTable()->Get(targets.colour);
    const RenderTarget* depth = RenderManager::GetInstance().GetRenderTargetTable()->Get(targets.depth);
    // In order: the pair bound and applied, the double-height viewport, the black clear, the
    // drawable, the view's own back buffer.
    std::vector<std::string> steps;
    uint32_t drawnLayerKey = 0;
    const std::vector<RecordedPacket> packets = bench.Packets();
    for (size_t i = 0; i < packets.size(); ++i) {
        const RecordedPacket& p = packets[i];
        if (p.opcode == static_cast<uint32_t>(PacketOpcode::SetRenderTargetView) &&
            reinterpret_cast<const void*>(p.words[2]) == colour->views) {
            steps.push_back("colour");
        } else if (p.opcode == static_cast<uint32_t>(PacketOpcode::SetDepthTargetView) &&
                   reinterpret_cast<const void*>(p.words[1]) == depth->views) {
            steps.push_back("depth");
        } else if (p.opcode == static_cast<uint32_t>(PacketOpcode::ApplyTargets) && !steps.empty() &&
                   steps.back() == "depth") {
            steps.push_back("apply");
        } else if (p.opcode == static_cast<uint32_t>(PacketOpcode::Clear) && p.words[1] == 0x3F &&
                   !steps.empty() && steps.back() == "apply") {
            EXPECT_EQ(p.FloatAt(5), 1.0f); // opaque black
            EXPECT_EQ(p.FloatAt(2), 0.0f);
            steps.push_back("clear");
        } else if (p.opcode == static_cast<uint32_t>(PacketOpcode::Clear) && p.words[1] == 1) {
            steps.push_back("draw");
            drawnLayerKey = p.key;
        } else if (p.opcode == static_cast<uint32_t>(PacketOpcode::SetViewTargets)) {
            EXPECT_EQ(p.words[1], 0u);
            steps.push_back("back buffer");
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"colour", "depth", "apply", "clear", "draw", "back buffer"}));
    EXPECT_EQ(drawnLayerKey >> 30, 0u) << "the target group is 0";
    bool doubleHeight = false;
    for (const RecordedPacket& p : packets) {
        if (p.opcode == static_cast<uint32_t>(PacketOpcode::SetViewport) && p.FloatAt(4) == 1.0f) {
            doubleHeight = doubleHeight || (p.words[1] == 0 && p.words[2] == ((256u << 16) | 256u));
        }
    }
    EXPECT_TRUE(doubleHeight) << "viewport (0, 0, 256, 256) for a 256 x 128 target";
}

TEST_F(RenderCallbacksTest, TwentyCallsLeaveTheLayerAt59) {
    PlayerViewportHolder viewports;
    FormDrawLayer layer;
    layer.ResetState();
    CountingDrawable drawable;
    for (int i = 0; i < 20; ++i) {
        RenderLayerIntoTarget(targets, drawable);
    }
    EXPECT_EQ(drawable.draws, 20);
    EXPECT_EQ(layer.GetState(), 59);
    // The last layer applied is 59 as well.
    bool applied59 = false;
    for (const CommandBlockEntry* block = bench.writer->BlocksBegin(); block != bench.writer->BlocksEnd(); ++block) {
        applied59 = applied59 || ((block->key >> 24) & 0x3F) == 59;
    }
    EXPECT_TRUE(applied59);
}

TEST_F(RenderCallbacksTest, NothingIsDrawnWithoutAViewToBegin) {
    CountingDrawable drawable;
    RenderLayerIntoTarget(targets, drawable); // no player viewport exists
    EXPECT_EQ(drawable.draws, 0);
    PlayerViewportHolder viewports;
    Kestra::EmDrawContext* context = nullptr;
    ASSERT_TRUE(viewports.GetViewport()->Begin(1, &context, -1));
    const size_t words = bench.Words();
    RenderLayerIntoTarget(targets, drawable); // player 1 is begun: player 0 is refused
    EXPECT_EQ(drawable.draws, 0);
    EXPECT_EQ(bench.Words(), words);
    viewports.GetViewport()->End();
    SetTimeConstantUpload(nullptr);
    RenderLayerIntoTarget(targets, drawable); // no upload installed: drawn all the same
    EXPECT_EQ(drawable.draws, 1);
    EXPECT_EQ(g_renderCallbacksTimeUploads, 0);
}

TEST_F(RenderCallbacksTest, DrawViewTextureDrawsTheTargetOverTheView) {
    const Application* application = Application::GetInstance();
    ASSERT_GE(application->GetViewportCount(), 1);
    DrawViewTexture(targets, bench.context, 0);
    const RenderTarget* colour = RenderManager::GetInstance().GetRenderTargetTable()->Get(targets.colour);
    bool textureBound = false;
    const RecordedPacket* draw = nullptr;
    const std::vector<RecordedPacket> packets = bench.Packets();
    for (const RecordedPacket& p : packets) {
        if (p.opcode == static_cast<uint32_t>(PacketOpcode::SetShaderResourceNative) && p.words[2] == 0 &&
            reinterpret_cast<const void*>(p.words[3]) == colour->shaderResourceView) {
            textureBound = true;
        }
        if (p.opcode == static_cast<uint32_t>(PacketOpcode::DrawUser)) {
            draw = &p;
            EXPECT_EQ(p.DepthMode(), 13u);
        }
    }
    EXPECT_TRUE(textureBound);
    ASSERT_NE(draw, nullptr);
    const std::vector<std::string> techniques = bench.BoundTechniques();
    EXPECT_EQ(techniques, (std::vector<std::string>{"Decal"}));
    float v[20];
    std::memcpy(v, reinterpret_cast<const void*>(draw->words[5]), sizeof(v));
    const Vantor::Viewport& view = application->GetViewport(0);
    // Top-left, top-right, bottom-left, bottom-right; v from the view index to index + 1.
    EXPECT_EQ(v[5], static_cast<float>(view.width));
    EXPECT_EQ(v[11], static_cast<float>(view.height));
    EXPECT_EQ(v[4], 0.0f);
    EXPECT_EQ(v[19], 1.0f);
    EXPECT_EQ(bench.context->commandContext.GetStackDepth(), 0u);

    // A view the application lacks, or no context: nothing.
    bench.ClearRecording();
    DrawViewTexture(targets, bench.context, application->GetViewportCount());
    DrawViewTexture(targets, bench.context, -1);
    DrawViewTexture(targets, nullptr, 0);
    EXPECT_EQ(bench.Words(), 0u);
}

} // namespace
} // namespace Vantor::Velk
