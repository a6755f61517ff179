#include "game/render/PostEffects.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"
#include "game/render/PostEffectHolder.h"
#include "game/render/PostEffectManager.h"
#include "game/render/RenderTestSupport.h"
#include "game/resource/form/FormDrawLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using RenderTesting::RecordedPacket;

class PostEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bench.Start();
        holder = std::make_unique<PostEffectHolder>();
        manager = holder->GetManager();
        ASSERT_NE(manager, nullptr);
        SetUpChain();
    }
    void TearDown() override {
        holder.reset();
        bench.Stop();
    }

    // The game root's five set-up steps.
    void SetUpChain() {
        manager->ReleaseResources();
        manager->CreateColorTargets();
        manager->CreateDepthTargets();
        manager->CreateSampler();
        manager->SetUpPasses();
    }

    RenderTarget* Target(uint32_t handle) const {
        return RenderManager::GetInstance().GetRenderTargetTable()->Get(handle);
    }

    void Frame() {
        PostEffects::BeginScene(*bench.context);
        PostEffects::EndScene(*bench.context);
    }

    // The packets of draws (DrawUser) in recording order.
    std::vector<RecordedPacket> Draws() const {
        std::vector<RecordedPacket> out;
        for (const RecordedPacket& packet : bench.Packets()) {
            if (packet.opcode == static_cast<uint32_t>(PacketOpcode::DrawUser)) {
                out.push_back(packet);
            }
        }
        return out;
    }

    // The four floats of the first one-register upload of that opcode to that register, if any.
    bool Register(PacketOpcode opcode, uint32_t index, float out[4]) const {
        for (const RecordedPacket& packet : bench.Packets()) {
            if (packet.opcode == static_cast<uint32_t>(opcode) && static_cast<uint32_t>(packet.words[1]) == index) {
                std::memcpy(out, packet.words + 4, 16);
                return true;
            }
        }
        return false;
    }

    RenderTesting::RenderTestBench bench;
    FormDrawLayer drawLayer;
    std::unique_ptr<PostEffectHolder> holder;
    PostEffectManager* manager = nullptr;
};

TEST_F(PostEffectsTest, TargetsAndSamplerComeFromTheTablesAtTheScreenSize) {
    const uint32_t widths[] = {1280, 1280, 1280, 640, 320, 320, 1280, 1280};
    const uint32_t heights[] = {720, 720, 720, 360, 180, 180, 720, 720};
    for (int32_t i = 0; i < PostEffectManager::kColorTargetCount; ++i) {
        const RenderTarget* target = Target(manager->colorTargets[i]);
        ASSERT_NE(target, nullptr) << i;
        EXPECT_EQ(target->kind, RenderTargetKind::kColor);
        EXPECT_EQ(target->width, widths[i]) << i;
        EXPECT_EQ(target->height, heights[i]) << i;
    }
    const int32_t kinds[] = {RenderTargetKind::kDepth, RenderTargetKind::kMultisampledDepth, RenderTargetKind::kDepth};
    const uint32_t depthWidths[] = {1280, 320, 1280};
    for (int32_t i = 0; i < PostEffectManager::kDepthTargetCount; ++i) {
        const RenderTarget* target = Target(manager->depthTargets[i]);
        ASSERT_NE(target, nullptr) << i;
        EXPECT_EQ(target->kind, kinds[i]);
        EXPECT_EQ(target->formatIndex, PostEffectManager::kDepthFormat);
        EXPECT_EQ(target->width, depthWidths[i]);
    }
    EXPECT_NE(SamplerStatePool::GetInstance()->Resolve(manager->sampler), nullptr);

    // Shutdown: every handle and the sampler go back to -1 and the table no longer knows them.
    const uint32_t first = manager->colorTargets[0];
    manager->ReleaseResources();
    EXPECT_EQ(Target(first), nullptr);
    EXPECT_EQ(manager->colorTargets[7], kPostEffectKeep);
    EXPECT_EQ(manager->depthTargets[2], kPostEffectKeep);
    EXPECT_EQ(manager->sampler, kPostEffectKeep);
    EXPECT_EQ(manager->GetPass(25)->layer, -1);
    EXPECT_FALSE(manager->GetPass(25)->callback);
}

