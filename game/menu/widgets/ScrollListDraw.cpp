// Scroll list drawing: the cells rendered into a 1280 x 720 off-screen target while something changed,
// and that target composited onto the screen as one clamped, linearly filtered quad.
#include "game/menu/widgets/ScrollList.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialList.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "game/menu/widgets/ScrollBar.h"
#include "game/resource/layout/PlayerViewportHolder.h"

namespace Vantor::Velk::Menu {

namespace {
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr uint32_t kNoHandle = 0xFFFFFFFFu;
constexpr int32_t kCompositeMaterial = 2;
constexpr uint32_t kCompositeClearFlags = 16;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int32_t kColourTargetKind = 0;
constexpr int32_t kColourTargetFormat = 0;
constexpr int32_t kDepthTargetKind = 3;
constexpr int32_t kDepthTargetFormat = 7;

Vantor::RenderTargetTable* Targets() {
    return Vantor::RenderManager::GetInstance().GetRenderTargetTable();
}

struct CompositeVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(CompositeVertex) == 20);
} // namespace

void ScrollList::SetRect(float left, float top, float width, float height, int32_t relative) {
    const float xs[4] = {left, left + width, left, left + width};
    const float ys[4] = {top, top, top + height, top + height};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].z = 0.0f;
        quad[i].colour = 0xFFFFFFFFu;
        quad[i].reserved = 0;
    }
    if (relative != 0) {
        const float w = width / kScreenWidth;
        const float h = height / kScreenHeight;
        const float us[4] = {0.0f, w, 0.0f, w};
        const float vs[4] = {0.0f, 0.0f, h, h};
        for (int i = 0; i < 4; ++i) {
            quad[i].u = us[i];
            quad[i].v = vs[i];
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        quad[i].u = xs[i] / kScreenWidth;
        quad[i].v = ys[i] / kScreenHeight;
    }
}

void ScrollList::CreateRenderTargets() {
    Vantor::RenderTargetTable* targets = Targets();
    if (targets == nullptr) {
        return;
    }
    if (colourTarget != -1) {
        targets->Release(static_cast<uint32_t>(colourTarget));
        colourTarget = -1;
    }
    if (depthTarget != -1) {
        targets->Release(static_cast<uint32_t>(depthTarget));
        depthTarget = -1;
    }
    Vantor::RenderTargetDescription description;
    description.width = static_cast<int32_t>(kScreenWidth);
    description.height = static_cast<int32_t>(kScreenHeight);
    description.kind = kColourTargetKind;
    description.formatIndex = kColourTargetFormat;
    const uint32_t colour = targets->Create(description);
    colourTarget = colour == kNoHandle ? -1 : static_cast<int32_t>(colour);
    description.kind = kDepthTargetKind;
    description.formatIndex = kDepthTargetFormat;
    const uint32_t depth = targets->Create(description);
    depthTarget = depth == kNoHandle ? -1 : static_cast<int32_t>(depth);
}

void ScrollList::CreateSamplerState() {
    Vantor::SamplerStatePool* pool = Vantor::SamplerStatePool::GetInstance();
    if (pool == nullptr) {
        return;
    }
    if (sampler != -1) {
        pool->Release(static_cast<uint32_t>(sampler));
        sampler = -1;
    }
    // Linear, U and V clamped, W wrapped, comparison "less".
    Vantor::SamplerDescription description = Vantor::LinearClampSamplerDescription();
    description.comparison = 2;
    const uint32_t handle = pool->Create(description);
    sampler = handle == kNoHandle ? -1 : static_cast<int32_t>(handle);
}

void ScrollList::ReleaseGpuResources() {
    if (sampler != -1) {
        if (Vantor::SamplerStatePool* pool = Vantor::SamplerStatePool::GetInstance()) {
            pool->Release(static_cast<uint32_t>(sampler));
        }
        sampler = -1;
    }
    if (Vantor::RenderTargetTable* targets = Targets()) {
        if (colourTarget != -1) {
            targets->Release(static_cast<uint32_t>(colourTarget));
        }
        if (depthTarget != -1) {
            targets->Release(static_cast<uint32_t>(depthTarget));
        }
    }
    colourTarget = -1;
    depthTarget = -1;
}

void ScrollList::UpdateCells(Vantor::Kestra::EmDrawContext& context) {
    for (ListItemBase* cell : cells) {
        if (cell->IsEnabled() != 0) {
            cell->Draw(context);
        }
    }
    if (scrollBar) {
        scrollBar->Draw(context);
    }
}

