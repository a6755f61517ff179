#include "engine/graphics/PipelineState.h"

#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "platform/gpu/Descriptions.h"
#include "platform/gpu/States.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vantor::GE {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;

class PipelineStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gpu.Create());
        applier.Attach(gpu.GetDevice(), gpu.GetContext());
        Harness::ClearLogs();
    }
    void TearDown() override {
        applier.Rasterizers().Release();
        applier.DepthStencils().Release();
        applier.Blends().Release();
        gpu.Destroy();
    }

    // Native state calls so far: rasterizer, depth-stencil, blend.
    std::vector<size_t> StateCalls() const {
        return {Harness::CountCalls(Gpu::Call::SetRasterizerState), Harness::CountCalls(Gpu::Call::SetDepthStencilState),
                Harness::CountCalls(Gpu::Call::SetBlendState)};
    }

    PublishedTestDevice gpu;
    PipelineStateApplier applier;
};

TEST_F(PipelineStateTest, AfterAResetTheFirstApplySetsEachStateOnceAndAnEqualOneNothing) {
    applier.Pending().SetDefaults();
    applier.ResetStateTracking();
    applier.ApplyFixedFunctionState();
    EXPECT_EQ((std::vector<size_t>{1, 1, 1}), StateCalls());
    applier.Pending().dirty = PipelineState::kRasterizerDirty | PipelineState::kDepthStencilDirty |
                              PipelineState::kBlendDirty;
    applier.ApplyFixedFunctionState();
    EXPECT_EQ((std::vector<size_t>{1, 1, 1}), StateCalls());
    EXPECT_EQ(1u, Harness::CreationCalls(Gpu::ObjectKind::BlendState)); // nothing made twice
    // One change, one call; the stencil reference travels with the depth-stencil state.
    applier.Pending().stencilReference = 7;
    applier.Pending().dirty = PipelineState::kDepthStencilDirty;
    applier.ApplyFixedFunctionState();
    EXPECT_EQ((std::vector<size_t>{1, 2, 1}), StateCalls());
    EXPECT_EQ(7, Harness::CallsOf(Gpu::Call::SetDepthStencilState).back().values[0]);

    // The bound blend state is the object the device gives for the expected description.
    Gpu::BlendDesc expected;
    expected.independentBlendEnable = 1;
    for (auto& target : expected.renderTarget) {
        target.blendEnable = 0;
    }
    Gpu::BlendState* made = nullptr;
    ASSERT_EQ(Gpu::Status::Ok, gpu.GetDevice()->CreateBlendState(&expected, &made));
    EXPECT_EQ(made->Id(), Harness::CallsOf(Gpu::Call::SetBlendState).back().objects[0]);
    made->Release();
    EXPECT_EQ(1u, applier.Blends().Size());
}

TEST_F(PipelineStateTest, BlendWordsAndCullCodesBecomeTheirNativeDescriptions) {
    PipelineState state;
    state.SetDefaults();
    state.blendWords[2] = BlendWord::kAlphaBlend;
    state.blendWords[3] = BlendWord::kDisabled;
    state.blendWords[4] = BlendWord::kAdditive;
    state.writeMasks[4] = 3;
    const Gpu::BlendDesc blend = BuildBlendDesc(state);
    EXPECT_EQ(1, blend.independentBlendEnable);
    EXPECT_EQ(1, blend.renderTarget[2].blendEnable);
    EXPECT_EQ(0, blend.renderTarget[3].blendEnable);
    EXPECT_EQ(1, blend.renderTarget[4].blendEnable);
    EXPECT_EQ(Gpu::Blend::SrcAlpha, blend.renderTarget[2].srcBlend);
    EXPECT_EQ(Gpu::Blend::InvSrcAlpha, blend.renderTarget[2].destBlend);
    EXPECT_EQ(Gpu::Blend::One, blend.renderTarget[4].destBlend);
    EXPECT_EQ(3, blend.renderTarget[4].renderTargetWriteMask);

    const Gpu::CullMode culls[] = {Gpu::CullMode::None, Gpu::CullMode::Back, Gpu::CullMode::Front};
    for (int32_t code = 0; code < 3; ++code) {
        state.cullCode = code;
        const Gpu::RasterizerDesc rasterizer = BuildRasterizerDesc(state);
        EXPECT_EQ(culls[code], rasterizer.cullMode) << code;
        EXPECT_EQ(1, rasterizer.frontCounterClockwise);
        EXPECT_EQ(1, rasterizer.depthClipEnable);
    }
    // The defaults: fill 3, cull code 2, depth function 4, stencil function 8, the alpha test words.
    PipelineState defaults;
    defaults.SetDefaults();
    EXPECT_EQ(Gpu::FillMode::Solid, BuildRasterizerDesc(defaults).fillMode);
    EXPECT_EQ(Gpu::CullMode::Front, BuildRasterizerDesc(defaults).cullMode);
    EXPECT_EQ(Gpu::ComparisonFunc::LessEqual, BuildDepthStencilDesc(defaults).depthFunc);
    EXPECT_EQ(Gpu::ComparisonFunc::Always, BuildDepthStencilDesc(defaults).frontFace.stencilFunc);
    EXPECT_EQ(8, defaults.alphaTestFunction);
    EXPECT_EQ(255, defaults.alphaTestReference);
}

