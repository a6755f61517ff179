#include "game/network/NetworkLayer.h"

namespace Vantor::Network {

NetworkLayer::NetworkLayer(Layer* next) : ForwardingLayer(next) {}

NetworkLayer::~NetworkLayer() = default;

} // namespace Vantor::Network
