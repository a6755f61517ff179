#pragma once
// The network layer of the chain: it creates the network services at initialisation (peer
// services, socket library, packet manager, web client, keepalive), drives them once per frame and
// destroys them when the chain terminates. Configure and Initialize run the next layer first; the
// other operations are passed on to it.

#include "engine/core/Layer.h"

#include <cstdint>
#include <memory>

namespace Vantor::Network::Http {
class KeepaliveProcedure;
class WebApiClient;
} // namespace Vantor::Network::Http

namespace Vantor::Network {

class NetworkManager;
class PeerServices;
class SocketLibrary;

class NetworkLayer : public ForwardingLayer {
public:
    // Takes ownership of next (may be null).
    explicit NetworkLayer(Layer* next);
    // Destroys every service still held (keepalive, web client, packet manager, socket library,
    // peer services), then the next layer.
    ~NetworkLayer() override;

    int32_t Configure(Profile* const* profile) override;
    int32_t Initialize() override { return CreateServices(); }
    void Update(int32_t mode) override;
    void Terminate() override;

    int32_t CreateServices();
    // The one-time setup of the first update: "$HW/GAME_SERIES" / 100 * 512 + 24, low 16 bits, to
    // the packet manager's Open.
    void ApplyGameSeries();
    // Takes the platform's user id once the user is logged on and none is held.
    void RefreshPlatformUser();

    PeerServices* GetPeerServices() const { return m_peerServices.get(); }
    SocketLibrary* GetSocketLibrary() const { return m_socketLibrary.get(); }
    NetworkManager* GetPacketManager() const { return m_packetManager.get(); }
    Http::WebApiClient* GetWebClient() const { return m_webClient.get(); }
    Http::KeepaliveProcedure* GetKeepalive() const { return m_keepalive.get(); }
    bool IsSetupDone() const { return m_setupDone; }

private:
    Profile* const* m_profile = nullptr;
    std::unique_ptr<PeerServices> m_peerServices;
    std::unique_ptr<SocketLibrary> m_socketLibrary;
    std::unique_ptr<NetworkManager> m_packetManager;
    std::unique_ptr<Http::WebApiClient> m_webClient;
    std::unique_ptr<Http::KeepaliveProcedure> m_keepalive;
    bool m_setupDone = false;
};

} // namespace Vantor::Network
