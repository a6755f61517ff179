#include "game/menu/character/CharaSelectListState.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

CharaSelectListState::CharaSelectListState() {
    InstanceSlot<CharaSelectListState>::SetInstance(this);
}

CharaSelectListState::~CharaSelectListState() {
    InstanceSlot<CharaSelectListState>::ClearInstance(this);
}

CharaSelectListState* CharaSelectListState::GetInstance() {
    return InstanceSlot<CharaSelectListState>::GetInstance();
}

} // namespace Vantor::Velk
