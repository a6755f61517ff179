#pragma once
// The peer services of the network layer: the LAN broadcaster and the platform lobby manager. Its
// destruction closes the broadcast socket, then destroys the lobby manager and the broadcaster.

#include <memory>

namespace Vantor::System::SteamNetwork {
class SteamNetworkManager;
} // namespace Vantor::System::SteamNetwork

namespace Vantor::Network {

class LanBroadcaster;

class PeerServices {
public:
    // Creates the broadcaster, then the lobby manager; registers the instance.
    PeerServices();
    ~PeerServices();
    PeerServices(const PeerServices&) = delete;
    PeerServices& operator=(const PeerServices&) = delete;

    static PeerServices* GetInstance();

    LanBroadcaster& GetBroadcaster() { return *m_broadcaster; }
    System::SteamNetwork::SteamNetworkManager& GetLobbyManager() { return *m_lobbies; }

private:
    std::unique_ptr<LanBroadcaster> m_broadcaster;
    std::unique_ptr<System::SteamNetwork::SteamNetworkManager> m_lobbies;
};

} // namespace Vantor::Network
