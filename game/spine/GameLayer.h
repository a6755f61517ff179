#pragma once
// The innermost layer of the chain: the game. Until the game's start-up is built it passes every
// operation on to its next layer, when there is one (the program gives it none).

#include "engine/core/Layer.h"

#include <cstdint>

namespace Vantor::Velk {

class GameLayer : public ForwardingLayer {
public:
    // Takes ownership of next (may be null; the program gives none).
    explicit GameLayer(Layer* next);
    ~GameLayer() override;
};

} // namespace Vantor::Velk