TEST_F(PostEffectsTest, PassTable) {
    using Callback = void (*)(Kestra::EmDrawContext&, int32_t);
    constexpr int kNoTarget = -1; // -1 keeps the binding
    constexpr int kUnbound = -2;  // 0 unbinds it
    struct Case {
        int32_t pass;
        Callback callback;
        int32_t layer;
        int32_t depthMode;
        int colour0; // colour target index, or the two values above
        int depth;   // depth target index, or the two values above
        int texture; // colour target sampled in slot 0, or -1 for none
        int32_t viewportMode;
        uint32_t overrides;
    };
    const Case cases[] = {
        {0, TargetsOnlyPassCallback, 0, 11, 0, 0, -1, 0, 0},
        {1, nullptr, 1, 0, kNoTarget, kNoTarget, -1, 0, 0},
        {2, CopyPassCallback, 5, 0, 2, kNoTarget, 0, 1, 0},
        {14, CopyPassCallback, 10, 9, 3, kUnbound, 2, 2, 0},
        {15, CopyPassCallback, 10, 9, 4, kUnbound, 3, 3, 0},
        {16, NineConePassCallback, 10, 9, 5, kUnbound, 4, 3, 0},
        {17, FocusDofPassCallback, 10, 9, 2, kUnbound, 5, 1, PostEffectOverride::kBlend | PostEffectOverride::kWriteMasks},
        {22, AfterimagePassCallback, 10, 0, 2, kUnbound, 6, 1, PostEffectOverride::kBlend},
        {24, CopyPassCallback, 11, 0, 6, kUnbound, 2, 1, 0},
        {25, FinalPassCallback, 11, 0, kNoTarget, kNoTarget, 2, 1, 0},
        {3, nullptr, -1, 0, kNoTarget, kNoTarget, -1, 0, 0},
        {23, nullptr, -1, 0, kNoTarget, kNoTarget, -1, 0, 0},
        {26, nullptr, -1, 0, kNoTarget, kNoTarget, -1, 0, 0},
    };
    auto handleOf = [](int index, const uint32_t* table) {
        return index == kNoTarget ? kPostEffectKeep : index == kUnbound ? 0u : table[index];
    };
    ASSERT_EQ(manager->passes.size(), 27u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        const PostEffectPass& pass = *manager->GetPass(c.pass);
        if (c.callback == nullptr) {
            EXPECT_FALSE(pass.callback);
        } else {
            ASSERT_TRUE(pass.callback);
            ASSERT_NE(pass.callback.target<Callback>(), nullptr);
            EXPECT_EQ(*pass.callback.target<Callback>(), c.callback);
        }
        EXPECT_EQ(pass.layer, c.layer);
        EXPECT_EQ(pass.depthMode, c.depthMode);
        EXPECT_EQ(pass.targetsA.colour0, handleOf(c.colour0, manager->colorTargets));
        EXPECT_EQ(pass.targetsA.colour1, c.pass == 0 ? manager->colorTargets[1] : kPostEffectKeep);
        EXPECT_EQ(pass.targetsA.depth, handleOf(c.depth, manager->depthTargets));
        EXPECT_EQ(pass.viewport.mode, c.viewportMode);
        EXPECT_EQ(pass.overrideFlags, c.overrides);
        EXPECT_EQ(pass.targetsB.flags, 0u);
        if (c.texture >= 0) {
            EXPECT_NE(pass.targetsA.flags & PostEffectTargetFlag::kTextures, 0u);
            EXPECT_EQ(pass.targetsA.textures[0].texture, manager->colorTargets[c.texture]);
            EXPECT_EQ(pass.targetsA.textures[0].sampler, manager->sampler);
            EXPECT_EQ(pass.targetsA.textures[0].slot, 0u);
        } else {
            EXPECT_EQ(pass.targetsA.flags & PostEffectTargetFlag::kTextures, 0u);
        }
    }
    const PostEffectPass& clear = *manager->GetPass(0);
    EXPECT_EQ(clear.targetsA.flags, PostEffectTargetFlag::kBind | PostEffectTargetFlag::kClear);
    EXPECT_EQ(clear.targetsA.clearFlags, 63u);
    EXPECT_EQ(clear.targetsA.clearColour, 0xFF000000u);
    const PostEffectPass& focus = *manager->GetPass(17);
    EXPECT_EQ(focus.targetsA.textureCount, 2);
    EXPECT_EQ(focus.targetsA.textures[1].texture, manager->depthTargets[0]);
    EXPECT_EQ(focus.targetsA.textures[1].slot, 1u);
    EXPECT_EQ(focus.blend, kPostEffectBlendAlpha);
    EXPECT_EQ(focus.writeMasks[0], 7u);
    EXPECT_EQ(focus.writeMasks[1], 0u);
    EXPECT_EQ(manager->GetPass(16)->viewport.filter[0], 0.5f);
    EXPECT_EQ(manager->GetPass(16)->viewport.filter[1], 0.5f);
    EXPECT_EQ(manager->GetPass(22)->blend, kPostEffectBlendAlpha);
    EXPECT_EQ(manager->GetPass(25)->targetsA.useViewBackBuffer, 1);
    EXPECT_EQ(manager->GetPassViewport(27), nullptr);
    EXPECT_EQ(manager->GetPassViewport(-1), nullptr);
}

