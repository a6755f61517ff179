#include "game/resource/RouletteCarryover.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

RouletteCarryover::RouletteCarryover() {
    InstanceSlot<RouletteCarryover>::SetInstance(this);
}

RouletteCarryover::~RouletteCarryover() {
    InstanceSlot<RouletteCarryover>::ClearInstance(this);
}

RouletteCarryover* RouletteCarryover::GetInstance() {
    return InstanceSlot<RouletteCarryover>::GetInstance();
}

} // namespace Vantor::Velk
