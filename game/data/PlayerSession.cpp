#include "game/data/PlayerSession.h"

namespace Vantor::Velk {

namespace {
PlayerSession* g_playerSession = nullptr;
}

PlayerSession::PlayerSession() {
    g_playerSession = this;
}

PlayerSession::~PlayerSession() {
    if (g_playerSession == this) {
        g_playerSession = nullptr;
    }
}

PlayerSession* PlayerSession::GetInstance() {
    return g_playerSession;
}

void PlayerSession::Update() {
    if (m_mark != 0) {
        ++m_frames;
    }
}

void PlayerSession::LogIn(const std::string& playerId) {
    m_playerId = playerId;
    m_mark = 1;
    m_frames = 0;
}

void PlayerSession::LogOut() {
    m_playerId.clear();
    m_mark = 0;
    m_frames = 0;
}

} // namespace Vantor::Velk