TEST_F(PostEffectsTest, WithoutEitherSwitchBeginAndEndSceneDoNothing) {
    drawLayer.SetState(20);
    for (int32_t forced : {0, 2}) {
        manager->forcedSwitch = forced;
        manager->requestSwitch = 0;
        Frame();
        EXPECT_EQ(bench.Words(), 0u) << forced;
        EXPECT_EQ(drawLayer.GetState(), 20);
        EXPECT_EQ(manager->GetPass(0)->enabled, 0);
    }
    // Forced on: the chain runs and the layer comes back, the saved value becomes 12.
    manager->forcedSwitch = 1;
    PostEffects::BeginScene(*bench.context);
    EXPECT_EQ(drawLayer.GetState(), 1);
    EXPECT_EQ(drawLayer.GetSavedLayer(), 20);
    EXPECT_EQ(manager->sceneActive, 1);
    EXPECT_EQ(bench.context->viewSettings.value, 4);
    EXPECT_EQ(bench.context->viewSettings.switches[1], 1);
    PostEffects::EndScene(*bench.context);
    EXPECT_GT(bench.Words(), 0u);
    EXPECT_EQ(drawLayer.GetState(), 20);
    EXPECT_EQ(drawLayer.GetSavedLayer(), 12);
    EXPECT_EQ(manager->sceneActive, 0);
    for (int32_t pass : {0, 1, 2, 24, 25}) {
        EXPECT_EQ(manager->GetPass(pass)->enabled, 0) << pass;
    }
    EXPECT_EQ(bench.context->commandContext.GetStackDepth(), 0u);

    // No holder at all: nothing either.
    holder.reset();
    bench.ClearRecording();
    Frame();
    PostEffects::SetDepthOfField(1);
    PostEffects::ResetSwitches();
    EXPECT_EQ(bench.Words(), 0u);
}

TEST_F(PostEffectsTest, BeginSceneHandsTheSceneParametersToTheContext) {
    manager->requestSwitch = 1;
    holder->parameters.colour[0] = 0.5f;
    holder->parameters.colour[1] = -1.0f;
    holder->parameters.colour[2] = 2.0f;
    holder->parameters.colourScale = 2.0f;
    PostEffects::BeginScene(*bench.context);
    const ViewSettings& settings = bench.context->viewSettings;
    EXPECT_EQ(settings.switches[0], 0);
    EXPECT_EQ(settings.switches[1], 1);
    EXPECT_EQ(settings.sceneColour[0], 1.0f);
    EXPECT_EQ(settings.sceneColour[1], 0.0f);
    EXPECT_EQ(settings.sceneColour[2], 4.0f);
    EXPECT_EQ(settings.sceneFactor, 0.1f);
    EXPECT_EQ(settings.sceneRangeStart, 0.1f);
    EXPECT_EQ(settings.sceneRangeEnd, 20.0f);
    PostEffects::EndScene(*bench.context);
    EXPECT_EQ(settings.switches[1], 0);
}

