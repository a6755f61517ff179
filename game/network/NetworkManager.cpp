#include "game/network/NetworkManager.h"

namespace Vantor::Network {

namespace {

NetworkManager* g_networkManager = nullptr;

} // namespace

void NetworkSession::SetPeerConnected(uint64_t peerId, bool connected) {
    if (connected) {
        m_peers.insert(peerId);
    } else {
        m_peers.erase(peerId);
    }
}

bool P2PConnection::IsPeerInSession(uint64_t memberId) const {
    if (!IsConnected()) {
        return false;
    }
    return memberId == 0 ? !m_session.IsEmpty() : m_session.IsPeerConnected(memberId);
}

NetworkManager* NetworkManager::GetInstance() {
    return g_networkManager;
}

void NetworkManager::SetInstance(NetworkManager* manager) {
    g_networkManager = manager;
}

bool NetworkManager::IsPeerBattleReady() const {
    return m_connection != nullptr && (m_networkMode == 3 || m_networkMode == 4) &&
           m_connection->GetSessionState() == P2PConnection::kSessionConnected;
}

void NetworkManager::Reset() {
    if (m_connection) {
        m_connection->GetSession() = NetworkSession{};
        m_connection->SetSessionState(0);
    }
}

SteamNetworkManager& SteamNetworkManager::GetInstance() {
    static SteamNetworkManager manager;
    return manager;
}

} // namespace Vantor::Network
