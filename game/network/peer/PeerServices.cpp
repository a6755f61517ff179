#include "game/network/peer/PeerServices.h"

#include "game/network/peer/LanBroadcaster.h"
#include "game/network/peer/SteamNetworkManager.h"

namespace Vantor::Network {

namespace {
PeerServices* g_peerServices = nullptr;
} // namespace

PeerServices::PeerServices()
    : m_broadcaster(std::make_unique<LanBroadcaster>()),
      m_lobbies(std::make_unique<System::SteamNetwork::SteamNetworkManager>()) {
    g_peerServices = this;
}

PeerServices::~PeerServices() {
    m_broadcaster->Close();
    m_lobbies.reset();
    m_broadcaster.reset();
    if (g_peerServices == this) {
        g_peerServices = nullptr;
    }
}

PeerServices* PeerServices::GetInstance() {
    return g_peerServices;
}

} // namespace Vantor::Network
