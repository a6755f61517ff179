#include "game/render/PostEffectManager.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"
#include "game/render/PostEffects.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// Colour target sizes as a division of the screen: targets 0-2 and 6-7 whole, 3 half, 4-5 quarter.
constexpr int32_t kPostEffectColorDivisor[PostEffectManager::kColorTargetCount] = {1, 1, 1, 2, 4, 4, 1, 1};

struct PostEffectDepthShape {
    int32_t kind;
    int32_t divisor;
};
constexpr PostEffectDepthShape kPostEffectDepthShapes[PostEffectManager::kDepthTargetCount] = {
    {RenderTargetKind::kDepth, 1}, {RenderTargetKind::kMultisampledDepth, 4}, {RenderTargetKind::kDepth, 1}};

uint32_t PostEffectCreateTarget(int32_t kind, int32_t format, int32_t width, int32_t height) {
    RenderTargetTable* table = RenderManager::GetInstance().GetRenderTargetTable();
    if (table == nullptr) {
        return kPostEffectKeep;
    }
    RenderTargetDescription description;
    description.kind = kind;
    description.formatIndex = format;
    description.width = width;
    description.height = height;
    return table->Create(description);
}

// What most passes share: the layer and depth mode, colour target 0 and the depth binding, one
// sampled texture in slot 0 and the viewport mode.
void PostEffectSetUpPass(PostEffectPass& pass, PostEffectPass::Callback callback, int32_t layer, int32_t depthMode,
                         uint32_t colour0, uint32_t depth, uint32_t texture, uint32_t sampler, int32_t viewportMode) {
    pass.callback = std::move(callback);
    pass.layer = layer;
    pass.depthMode = depthMode;
    pass.targetsA = PostEffectTargets{};
    pass.targetsA.flags = PostEffectTargetFlag::kBind | PostEffectTargetFlag::kTextures;
    pass.targetsA.colour0 = colour0;
    pass.targetsA.depth = depth;
    pass.targetsA.textureCount = 1;
    pass.targetsA.textures[0].texture = texture;
    pass.targetsA.textures[0].sampler = sampler;
    pass.targetsB = PostEffectTargets{};
    pass.viewport.mode = viewportMode;
    pass.viewport.lowerHalf = 0;
}

} // namespace

PostEffectManager::PostEffectManager() : passes(kPassCount) {
    std::fill(std::begin(colorTargets), std::end(colorTargets), kPostEffectKeep);
    std::fill(std::begin(depthTargets), std::end(depthTargets), kPostEffectKeep);
}

PostEffectManager::~PostEffectManager() {
    ReleaseResources();
}

void PostEffectManager::CreateColorTargets() {
    const RenderManager& manager = RenderManager::GetInstance();
    width = manager.GetWidth();
    height = manager.GetHeight();
    for (int32_t i = 0; i < kColorTargetCount; ++i) {
        const int32_t divisor = kPostEffectColorDivisor[i];
        colorTargets[i] = PostEffectCreateTarget(RenderTargetKind::kColor, 0, width / divisor, height / divisor);
    }
}

void PostEffectManager::CreateDepthTargets() {
    const RenderManager& manager = RenderManager::GetInstance();
    for (int32_t i = 0; i < kDepthTargetCount; ++i) {
        const PostEffectDepthShape& shape = kPostEffectDepthShapes[i];
        depthTargets[i] = PostEffectCreateTarget(shape.kind, kDepthFormat, manager.GetWidth() / shape.divisor,
                                                 manager.GetHeight() / shape.divisor);
    }
}

void PostEffectManager::CreateSampler() {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    sampler = pool != nullptr ? pool->Create(LinearClampSamplerDescription()) : kPostEffectKeep;
}