TEST_F(PostEffectsTest, MergedFrameRunsTheTargetsThenTheSceneThenTheEffectLayers) {
    manager->requestSwitch = 1;
    PostEffects::SetDepthOfField(1);
    PostEffects::BeginScene(*bench.context);
    // The scene: one clear as a marker, recorded in the scene pass's block.
    bench.context->commandContext.ClearTarget(1, 0x12345678u, 1.0f, 0);
    PostEffects::EndScene(*bench.context);

    // In the order the device runs them: the layers never go down, and every marker comes in the
    // layer it belongs to.
    std::vector<uint32_t> drawLayers;
    uint32_t lastLayer = 0;
    int sceneMarkerLayer = -1;
    int targetClearLayer = -1;
    for (const RecordedPacket& packet : bench.MergedPackets()) {
        EXPECT_GE(packet.Layer(), lastLayer);
        lastLayer = packet.Layer();
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::DrawUser)) {
            drawLayers.push_back(packet.Layer());
        }
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::Clear)) {
            const bool marker = packet.words[1] == 1;
            (marker ? sceneMarkerLayer : targetClearLayer) = static_cast<int>(packet.Layer());
        }
    }
    EXPECT_EQ(targetClearLayer, 0);
    EXPECT_EQ(sceneMarkerLayer, 1);
    // Pass 2 (5); passes 14, 15, 16, 17 (10); passes 24 and 25 (11).
    EXPECT_EQ(drawLayers, (std::vector<uint32_t>{5, 10, 10, 10, 10, 11, 11}));
    // Recorded last, the pass-0 clear still runs first.
    const std::vector<RecordedPacket> recorded = bench.Packets();
    size_t markerAt = 0;
    size_t clearAt = 0;
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (recorded[i].opcode == static_cast<uint32_t>(PacketOpcode::Clear)) {
            (recorded[i].words[1] == 1 ? markerAt : clearAt) = i;
        }
    }
    EXPECT_LT(markerAt, clearAt);
}

TEST_F(PostEffectsTest, AResizeRecreatesAllEightColourTargetsBeforeTheyAreBound) {
    manager->requestSwitch = 1;
    uint32_t before[PostEffectManager::kColorTargetCount];
    std::copy(std::begin(manager->colorTargets), std::end(manager->colorTargets), before);
    RenderManager::GetInstance().SetSize(1600, 900);
    PostEffects::BeginScene(*bench.context);
    const uint32_t widths[] = {1600, 1600, 1600, 800, 400, 400, 1600, 1600};
    for (int32_t i = 0; i < PostEffectManager::kColorTargetCount; ++i) {
        EXPECT_NE(manager->colorTargets[i], before[i]) << i;
        EXPECT_EQ(Target(before[i]), nullptr) << i;
        const RenderTarget* target = Target(manager->colorTargets[i]);
        ASSERT_NE(target, nullptr) << i;
        EXPECT_EQ(target->width, widths[i]) << i;
    }
    EXPECT_EQ(Target(manager->depthTargets[1])->width, 400u);
    EXPECT_EQ(manager->width, 1600);
    EXPECT_EQ(manager->height, 900);
    PostEffects::EndScene(*bench.context);
    // The scene targets bound ahead of the scene are the new ones, at their new size.
    const RenderTarget* scene = Target(manager->colorTargets[0]);
    bool boundNew = false;
    for (const RecordedPacket& packet : bench.MergedPackets()) {
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetRenderTargetView) && packet.words[1] == 0) {
            boundNew = reinterpret_cast<const void*>(packet.words[2]) == scene->views;
            break;
        }
    }
    EXPECT_TRUE(boundNew);
    // The same size again changes nothing.
    const uint32_t current = manager->colorTargets[0];
    Frame();
    EXPECT_EQ(manager->colorTargets[0], current);
}

