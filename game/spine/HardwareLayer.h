#pragma once
// The arcade hardware layer (cabinet settings and devices). Until those are built it passes every
// operation to its next layer, when there is one.

#include "engine/core/Layer.h"

#include <cstdint>

namespace Vantor::Velk {

class HardwareLayer : public ForwardingLayer {
public:
    // Takes ownership of next (may be null).
    explicit HardwareLayer(Layer* next);
    ~HardwareLayer() override;
};

} // namespace Vantor::Velk
