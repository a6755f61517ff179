#include "game/render/RenderCallbacks.h"

#include "engine/core/Application.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/RenderStateStack.h"
#include "game/resource/layout/PlayerViewportHolder.h"

namespace Vantor::Velk {

namespace {

constexpr uint32_t kRenderCallbackClearAll = 0x3F;
constexpr uint32_t kRenderCallbackClearColour = 0xFF000000u;
constexpr uint32_t kRenderCallbackTextureDepthMode = 13;

TimeConstantUpload g_timeConstantUpload = nullptr;

} // namespace

void SetTimeConstantUpload(TimeConstantUpload upload) {
    g_timeConstantUpload = upload;
}

TimeConstantUpload GetTimeConstantUpload() {
    return g_timeConstantUpload;
}

void RenderLayerIntoTarget(const RenderTargetPair& targets, Drawable& drawable) {
    PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Kestra::EmDrawContext* context = nullptr;
    if (viewport == nullptr || !viewport->Begin(0, &context, 0) || context == nullptr) {
        return;
    }
    RenderCommandContext& commands = context->commandContext;
    commands.PushState();
    commands.SetPass(0);

    RenderTargetTable* table = RenderManager::GetInstance().GetRenderTargetTable();
    if (table != nullptr) {
        table->BindColorTarget(*context, 0, targets.colour);
        table->BindDepthTarget(*context, targets.depth);
    }
    if (CommandWriter* writer = commands.GetWriter(); writer != nullptr) {
        RenderPackets::WriteApplyTargets(*writer);
    }
    // The double height is the layout the presentation screens sample with v in [index, index + 1].
    if (const RenderTarget* colour = table != nullptr ? table->Get(targets.colour) : nullptr; colour != nullptr) {
        const auto width = static_cast<int32_t>(colour->width);
        const auto height = static_cast<int32_t>(2 * colour->height);
        commands.SetViewport(0, 0, width, height, 0.0f, 1.0f);
        commands.GetMutableState().viewport = {0, 0, width, height, 0.0f, 1.0f};
    }
    commands.ClearTarget(kRenderCallbackClearAll, kRenderCallbackClearColour, 1.0f, 0);

    ResetRenderStateStack(context);
    if (g_timeConstantUpload != nullptr) {
        g_timeConstantUpload(*context);
    }
    drawable.Draw(*context);

    if (FormDrawLayer* layer = FormDrawLayer::GetInstance(); layer != nullptr) {
        commands.SetLayer(static_cast<uint32_t>(layer->AdvanceLayer()));
    }
    commands.ApplyState();
    commands.BindBackBuffer();
    commands.PopState();
    viewport->End();
}

void DrawViewTexture(const RenderTargetPair& holder, Kestra::EmDrawContext* context, int32_t viewIndex) {
    const Vantor::Application* application = Vantor::Application::GetInstance();
    if (context == nullptr || application == nullptr || viewIndex < 0 ||
        viewIndex >= application->GetViewportCount()) {
        return;
    }
    const Vantor::Viewport& view = application->GetViewport(viewIndex);
    RenderCommandContext& commands = context->commandContext;
    commands.PushState();
    commands.SetGroup(kRenderCallbackTextureDepthMode);
    commands.ApplyState();
    if (RenderTargetTable* table = RenderManager::GetInstance().GetRenderTargetTable(); table != nullptr) {
        table->BindTexture(*context, 0, holder.colour);
    }
    const float rect[4] = {0.0f, 0.0f, static_cast<float>(view.width), static_cast<float>(view.height)};
    const auto index = static_cast<float>(viewIndex);
    const float texRect[4] = {0.0f, index, 1.0f, index + 1.0f};
    Kestra::EmDrawContext::DrawTexturedScreenRect(context, rect, texRect);
    commands.PopState();
}

} // namespace Vantor::Velk