TEST_F(PostEffectsTest, TheAfterimagePassSkipsExactlyOneFrame) {
    manager->requestSwitch = 1;
    manager->GetPass(22)->enabled = 1;
    holder->parameters.afterimageSwitch = 1;
    holder->parameters.afterimageOpacity = 0.5f;
    holder->parameters.afterimageSpread = 4.0f;
    manager->afterimageSkip = 1;
    auto afterimageDraws = [&] {
        const std::vector<std::string> techniques = bench.BoundTechniques();
        return std::count(techniques.begin(), techniques.end(), "SpriteDecalColor");
    };
    Frame();
    EXPECT_EQ(afterimageDraws(), 0);
    EXPECT_EQ(manager->afterimageSkip, 0);
    Frame();
    EXPECT_EQ(afterimageDraws(), 1);
    Frame();
    EXPECT_EQ(afterimageDraws(), 2);

    // The enlarged quad: 4 pixels beyond each side, opacity 0.5 in the colour's alpha.
    const std::vector<RecordedPacket> draws = Draws(); // quad points into it below
    const RecordedPacket* quad = nullptr;
    for (const RecordedPacket& packet : draws) {
        if (packet.words[4] == 28) {
            quad = &packet;
            break;
        }
    }
    ASSERT_NE(quad, nullptr);
    struct Vertex {
        float x, y, z, u, v;
        uint32_t colour, extra;
    };
    Vertex v[4];
    std::memcpy(v, reinterpret_cast<const void*>(quad->words[5]), sizeof(v));
    EXPECT_EQ(v[0].x, 1284.0f);
    EXPECT_EQ(v[1].x, -4.0f);
    EXPECT_EQ(v[0].y, -4.0f);
    EXPECT_EQ(v[3].y, 1444.0f);
    EXPECT_EQ(v[0].colour, 0x7FFFFFFFu);

    // Without the holder's switch the pass draws nothing and leaves the skip alone.
    holder->parameters.afterimageSwitch = 0;
    manager->afterimageSkip = 1;
    Frame();
    EXPECT_EQ(afterimageDraws(), 2);
    EXPECT_EQ(manager->afterimageSkip, 1);
}

TEST(PostEffectQuadSizeTest, ModesSizeTheQuadWithinOneTo8192) {
    struct Case {
        int32_t mode;
        int32_t width;
        int32_t height;
        float quadWidth;
        float quadHeight;
    };
    const Case cases[] = {
        {1, 1280, 720, 1280, 1440}, {2, 1280, 720, 640, 720},  {3, 1280, 720, 320, 360},
        {12, 1280, 720, 1, 1},      {33, 1280, 720, 1, 1},     {40, 1280, 720, 1, 1},
        {1, 8000, 5000, 8000, 8192}, {-1, 1280, 720, 640, 1080},
    };
    RenderScale& scale = RenderScale::GetInstance();
    const RenderScale saved = scale;
    scale.horizontal = 512;
    scale.vertical = 768;
    for (const Case& c : cases) {
        PostEffectViewport viewport;
        viewport.mode = c.mode;
        const PostEffectQuadSize size = PostEffectQuadSize::Of(viewport, c.width, c.height);
        EXPECT_EQ(size.quadWidth, c.quadWidth) << c.mode;
        EXPECT_EQ(size.quadHeight, c.quadHeight) << c.mode;
        EXPECT_EQ(size.targetWidth, c.quadWidth) << c.mode;
        EXPECT_EQ(size.targetHeight, c.quadHeight) << c.mode;
    }
    scale = saved;
    PostEffectViewport stored;
    stored.targetWidth = 10;
    stored.targetHeight = 20;
    stored.quadWidth = 3;
    stored.quadHeight = 4;
    const PostEffectQuadSize size = PostEffectQuadSize::Of(stored, 1280, 720);
    EXPECT_EQ(size.targetWidth, 10.0f);
    EXPECT_EQ(size.quadHeight, 4.0f);
}

