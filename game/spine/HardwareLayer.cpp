#include "game/spine/HardwareLayer.h"

namespace Vantor::Velk {

HardwareLayer::HardwareLayer(Layer* next) : ForwardingLayer(next) {}

HardwareLayer::~HardwareLayer() = default;

} // namespace Vantor::Velk
