#pragma once
// The network layer of the chain. Configure and Initialize run the next layer first; until the
// network services are built every operation is passed to the next layer, when there is one. The
// layer owns the network manager and registers it for its lifetime.

#include "engine/core/Layer.h"

#include <cstdint>
#include <memory>

namespace Vantor::Network {

class NetworkManager;

class NetworkLayer : public ForwardingLayer {
public:
    // Takes ownership of next (may be null).
    explicit NetworkLayer(Layer* next);
    ~NetworkLayer() override;

private:
    std::unique_ptr<NetworkManager> m_manager;
};

} // namespace Vantor::Network