TEST_F(PostEffectsTest, FinalPassPicksSepiaOverFxaaOverThePlainCopy) {
    manager->requestSwitch = 1;
    auto finalTechnique = [&] {
        const std::vector<std::string> techniques = bench.BoundTechniques();
        return techniques.empty() ? std::string() : techniques.back();
    };
    Frame();
    EXPECT_EQ(finalTechnique(), "Decal");

    bench.ClearRecording();
    manager->fxaaSwitch = 1;
    Frame();
    EXPECT_EQ(finalTechnique(), "Fxaa");
    float vertex[4];
    float pixel[4];
    ASSERT_TRUE(Register(PacketOpcode::SetVertexConstant, 243, vertex));
    ASSERT_TRUE(Register(PacketOpcode::SetPixelConstant, 110, pixel));
    for (const float* value : {vertex, pixel}) {
        EXPECT_EQ(value[0], 1280.0f);
        EXPECT_EQ(value[1], 1440.0f);
        EXPECT_EQ(value[2], 0.0f);
        EXPECT_EQ(value[3], 0.0f);
    }
    // The final pass draws into the view's back buffer: the application's view record is its view pair.
    const std::vector<RecordedPacket> draws = Draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().words[4], 20u);
    const void* backBuffer = &Application::GetInstance()->GetViewport(0).colourTarget;
    int backBufferBinds = 0;
    for (const RecordedPacket& packet : bench.Packets()) {
        backBufferBinds += packet.opcode == static_cast<uint32_t>(PacketOpcode::SetRenderTargetView) &&
                           reinterpret_cast<const void*>(packet.words[2]) == backBuffer;
    }
    EXPECT_EQ(backBufferBinds, 1);

    bench.ClearRecording();
    manager->sepiaSwitch = 1;
    Frame();
    EXPECT_EQ(finalTechnique(), "Sepia2");
    EXPECT_FALSE(Register(PacketOpcode::SetVertexConstant, 243, vertex));

    // Without a chain the final callback still draws the plain copy.
    holder.reset();
    bench.ClearRecording();
    FinalPassCallback(*bench.context, 25);
    EXPECT_EQ(finalTechnique(), "Decal");
}

TEST_F(PostEffectsTest, ScreenQuadVerticesAndProjection) {
    bench.context->viewState.projectionScaleFlag = 1;
    DrawScreenQuad(*bench.context, 640.0f, 360.0f, 100.0f, 50.0f, 10.0f, 0.5f);
    DrawFilterQuad(*bench.context, 640.0f, 360.0f, 100.0f, 50.0f, 1.0f, 0.5f);
    const std::vector<RecordedPacket> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    float screen[20];
    std::memcpy(screen, reinterpret_cast<const void*>(draws[0].words[5]), sizeof(screen));
    const float expectedScreen[20] = {100, 10, 0, 1, 0.5f, 0, 10, 0, 0, 0.5f, 100, 60, 0, 1, 1, 0, 60, 0, 0, 1};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(screen[i], expectedScreen[i]) << i;
    }
    EXPECT_EQ(draws[0].words[1], 5u); // triangle strip
    EXPECT_EQ(draws[0].words[2], 2u);
    float filter[28];
    std::memcpy(filter, reinterpret_cast<const void*>(draws[1].words[5]), sizeof(filter));
    EXPECT_EQ(filter[1], 50.0f);
    EXPECT_EQ(filter[5], 0.01f);
    EXPECT_EQ(filter[6], 0.01f);
    EXPECT_EQ(filter[14], 100.0f);
    // Orthographic projection, transposed: row 0 = (2 / w, 0, 0, -1), row 1 = (0, -2 / h, 0, 1).
    float projection[16];
    for (const RecordedPacket& packet : bench.Packets()) {
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetVertexConstants)) {
            std::memcpy(projection, packet.words + 4, sizeof(projection));
            break;
        }
    }
    EXPECT_EQ(projection[0], 2.0f / 640.0f);
    EXPECT_EQ(projection[3], -1.0f);
    EXPECT_EQ(projection[5], -2.0f / 360.0f);
    EXPECT_EQ(projection[7], 1.0f);
    // The per-draw projection scale is switched off and uploaded before the first quad.
    EXPECT_EQ(bench.context->viewState.projectionScaleFlag, 0);
    const std::vector<RecordedPacket> all = bench.Packets();
    const auto scaleOff = std::find_if(all.begin(), all.end(), [](const RecordedPacket& p) {
        return p.opcode == static_cast<uint32_t>(PacketOpcode::SetVertexIntConstants) && p.words[1] == ((2u << 16) | 1u);
    });
    ASSERT_NE(scaleOff, all.end());
    int32_t scale = -1;
    std::memcpy(&scale, scaleOff->words + 3, 4);
    EXPECT_EQ(scale, 0);
    EXPECT_LT(scaleOff->words, draws[0].words);
    // Depth and culling are off for the quad and back on after it.
    EXPECT_EQ(bench.context->commandContext.GetState().depthTest, 1);
    EXPECT_EQ(bench.context->commandContext.GetState().cullMode, 2);
}

