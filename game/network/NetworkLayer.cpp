#include "game/network/NetworkLayer.h"

#include "game/network/NetworkManager.h"

namespace Vantor::Network {

NetworkLayer::NetworkLayer(Layer* next) : ForwardingLayer(next), m_manager(std::make_unique<NetworkManager>()) {
    NetworkManager::SetInstance(m_manager.get());
}

NetworkLayer::~NetworkLayer() {
    if (NetworkManager::GetInstance() == m_manager.get()) {
        NetworkManager::SetInstance(nullptr);
    }
}

} // namespace Vantor::Network
