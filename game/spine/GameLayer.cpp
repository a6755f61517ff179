#include "game/spine/GameLayer.h"

namespace Vantor::Velk {

GameLayer::GameLayer(Layer* next) : ForwardingLayer(next) {}

GameLayer::~GameLayer() = default;

} // namespace Vantor::Velk