TEST_F(PostEffectsTest, FocusPassUploadsScreenSizeAndTheProjectionsNearAndFar) {
    Matrix44::PerspectiveFov(&bench.context->viewState.projection, 0.8f, 16.0f / 9.0f, 0.5f, 200.0f);
    bench.context->viewState.matrixDirty |= ViewDirty::kProjection;
    manager->requestSwitch = 1;
    PostEffects::SetDepthOfField(1);
    Frame();
    float focus[4];
    ASSERT_TRUE(Register(PacketOpcode::SetVertexConstant, 43, focus));
    EXPECT_EQ(focus[0], 1280.0f);
    EXPECT_EQ(focus[1], 720.0f);
    EXPECT_NEAR(focus[2], 0.5f, 1e-4f);
    EXPECT_NEAR(focus[3], 200.0f, 0.05f);
    EXPECT_EQ(bench.context->viewState.matrixDirty & ViewDirty::kProjection, 0u);
    const std::vector<std::string> techniques = bench.BoundTechniques();
    EXPECT_EQ(std::count(techniques.begin(), techniques.end(), "NineConeFilter"), 1);
    EXPECT_EQ(std::count(techniques.begin(), techniques.end(), "FocusDOF"), 1);

    // Switched off with the others.
    PostEffects::ResetSwitches();
    for (int32_t pass = 14; pass <= 17; ++pass) {
        EXPECT_EQ(manager->GetPass(pass)->enabled, 0);
    }
    manager->SetPassGroupSwitch(1);
    EXPECT_EQ(manager->GetPass(6)->enabled, 1);
    EXPECT_EQ(manager->GetPass(13)->enabled, 1);
    EXPECT_EQ(manager->GetPass(14)->enabled, 0);
}

