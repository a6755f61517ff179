#include "game/menu/widgets/EditCardCanvas.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/menu/widgets/MenuQuadSprite.h"
#include "game/resource/layout/PlayerViewportHolder.h"

namespace Vantor::Velk {

namespace {
constexpr uint32_t kNoTarget = 0xFFFFFFFFu;
constexpr uint32_t kClearAll = 63;
} // namespace

EditCardCanvas::EditCardCanvas(float scaleX, float scaleY) : m_scaleX(scaleX), m_scaleY(scaleY) {}

EditCardCanvas::~EditCardCanvas() {
    m_quad.reset();
    if (m_target != -1) {
        if (Vantor::RenderTargetTable* targets = Vantor::RenderManager::GetInstance().GetRenderTargetTable()) {
            targets->Release(static_cast<uint32_t>(m_target));
        }
        m_target = -1;
    }
}

void EditCardCanvas::StartLoad() {}

bool EditCardCanvas::IsReady() {
    return true;
}

void EditCardCanvas::Build(const EditCardRecord* card) {
    m_card = card;
    m_built = true;
}

bool EditCardCanvas::IsBuilt() {
    return m_built;
}

void EditCardCanvas::Update() {}

bool EditCardCanvas::IsRenderRequested() {
    return m_renderRequested;
}

bool EditCardCanvas::IsRendered() {
    return m_rendered && m_target != -1;
}

void EditCardCanvas::Render() {
    if (!m_renderRequested || !IsReady()) {
        return;
    }
    Vantor::RenderTargetTable* targets = Vantor::RenderManager::GetInstance().GetRenderTargetTable();
    if (targets == nullptr) {
        return;
    }
    if (m_target == -1) {
        Vantor::RenderTargetDescription description;
        description.kind = 0;
        description.formatIndex = 0;
        description.width = GetTargetWidth();
        description.height = GetTargetHeight();
        const uint32_t handle = targets->Create(description);
        if (handle == kNoTarget) {
            return;
        }
        m_target = static_cast<int32_t>(handle);
    }
    PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport == nullptr || !viewport->Begin(0, &context, -1)) {
        return; // retried on the next call
    }
    Vantor::RenderCommandContext& commands = context->commandContext;
    commands.PushState();
    targets->BindColorTarget(*context, 0, static_cast<uint32_t>(m_target));
    targets->BindDepthTarget(*context, 0);
    if (commands.HasWriter()) {
        Vantor::RenderPackets::WriteApplyTargets(*commands.GetWriter());
    }
    commands.SetViewport(0, 0, GetTargetWidth(), GetTargetHeight(), 0.0f, 1.0f);
    commands.ClearTarget(kClearAll, 0, 1.0f, 0);
    commands.PopState();
    viewport->End();
    m_rendered = true;
    m_renderRequested = false;
}

void EditCardCanvas::Draw(Vantor::Kestra::EmDrawContext& context, int32_t, int32_t) {
    if (!IsRendered() || !m_quad) {
        return;
    }
    if (Vantor::RenderTargetTable* targets = Vantor::RenderManager::GetInstance().GetRenderTargetTable()) {
        targets->BindTexture(context, 0, static_cast<uint32_t>(m_target));
    }
    m_quad->Draw(context, 0, 0);
}

void EditCardCanvas::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_quad = std::make_unique<Menu::MenuQuadSprite>(static_cast<float>(left), static_cast<float>(top),
                                                    static_cast<float>(right - left),
                                                    static_cast<float>(bottom - top), 0xFFFFFFFFu, nullptr);
    m_renderRequested = true;
}

void EditCardCanvas::ReleaseParts() {}

EditCardResourceManager& EditCardResourceManager::GetInstance() {
    static EditCardResourceManager instance;
    return instance;
}

bool EditCardResourceManager::IsLoaded() const {
    for (const Entry& entry : entries) {
        if (entry.loaded == 0) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::Velk