void ScrollList::Draw() {
    if (needsRedraw == 0) {
        return;
    }
    if (sampler == -1) {
        CreateSamplerState();
        if (sampler == -1) {
            return;
        }
    }
    if (colourTarget == -1 || depthTarget == -1) {
        CreateRenderTargets();
        if (colourTarget == -1 || depthTarget == -1) {
            return;
        }
    }
    PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport == nullptr || !viewport->Begin(0, &context, -1)) {
        return; // the image stays due: the next Draw tries again
    }
    Vantor::RenderTargetTable* targets = Targets();
    Vantor::RenderCommandContext& commands = context->commandContext;
    CommandWriter* writer = commands.GetWriter();
    commands.PushState();
    commands.ApplyState();
    const Vantor::RenderTarget* target = targets->Get(static_cast<uint32_t>(colourTarget));
    const int32_t width = target != nullptr ? static_cast<int32_t>(target->width) : static_cast<int32_t>(kScreenWidth);
    const int32_t height =
        target != nullptr ? static_cast<int32_t>(target->height) : static_cast<int32_t>(kScreenHeight);
    targets->BindColorTarget(*context, 0, static_cast<uint32_t>(colourTarget));
    targets->BindDepthTarget(*context, static_cast<uint32_t>(depthTarget));
    if (writer != nullptr) {
        Vantor::RenderPackets::WriteApplyTargets(*writer);
    }
    const Vantor::RenderCommandContext::Viewport saved = commands.GetState().viewport;
    commands.SetViewport(0, 0, width, height, 0.0f, 1.0f);
    commands.GetMutableState().viewport = {0, 0, width, height, 0.0f, 1.0f};
    const float projection[16] = {2.0f / static_cast<float>(width), 0.0f, 0.0f, -1.0f,
                                  0.0f, -2.0f / static_cast<float>(height), 0.0f, 1.0f,
                                  0.0f, 0.0f, 1.0f, 0.0f,
                                  0.0f, 0.0f, 0.0f, 1.0f};
    if (writer != nullptr) {
        commands.GetSink().SetVertexConstants(0, projection, 4);
    }
    commands.ClearTarget(static_cast<uint32_t>(clearFlags), clearColour, clearDepth,
                         static_cast<uint32_t>(clearStencil));
    // A neutral state for the cells: no culling, no depth, no stencil, no alpha test, alpha blending.
    commands.SetCullMode(0);
    commands.ReapplyCullMode();
    commands.SetDepthState(0, 0);
    commands.ReapplyDepthState();
    commands.SetStencilTest(0);
    commands.SetStencilTest(0);
    commands.EnableAlphaTest(0);
    commands.RefreshAlphaReference();
    commands.SetBlend(0, Vantor::BlendWord::kAlphaBlend);
    commands.ReapplyBlend();
    UpdateCells(*context);
    if (writer != nullptr) {
        Vantor::RenderPackets::WriteSetViewTargets(*writer, 0);
    }
    commands.SetViewport(saved.x, saved.y, saved.width, saved.height, saved.minDepth, saved.maxDepth);
    commands.GetMutableState().viewport = saved;
    commands.PopState();
    viewport->End();
    hasImage = 1;
    needsRedraw = 0;
}

void ScrollList::DrawItems(Vantor::Kestra::EmDrawContext& context) {
    if (hasImage == 0 || active == 0) {
        return;
    }
    Vantor::RenderCommandContext& commands = context.commandContext;
    CommandWriter* writer = commands.GetWriter();
    commands.ClearTarget(kCompositeClearFlags, kOpaqueBlack, 1.0f, 0);
    CompositeVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {quad[i].x, quad[i].y, quad[i].z, quad[i].u, quad[i].v};
    }
    if (writer != nullptr) {
        if (Vantor::GpuObject* material = Vantor::MaterialList::GetInstance().Get(kCompositeMaterial)) {
            Vantor::RenderPackets::WriteSetInputLayout(*writer, material);
        }
    }
    Vantor::TechniqueRegistry::GetInstance().Bind(context, technique);
    if (sampler != -1) {
        if (Vantor::SamplerStatePool* pool = Vantor::SamplerStatePool::GetInstance()) {
            pool->Bind(context, 0, static_cast<uint32_t>(sampler));
        }
    }
    BindTargetTexture(context, 0);
    commands.SetBlend(0, Vantor::BlendWord::kAlphaBlend);
    commands.SetBlend(0, Vantor::BlendWord::kAlphaBlend);
    const float projection[16] = {0.0015625f, 0.0f, 0.0f, -1.0f,
                                  0.0f, -0.0027777778f, 0.0f, 1.0f,
                                  0.0f, 0.0f, 1.0f, 0.0f,
                                  0.0f, 0.0f, 0.0f, 1.0f};
    if (writer != nullptr) {
        commands.GetSink().SetVertexConstants(0, projection, 4);
    }
    commands.Draw(Vantor::DrawTopology::kTriangleStrip, 2, vertices, sizeof(CompositeVertex));
}

void ScrollList::BindTargetTexture(Vantor::Kestra::EmDrawContext& context, int32_t stage) {
    if (colourTarget == -1) {
        return;
    }
    if (Vantor::RenderTargetTable* targets = Targets()) {
        targets->BindTexture(context, static_cast<uint32_t>(stage), static_cast<uint32_t>(colourTarget));
    }
}

} // namespace Vantor::Velk::Menu
