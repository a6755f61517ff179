#include "game/resource/PlayerViewportHolder.h"

namespace Vantor::Velk {

namespace {
PlayerViewportHolder* g_playerViewportHolder = nullptr;
}

PlayerViewportHolder::PlayerViewportHolder() {
    g_playerViewportHolder = this;
}

PlayerViewportHolder::~PlayerViewportHolder() {
    if (g_playerViewportHolder == this) {
        g_playerViewportHolder = nullptr;
    }
}

PlayerViewportHolder* PlayerViewportHolder::GetInstance() {
    return g_playerViewportHolder;
}

namespace {
PlayerViewportBinding* g_playerViewportBinding = nullptr;
}

PlayerViewportBinding::PlayerViewportBinding() {
    g_playerViewportBinding = this;
}

PlayerViewportBinding::~PlayerViewportBinding() {
    if (g_playerViewportBinding == this) {
        g_playerViewportBinding = nullptr;
    }
}

PlayerViewportBinding* PlayerViewportBinding::GetInstance() {
    return g_playerViewportBinding;
}

bool PlayerViewportHolder::Begin(int32_t player, int32_t cameraSlot) {
    if (m_current != -1 || player < 0 || player >= kPlayerCount) {
        return false;
    }
    m_current = player;
    m_cameraSlot = cameraSlot;
    return true;
}

void PlayerViewportHolder::End() {
    m_current = -1;
    m_cameraSlot = -1;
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
