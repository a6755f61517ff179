#include "game/render/PostEffectTargets.h"

#include "engine/core/Application.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"

namespace Vantor::Velk {

namespace {

// The application's description of the context's view, or null.
const Vantor::Viewport* PostEffectTargetsView(const Kestra::EmDrawContext& context) {
    const Vantor::Application* application = Vantor::Application::GetInstance();
    if (application == nullptr || context.viewIndex < 0 || context.viewIndex >= application->GetViewportCount()) {
        return nullptr;
    }
    return &application->GetViewport(context.viewIndex);
}

RenderTargetTable* PostEffectTargetsTable() {
    return RenderManager::GetInstance().GetRenderTargetTable();
}

void PostEffectTargetsSetViewport(Kestra::EmDrawContext& context, const RenderCommandContext::Viewport& viewport) {
    context.commandContext.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, viewport.minDepth,
                                       viewport.maxDepth);
    context.commandContext.GetMutableState().viewport = viewport;
}

// A live handle: neither "keep" nor "unbind", and current in the table.
RenderTarget* PostEffectTargetsLive(uint32_t handle) {
    RenderTargetTable* table = PostEffectTargetsTable();
    if (table == nullptr || handle == 0 || handle == kPostEffectKeep) {
        return nullptr;
    }
    return table->Get(handle);
}

} // namespace

void PostEffectViewSize(const Kestra::EmDrawContext& context, int32_t* width, int32_t* height) {
    if (const Vantor::Viewport* view = PostEffectTargetsView(context); view != nullptr) {
        *width = view->displayWidth;
        *height = view->displayHeight;
        return;
    }
    *width = static_cast<int32_t>(context.viewState.screenWidth);
    *height = static_cast<int32_t>(context.viewState.screenHeight);
}

void PostEffectTargets::Apply(Kestra::EmDrawContext& context) const {
    if (flags == 0) {
        return;
    }
    if ((flags & PostEffectTargetFlag::kBind) != 0) {
        BindTargets(context);
    }
    if ((flags & PostEffectTargetFlag::kViewport) != 0) {
        PostEffectTargetsSetViewport(context, viewport);
    }
    const RenderCommandContext::Viewport saved = context.commandContext.GetState().viewport;
    const bool inRect = (flags & PostEffectTargetFlag::kClearInRect) != 0;
    const bool inView = !inRect && (flags & PostEffectTargetFlag::kClearInView) != 0;
    if (inRect) {
        PostEffectTargetsSetViewport(context, clearRect);
    } else if (inView) {
        int32_t width = 0;
        int32_t height = 0;
        PostEffectViewSize(context, &width, &height);
        PostEffectTargetsSetViewport(context, {0, 0, width, height, 0.0f, 1.0f});
    }
    if ((flags & PostEffectTargetFlag::kClear) != 0) {
        context.commandContext.ClearTarget(clearFlags, white != 0 ? kWhite : clearColour, 1.0f, 0);
    }
    if (inRect || inView) {
        PostEffectTargetsSetViewport(context, saved);
    }
    if ((flags & PostEffectTargetFlag::kTextures) != 0) {
        RenderTargetTable* table = PostEffectTargetsTable();
        SamplerStatePool* samplers = SamplerStatePool::GetInstance();
        const int32_t count = textureCount < kMaxTextures ? textureCount : kMaxTextures;
        for (int32_t i = 0; i < count; ++i) {
            if (table != nullptr) {
                table->BindTexture(context, textures[i].slot, textures[i].texture);
            }
            if (samplers != nullptr) {
                samplers->Bind(context, textures[i].slot, textures[i].sampler);
            }
        }
    }
}

void PostEffectTargets::BindTargets(Kestra::EmDrawContext& context) const {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (useViewBackBuffer != 0) {
        const Vantor::Viewport* view = PostEffectTargetsView(context);
        if (view != nullptr && writer != nullptr) {
            // The view record holds its render-target view and depth view side by side: a view pair.
            context.commandContext.GetMutableState().colourTargets[0] = &view->colourTarget;
            RenderPackets::WriteSetRenderTargetView(*writer, 0, &view->colourTarget);
            RenderPackets::WriteSetDepthTargetView(*writer, &view->colourTarget);
        }
    } else {
        BindHandles(context);
    }
    if (writer != nullptr) {
        RenderPackets::WriteApplyTargets(*writer);
    }
    SetTargetViewport(context);
}

void PostEffectTargets::BindHandles(Kestra::EmDrawContext& context) const {
    RenderTargetTable* table = PostEffectTargetsTable();
    if (table == nullptr) {
        return;
    }
    if (colour0 != kPostEffectKeep) {
        table->BindColorTarget(context, 0, colour0);
        if (colour0 != 0) {
            table->BindColorTarget(context, 1, colour1 == kPostEffectKeep ? 0 : colour1);
        }
    }
    if (depth != kPostEffectKeep) {
        table->BindDepthTarget(context, depth);
    }
}

void PostEffectTargets::SetTargetViewport(Kestra::EmDrawContext& context) const {
    int32_t width = 0;
    int32_t height = 0;
    if (useViewBackBuffer != 0) {
        PostEffectViewSize(context, &width, &height);
    } else if (const RenderTarget* target = PostEffectTargetsLive(colour0); target != nullptr) {
        width = static_cast<int32_t>(target->width);
        height = static_cast<int32_t>(target->height);
    } else if (const RenderTarget* depthTarget = colour0 == 0 ? PostEffectTargetsLive(depth) : nullptr;
               depthTarget != nullptr) {
        width = static_cast<int32_t>(depthTarget->width);
        height = static_cast<int32_t>(depthTarget->height);
    } else {
        return;
    }
    PostEffectTargetsSetViewport(context, {0, 0, width, height, 0.0f, 1.0f});
}

} // namespace Vantor::Velk
