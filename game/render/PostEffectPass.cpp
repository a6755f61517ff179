#include "game/render/PostEffectPass.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/render/PostEffects.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

// The context flag that makes culling use the frustum override.
constexpr uint32_t kPostEffectFrustumOverrideFlag = 0x8;
constexpr uint32_t kPostEffectWriteMaskAll = 15;
constexpr int32_t kPostEffectReapplyDepthMode = 15;
constexpr int32_t kPostEffectMaxSide = 8192;

int32_t PostEffectPassClampSide(int64_t side) {
    return static_cast<int32_t>(std::clamp<int64_t>(side, 1, kPostEffectMaxSide));
}

// value >> shift, with shifts of 32 or more giving 0.
int64_t PostEffectPassShift(int32_t value, int32_t shift) {
    return shift >= 32 ? 0 : static_cast<int64_t>(value >> shift);
}

void PostEffectPassWriteMasks(Kestra::EmDrawContext& context, uint32_t first, uint32_t second) {
    RenderCommandContext::State& state = context.commandContext.GetMutableState();
    state.colourWriteMasks[0] = first;
    state.colourWriteMasks[1] = second;
    if (CommandWriter* writer = context.commandContext.GetWriter(); writer != nullptr) {
        RenderPackets::WriteSetColorWriteMask(*writer, 0, first);
        RenderPackets::WriteSetColorWriteMask(*writer, 1, second);
    }
}

// The view frustum of the context's projection, kept as the context's frustum override together
// with its view matrix.
void PostEffectPassOverrideFrustum(Kestra::EmDrawContext& context) {
    const Matrix44& projection = context.viewState.projection;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    ProjectionNearFar(projection, &nearDistance, &farDistance);
    const float fieldOfView = 2.0f * std::atan(1.0f / projection.m[1][1]);
    const float aspect = projection.m[1][1] / projection.m[0][0];
    ViewSettings& settings = context.viewSettings;
    settings.frustum.SetPerspective(fieldOfView, aspect, nearDistance, farDistance);
    settings.matrix = context.viewState.view;
    settings.flags |= kPostEffectFrustumOverrideFlag;
}

} // namespace

PostEffectQuadSize PostEffectQuadSize::Of(const PostEffectViewport& viewport, int32_t width, int32_t height) {
    PostEffectQuadSize size;
    if (viewport.mode == -1) {
        const RenderScale& scale = RenderScale::GetInstance();
        const int64_t w = (static_cast<int64_t>(width) * scale.horizontal) >> 10;
        const int64_t h = (static_cast<int64_t>(2 * height) * scale.vertical) >> 10;
        size.quadWidth = static_cast<float>(w);
        size.quadHeight = static_cast<float>(h);
    } else if (viewport.mode >= 1) {
        const int32_t shift = viewport.mode - 1;
        size.quadWidth = static_cast<float>(PostEffectPassClampSide(PostEffectPassShift(width, shift)));
        size.quadHeight = static_cast<float>(PostEffectPassClampSide(2 * PostEffectPassShift(height, shift)));
    } else {
        size.targetWidth = viewport.targetWidth;
        size.targetHeight = viewport.targetHeight;
        size.quadWidth = viewport.quadWidth;
        size.quadHeight = viewport.quadHeight;
        return size;
    }
    size.targetWidth = size.quadWidth;
    size.targetHeight = size.quadHeight;
    return size;
}

void PostEffectPass::Begin(Kestra::EmDrawContext& context) const {
    RenderCommandContext& commands = context.commandContext;
    commands.PushState();
    commands.SetLayer(static_cast<uint32_t>(layer));
    commands.SetGroup(static_cast<uint32_t>(depthMode));
    commands.SetOrder(0);
    commands.ApplyState();
    targetsA.Apply(context);
    if (overrideFlags == 0) {
        return;
    }
    if ((overrideFlags & PostEffectOverride::kDepth) != 0) {
        commands.SetDepthState(depthTest, depthWrite);
    }
    if ((overrideFlags & PostEffectOverride::kStencil) != 0) {
        commands.SetStencilTest(stencilEnable);
        commands.SetStencilFunc(stencilReference, stencilFunction, stencilReadMask, stencilWriteMask);
        commands.SetStencilOps(stencilFail, stencilDepthFail, stencilPass);
    }
    if ((overrideFlags & PostEffectOverride::kBlend) != 0) {
        commands.SetBlend(0, blend);
    }
    if ((overrideFlags & PostEffectOverride::kCull) != 0) {
        commands.SetCullMode(cullMode);
    }
    if ((overrideFlags & PostEffectOverride::kWriteMasks) != 0) {
        PostEffectPassWriteMasks(context, writeMasks[0], writeMasks[1]);
    }
    if ((overrideFlags & PostEffectOverride::kFrustum) != 0) {
        PostEffectPassOverrideFrustum(context);
    }
    if ((overrideFlags & PostEffectOverride::kFirstSwitch) != 0) {
        context.viewSettings.switches[0] = 1;
    }
    if ((overrideFlags & PostEffectOverride::kSecondSwitch) != 0) {
        context.viewSettings.switches[1] = 1;
    }
}

void PostEffectPass::End(Kestra::EmDrawContext& context) const {
    RenderCommandContext& commands = context.commandContext;
    if ((overrideFlags & PostEffectOverride::kReapplyLayer) != 0) {
        commands.SetLayer(static_cast<uint32_t>(layer));
        commands.SetGroup(kPostEffectReapplyDepthMode);
        commands.SetOrder(0);
        commands.ApplyState();
    }
    targetsB.Apply(context);
    if ((overrideFlags & PostEffectOverride::kDepth) != 0) {
        commands.SetDepthState(1, 1);
    }
    if ((overrideFlags & PostEffectOverride::kStencil) != 0) {
        commands.SetStencilTest(0);
        commands.SetStencilFunc(0, 8, 0xFFFFFFFFu, 0xFFFFFFFFu);
        commands.SetStencilOps(1, 1, 1);
    }
    if ((overrideFlags & PostEffectOverride::kBlend) != 0) {
        commands.SetBlend(0, kPostEffectBlendOff);
    }
    if ((overrideFlags & PostEffectOverride::kCull) != 0) {
        commands.SetCullMode(2);
    }
    if ((overrideFlags & PostEffectOverride::kWriteMasks) != 0) {
        PostEffectPassWriteMasks(context, kPostEffectWriteMaskAll, kPostEffectWriteMaskAll);
    }
    if ((overrideFlags & PostEffectOverride::kFrustum) != 0) {
        context.viewSettings.flags &= ~kPostEffectFrustumOverrideFlag;
    }
    if ((overrideFlags & PostEffectOverride::kFirstSwitch) != 0) {
        context.viewSettings.switches[0] = 0;
    }
    if ((overrideFlags & PostEffectOverride::kSecondSwitch) != 0) {
        context.viewSettings.switches[1] = 0;
    }
    commands.PopState();
}

} // namespace Vantor::Velk