TEST_F(PipelineStateTest, KeysPackTheirFieldsWhereTheyBelong) {
    struct DepthCase {
        int32_t depthEnable;
        Gpu::DepthWriteMask write;
        Gpu::ComparisonFunc function;
        int32_t stencil;
        uint8_t readMask;
        uint8_t writeMask;
        Gpu::StencilOp fail;
        Gpu::ComparisonFunc stencilFunction;
        uint64_t key;
    };
    const DepthCase depthCases[] = {
        // Keep ops (1) and Never (1) pack as zeros.
        {0, Gpu::DepthWriteMask::Zero, Gpu::ComparisonFunc::Never, 0, 0, 0, Gpu::StencilOp::Keep,
         Gpu::ComparisonFunc::Never, 0},
        {1, Gpu::DepthWriteMask::All, Gpu::ComparisonFunc::LessEqual, 1, 0xFF, 0x0F, Gpu::StencilOp::Keep,
         Gpu::ComparisonFunc::Never, 0x1 | 0x2 | (3u << 2) | 0x20 | (0xFFull << 6) | (0x0Full << 14)},
        {0, Gpu::DepthWriteMask::Zero, Gpu::ComparisonFunc::Never, 0, 0, 0, Gpu::StencilOp::Replace,
         Gpu::ComparisonFunc::Always, (2ull << 22) | (7ull << 34) | (2ull << 37) | (7ull << 49)},
    };
    for (const DepthCase& c : depthCases) {
        Gpu::DepthStencilDesc desc;
        desc.depthEnable = c.depthEnable;
        desc.depthWriteMask = c.write;
        desc.depthFunc = c.function;
        desc.stencilEnable = c.stencil;
        desc.stencilReadMask = c.readMask;
        desc.stencilWriteMask = c.writeMask;
        desc.frontFace = {c.fail, Gpu::StencilOp::Keep, Gpu::StencilOp::Keep, c.stencilFunction};
        desc.backFace = desc.frontFace;
        EXPECT_EQ(c.key, MakeDepthStencilKey(desc)) << std::hex << c.key;
    }

    Gpu::BlendDesc blend;
    blend.alphaToCoverageEnable = 1;
    blend.independentBlendEnable = 1;
    blend.renderTarget[0] = {1, Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha, Gpu::BlendOp::Add,
                             Gpu::Blend::One, Gpu::Blend::Zero, Gpu::BlendOp::Add, 0xF};
    blend.renderTarget[7].blendEnable = 1;
    blend.renderTarget[7].renderTargetWriteMask = 0x3;
    const std::array<uint8_t, 36> key = MakeBlendKey(blend);
    const uint32_t first = key[0] | (key[1] << 8) | (key[2] << 16) | (static_cast<uint32_t>(key[3]) << 24);
    EXPECT_EQ(5u | (6u << 5) | (1u << 10) | (2u << 14) | (1u << 19) | (1u << 24) | (0xFu << 28), first);
    EXPECT_EQ(0x81u, key[4]);
    EXPECT_EQ(0x3u, key[5]);
    const uint32_t last = key[32] | (key[33] << 8) | (key[34] << 16) | (static_cast<uint32_t>(key[35]) << 24);
    EXPECT_EQ(2u | (1u << 5) | (1u << 10) | (2u << 14) | (1u << 19) | (1u << 24) | (0x3u << 28), last);
}

TEST_F(PipelineStateTest, SwitchingBetweenDrawsAndDispatchesRebindsTheOtherSide) {
    int graphicsHooks = 0;
    int computeHooks = 0;
    applier.SetGraphicsBindingsHook([&] { ++graphicsHooks; });
    applier.SetComputeBindingsHook([&] { ++computeHooks; });
    PipelineState& pending = applier.Pending();
    pending.SetDefaults();
    pending.stages[5].resourceCount = 2;
    pending.stages[5].viewCount = 1;

    // A dispatch after a draw applies the graphics side first.
    applier.BeginGraphicsWork(); // mode 0 → 0: nothing yet
    EXPECT_EQ(0, computeHooks);
    applier.BeginComputeWork();
    EXPECT_EQ(1, graphicsHooks);
    EXPECT_EQ(1u, Harness::CountCalls(Gpu::Call::SetRasterizerState));
    applier.BeginComputeWork(); // still dispatching: nothing more
    EXPECT_EQ(1, graphicsHooks);

    // A draw after a dispatch applies the compute side and zeroes its counts.
    const size_t resources = Harness::CountCalls(Gpu::Call::SetShaderResources);
    applier.BeginGraphicsWork();
    EXPECT_EQ(1, computeHooks);
    EXPECT_EQ(resources + 1, Harness::CountCalls(Gpu::Call::SetShaderResources));
    EXPECT_EQ(1u, Harness::CountCalls(Gpu::Call::SetComputeUnorderedAccessViews));
    EXPECT_EQ(0u, pending.stages[5].resourceCount);
    EXPECT_EQ(0u, pending.stages[5].viewCount);
    EXPECT_EQ(0, pending.mode);

    // Counts past the slots never index past them.
    pending.stages[4].resourceCount = 255;
    pending.stages[4].samplerCount = 200;
    applier.FlushWork(0);
    EXPECT_EQ(128, Harness::CallsOf(Gpu::Call::SetShaderResources).back().values[2]);
    // Forced: all 128 resources once.
    pending.stages[4].resourceCount = 0;
    pending.forceResources = 1;
    applier.ApplyShaderResources(1u << 4);
    EXPECT_EQ(128, Harness::CallsOf(Gpu::Call::SetShaderResources).back().values[2]);
    EXPECT_EQ(0, pending.forceResources);
}

} // namespace
} // namespace Vantor::GE