TEST_F(PostEffectsTest, PassOverridesAreSetAtTheBeginAndUndoneAtTheEnd) {
    PostEffectPass pass;
    pass.layer = 7;
    pass.depthMode = 3;
    pass.overrideFlags = PostEffectOverride::kDepth | PostEffectOverride::kStencil | PostEffectOverride::kCull |
                         PostEffectOverride::kFrustum | PostEffectOverride::kReapplyLayer |
                         PostEffectOverride::kFirstSwitch | PostEffectOverride::kSecondSwitch;
    pass.stencilEnable = 1;
    pass.stencilReference = 3;
    pass.cullMode = 1;
    Matrix44::PerspectiveFov(&bench.context->viewState.projection, 0.8f, 2.0f, 1.0f, 100.0f);
    const RenderCommandContext::State& state = bench.context->commandContext.GetState();
    pass.Begin(*bench.context);
    EXPECT_EQ(state.layer, 7u);
    EXPECT_EQ(state.group, 3u);
    EXPECT_EQ(state.depthTest, 0);
    EXPECT_EQ(state.stencilTest, 1);
    EXPECT_EQ(state.stencilReference, 3);
    EXPECT_EQ(state.cullMode, 1);
    const ViewSettings& settings = bench.context->viewSettings;
    EXPECT_NE(settings.flags & 0x8u, 0u);
    EXPECT_NEAR(settings.frustum.nearDistance, 1.0f, 1e-4f);
    EXPECT_NEAR(settings.frustum.farDistance, 100.0f, 0.05f);
    EXPECT_NEAR(settings.frustum.fieldOfView, 0.8f, 1e-4f);
    EXPECT_NEAR(settings.frustum.aspect, 2.0f, 1e-4f);
    EXPECT_EQ(settings.switches[0], 1);
    EXPECT_EQ(settings.switches[1], 1);
    pass.End(*bench.context);
    EXPECT_EQ(state.depthTest, 1);
    EXPECT_EQ(state.depthWrite, 1);
    EXPECT_EQ(state.stencilTest, 0);
    EXPECT_EQ(state.stencilFunction, 8);
    EXPECT_EQ(state.cullMode, 2);
    EXPECT_EQ(settings.flags & 0x8u, 0u);
    EXPECT_EQ(settings.switches[0], 0);
    EXPECT_EQ(bench.context->commandContext.GetStackDepth(), 0u);
    // The end re-applied the pass's layer with depth mode 15 before popping.
    bool reapplied = false;
    for (const CommandBlockEntry* block = bench.writer->BlocksBegin(); block != bench.writer->BlocksEnd(); ++block) {
        reapplied = reapplied || block->key == ((7u << 24) | (15u << 20));
    }
    EXPECT_TRUE(reapplied);
}

TEST_F(PostEffectsTest, AMissingTechniqueBindsNothingAndIsReportedOnce) {
    bench.LoadTechniques(false); // no game techniques
    manager->requestSwitch = 1;
    manager->sepiaSwitch = 1;
    LogChannelRegistry::GetInstance()->ClearAllHistories();
    Frame();
    Frame();
    // Copies bind "Decal"; the final pass binds nothing, but still draws.
    const std::vector<std::string> techniques = bench.BoundTechniques();
    EXPECT_EQ(std::count(techniques.begin(), techniques.end(), "Sepia2"), 0);
    EXPECT_EQ(std::count(techniques.begin(), techniques.end(), "Decal"), 4);
    EXPECT_EQ(Draws().size(), 6u);
    int reports = 0;
    if (LogChannel* channel = LogChannelRegistry::GetInstance()->Find("Graphics"); channel != nullptr) {
        for (const std::string& message : channel->Queue().Messages()) {
            reports += message.find("Sepia2") != std::string::npos;
        }
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(PostEffectsTest, NearFarIsDerivedOnlyWhenTheProjectionChanged) {
    ViewState& state = bench.context->viewState;
    Matrix44::PerspectiveFov(&state.projection, 1.0f, 1.0f, 2.0f, 50.0f);
    state.matrixDirty |= ViewDirty::kProjection;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    NearFarFromProjection(state, &nearDistance, &farDistance);
    EXPECT_NEAR(nearDistance, 2.0f, 1e-4f);
    EXPECT_NEAR(farDistance, 50.0f, 0.01f);
    // A new projection without the changed bit keeps the stored pair.
    Matrix44::PerspectiveFov(&state.projection, 1.0f, 1.0f, 5.0f, 10.0f);
    NearFarFromProjection(state, &nearDistance, &farDistance);
    EXPECT_NEAR(nearDistance, 2.0f, 1e-4f);
    state.matrixDirty |= ViewDirty::kProjection;
    NearFarFromProjection(state, &nearDistance, &farDistance);
    EXPECT_NEAR(nearDistance, 5.0f, 1e-4f);
    EXPECT_NEAR(farDistance, 10.0f, 0.01f);
}

} // namespace
} // namespace Vantor::Velk
