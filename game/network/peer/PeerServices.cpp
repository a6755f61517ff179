#include "game/network/peer/PeerServices.h"

#include "engine/core/InstanceSlot.h"
#include "game/network/peer/LanBroadcaster.h"
#include "game/network/peer/SteamNetworkManager.h"

namespace Vantor::Network {

PeerServices::PeerServices()
    : m_broadcaster(std::make_unique<LanBroadcaster>()),
      m_lobbies(std::make_unique<System::SteamNetwork::SteamNetworkManager>()) {
    InstanceSlot<PeerServices>::SetInstance(this);
}

PeerServices::~PeerServices() {
    m_broadcaster->Close();
    m_lobbies.reset();
    m_broadcaster.reset();
    InstanceSlot<PeerServices>::ClearInstance(this);
}

PeerServices* PeerServices::GetInstance() {
    return InstanceSlot<PeerServices>::GetInstance();
}

} // namespace Vantor::Network
