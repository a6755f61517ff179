#include "game/network/peer/SteamNetworkManager.h"

namespace Vantor::System::SteamNetwork {

namespace {
SteamNetworkManager* g_steamNetworkManager = nullptr;
} // namespace

SteamNetworkManager::SteamNetworkManager() {
    g_steamNetworkManager = this;
}

SteamNetworkManager::~SteamNetworkManager() {
    if (g_steamNetworkManager == this) {
        g_steamNetworkManager = nullptr;
    }
}

SteamNetworkManager* SteamNetworkManager::GetInstance() {
    return g_steamNetworkManager;
}

} // namespace Vantor::System::SteamNetwork