void PostEffectManager::SetUpPasses() {
    if (!HasFullTable()) {
        return;
    }
    const uint32_t* ct = colorTargets;
    const uint32_t dt0 = depthTargets[0];

    PostEffectPass& targetsOnly = passes[0];
    targetsOnly.callback = TargetsOnlyPassCallback;
    targetsOnly.layer = 0;
    targetsOnly.depthMode = 11;
    targetsOnly.targetsA = PostEffectTargets{};
    targetsOnly.targetsA.flags = PostEffectTargetFlag::kBind | PostEffectTargetFlag::kClear;
    targetsOnly.targetsA.colour0 = ct[0];
    targetsOnly.targetsA.colour1 = ct[1];
    targetsOnly.targetsA.depth = dt0;
    targetsOnly.targetsA.clearFlags = 63;
    targetsOnly.targetsA.clearColour = 0xFF000000u;
    targetsOnly.targetsB = PostEffectTargets{};

    PostEffectPass& scene = passes[1];
    scene.callback = nullptr;
    scene.layer = 1;
    scene.depthMode = 0;
    scene.targetsA = PostEffectTargets{};
    scene.targetsB = PostEffectTargets{};

    PostEffectSetUpPass(passes[2], CopyPassCallback, 5, 0, ct[2], kPostEffectKeep, ct[0], sampler, 1);
    PostEffectSetUpPass(passes[14], CopyPassCallback, 10, 9, ct[3], 0, ct[2], sampler, 2);
    PostEffectSetUpPass(passes[15], CopyPassCallback, 10, 9, ct[4], 0, ct[3], sampler, 3);
    PostEffectSetUpPass(passes[16], NineConePassCallback, 10, 9, ct[5], 0, ct[4], sampler, 3);
    passes[16].viewport.filter[0] = 0.5f;
    passes[16].viewport.filter[1] = 0.5f;

    PostEffectPass& focus = passes[17];
    PostEffectSetUpPass(focus, FocusDofPassCallback, 10, 9, ct[2], 0, ct[5], sampler, 1);
    focus.targetsA.textureCount = 2;
    focus.targetsA.textures[1].texture = dt0;
    focus.targetsA.textures[1].sampler = sampler;
    focus.targetsA.textures[1].slot = 1;
    focus.overrideFlags = PostEffectOverride::kBlend | PostEffectOverride::kWriteMasks;
    focus.blend = kPostEffectBlendAlpha;
    focus.writeMasks[0] = 7;
    focus.writeMasks[1] = 0;

    PostEffectPass& afterimage = passes[22];
    PostEffectSetUpPass(afterimage, AfterimagePassCallback, 10, 0, ct[2], 0, ct[6], sampler, 1);
    afterimage.overrideFlags = PostEffectOverride::kBlend;
    afterimage.blend = kPostEffectBlendAlpha;

    PostEffectSetUpPass(passes[24], CopyPassCallback, 11, 0, ct[6], 0, ct[2], sampler, 1);

    PostEffectPass& finalPass = passes[25];
    PostEffectSetUpPass(finalPass, FinalPassCallback, 11, 0, kPostEffectKeep, kPostEffectKeep, ct[2], sampler, 1);
    finalPass.targetsA.useViewBackBuffer = 1;
}

void PostEffectManager::ResizeIfNeeded() {
    const RenderManager& manager = RenderManager::GetInstance();
    if (manager.GetWidth() == width && manager.GetHeight() == height) {
        return;
    }
    ReleaseTargets();
    CreateColorTargets();
    CreateDepthTargets();
    SetUpPasses();
}

void PostEffectManager::ReleaseTargets() {
    RenderTargetTable* table = RenderManager::GetInstance().GetRenderTargetTable();
    for (uint32_t& handle : colorTargets) {
        if (table != nullptr && handle != kPostEffectKeep) {
            table->Release(handle);
        }
        handle = kPostEffectKeep;
    }
    for (uint32_t& handle : depthTargets) {
        if (table != nullptr && handle != kPostEffectKeep) {
            table->Release(handle);
        }
        handle = kPostEffectKeep;
    }
}

void PostEffectManager::ReleaseResources() {
    ResetPasses();
    ReleaseTargets();
    if (sampler != kPostEffectKeep) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance(); pool != nullptr) {
            pool->Release(sampler);
        }
        sampler = kPostEffectKeep;
    }
}

void PostEffectManager::ResetPasses() {
    for (PostEffectPass& pass : passes) {
        pass.overrideFlags = 0;
        pass.enabled = 0;
        pass.callback = nullptr;
        pass.word = -1;
        pass.layer = -1;
        pass.depthMode = 0;
    }
}

void PostEffectManager::RunPasses(Kestra::EmDrawContext& context) {
    for (size_t i = 0; i < passes.size(); ++i) {
        if (passes[i].enabled == 0) {
            continue;
        }
        // A copy: a callback may change the table it runs from.
        const PostEffectPass::Callback callback = passes[i].callback;
        if (callback) {
            callback(context, static_cast<int32_t>(i));
        }
    }
}

void PostEffectManager::SetPassGroupSwitch(int32_t value) {
    if (!HasFullTable()) {
        return;
    }
    passGroupSwitch = value;
    for (int32_t i = 6; i <= 13; ++i) {
        passes[i].enabled = value;
    }
}

PostEffectPass* PostEffectManager::GetPass(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(passes.size()) ? &passes[index] : nullptr;
}

PostEffectViewport* PostEffectManager::GetPassViewport(int32_t index) {
    PostEffectPass* pass = GetPass(index);
    return pass != nullptr ? &pass->viewport : nullptr;
}

} // namespace Vantor::Velk
