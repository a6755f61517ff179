#pragma once
// The network layer of the chain. Configure and Initialize run the next layer first; until the
// network services are built every operation is passed to the next layer, when there is one.

#include "engine/core/Layer.h"

#include <cstdint>

namespace Vantor::Network {

class NetworkLayer : public ForwardingLayer {
public:
    // Takes ownership of next (may be null).
    explicit NetworkLayer(Layer* next);
    ~NetworkLayer() override;
};

} // namespace Vantor::Network
