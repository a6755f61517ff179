#include "game/network/peer/SteamNetworkManager.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::System::SteamNetwork {

SteamNetworkManager::SteamNetworkManager() {
    InstanceSlot<SteamNetworkManager>::SetInstance(this);
}

SteamNetworkManager::~SteamNetworkManager() {
    InstanceSlot<SteamNetworkManager>::ClearInstance(this);
}

SteamNetworkManager* SteamNetworkManager::GetInstance() {
    return InstanceSlot<SteamNetworkManager>::GetInstance();
}

} // namespace Vantor::System::SteamNetwork
