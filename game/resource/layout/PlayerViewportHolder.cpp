#include "game/resource/layout/PlayerViewportHolder.h"

#include "engine/core/Application.h"
#include "engine/core/Heap.h"
#include "engine/core/InstanceSlot.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "game/resource/MessageWindow.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"

#include <new>

namespace Vantor::Velk {

namespace {

// The screen record of a view, or null without an application or such a view.
const Vantor::Viewport* PlayerViewportScreen(int32_t view) {
    const Vantor::Application* application = Vantor::Application::GetInstance();
    if (application == nullptr || view < 0 || view >= application->GetViewportCount()) {
        return nullptr;
    }
    return &application->GetViewport(view);
}
} // namespace

// ---- PlayerViewport -----------------------------------------------------------------------------

PlayerViewport::~PlayerViewport() {
    for (int32_t i = 0; i < 2; ++i) {
        m_drawContexts[i] = nullptr;
        m_commandContexts[i] = nullptr;
    }
}

bool PlayerViewport::Begin(uint32_t index, Vantor::Kestra::EmDrawContext** out, int32_t viewSlot) {
    if (m_currentPlayer != -1 || index > 1) {
        return false;
    }
    Vantor::RenderManager& manager = Vantor::RenderManager::GetInstance();
    Vantor::Kestra::EmDrawContext* context = manager.GetViewCount() > static_cast<int32_t>(index)
                                                 ? manager.GetView(static_cast<int32_t>(index))
                                                 : manager.GetView(0);
    if (context == nullptr) {
        return false; // no draw context to record into
    }
    m_drawContexts[index] = context;
    m_commandContexts[index] = &context->commandContext;
    Vantor::RenderCommandContext& commands = context->commandContext;
    commands.BeginFrame();
    commands.SetPass(viewSlot < 0 ? index : static_cast<uint32_t>(viewSlot));
    commands.ApplyState();
    m_currentPlayer = static_cast<int32_t>(index);
    if (const Vantor::Viewport* screen = PlayerViewportScreen(static_cast<int32_t>(index));
        screen != nullptr && commands.HasWriter()) {
        void** pair = m_targetPairs[index];
        pair[0] = screen->colourTarget;
        pair[1] = screen->depthTarget;
        commands.GetMutableState().colourTargets[0] = pair;
        Vantor::RenderPackets::WriteSetRenderTargetView(*commands.GetWriter(), 0, pair);
        Vantor::RenderPackets::WriteSetDepthTargetView(*commands.GetWriter(), pair);
        Vantor::RenderPackets::WriteApplyTargets(*commands.GetWriter());
    }
    ApplyViewport();
    if (out != nullptr) {
        *out = context;
    }
    return true;
}

void PlayerViewport::ApplyViewport() {
    if (m_currentPlayer < 0) {
        return;
    }
    Vantor::RenderCommandContext* commands = m_commandContexts[m_currentPlayer];
    if (commands == nullptr) {
        return;
    }
    const Vantor::Viewport* screen = PlayerViewportScreen(0);
    const int32_t x = screen != nullptr ? screen->x : 0;
    const int32_t y = screen != nullptr ? screen->y : 0;
    const int32_t width = screen != nullptr ? screen->width : 1280;
    const int32_t height = screen != nullptr ? screen->height : 720;
    commands->ClearTarget(63, 0xff000000u, 1.0f, 0);
    commands->SetViewport(x, y, width, height, 0.0f, 1.0f);
    commands->GetMutableState().viewport = {x, y, width, height, 0.0f, 1.0f};
}

int32_t PlayerViewport::End() {
    if (m_currentPlayer != 0 && m_currentPlayer != 1) {
        return m_currentPlayer;
    }
    const int32_t index = m_currentPlayer;
    Vantor::Kestra::EmDrawContext* context = m_drawContexts[index];
    Vantor::RenderCommandContext* commands = m_commandContexts[index];
    if (context != nullptr && commands != nullptr) {
        commands->PushState();
        commands->SetPass(2);
        commands->SetLayer(63);
        commands->ApplyState();
        if (MessageWindow* overlay = MessageWindow::GetNotice()) {
            overlay->Draw(*context);
        }
        const LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
        if (manager != nullptr && manager->GetPool() != nullptr) {
            manager->GetPool()->Draw(*context, 0, 0x10003, 0);
        }
        const Vantor::Viewport* screen = PlayerViewportScreen(0);
        const int32_t width = screen != nullptr ? screen->width : 1280;
        const int32_t height = screen != nullptr ? screen->height : 720;
        commands->SetViewport(0, 0, width, height, 0.0f, 1.0f);
        commands->GetMutableState().viewport = {0, 0, width, height, 0.0f, 1.0f};
        commands->PopState();
        commands->EndFrame();
    }
    m_drawContexts[index] = nullptr;
    m_commandContexts[index] = nullptr;
    m_currentPlayer = -1;
    return index;
}

// ---- PlayerViewportHolder -----------------------------------------------------------------------

PlayerViewportHolder::PlayerViewportHolder() {
    void* memory = Vantor::Allocate(sizeof(PlayerViewport), 16, 0, -1, 0);
    if (memory != nullptr) {
        m_viewport = new (memory) PlayerViewport();
    }
    InstanceSlot<PlayerViewportHolder>::SetInstance(this);
}

PlayerViewportHolder::~PlayerViewportHolder() {
    if (m_viewport != nullptr) {
        m_viewport->~PlayerViewport();
        Vantor::Free(m_viewport);
        m_viewport = nullptr;
    }
    InstanceSlot<PlayerViewportHolder>::ClearInstance(this);
}

PlayerViewportHolder* PlayerViewportHolder::GetInstance() {
    return InstanceSlot<PlayerViewportHolder>::GetInstance();
}

// ---- PlayerViewportBinding ----------------------------------------------------------------------

PlayerViewportBinding::PlayerViewportBinding() {
    InstanceSlot<PlayerViewportBinding>::SetInstance(this);
}

PlayerViewportBinding::~PlayerViewportBinding() {
    InstanceSlot<PlayerViewportBinding>::ClearInstance(this);
}

PlayerViewportBinding* PlayerViewportBinding::GetInstance() {
    return InstanceSlot<PlayerViewportBinding>::GetInstance();
}

int32_t PlayerViewportBinding::ViewportOf(int32_t player) const {
    return player >= 0 && player < PlayerViewportHolder::kPlayerCount ? m_viewports[player] : -1;
}

bool PlayerViewportBinding::Bind(int32_t player, int32_t viewport) {
    if (player < 0 || player >= PlayerViewportHolder::kPlayerCount || viewport < 0 ||
        viewport >= PlayerViewportHolder::kPlayerCount) {
        return false;
    }
    m_viewports[player] = viewport;
    return true;
}

} // namespace Vantor::Velk
