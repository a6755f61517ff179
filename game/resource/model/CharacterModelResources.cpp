#include "game/resource/model/CharacterModelResources.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

CharacterModelResources::CharacterModelResources() {
    InstanceSlot<CharacterModelResources>::SetInstance(this);
}

CharacterModelResources::~CharacterModelResources() {
    InstanceSlot<CharacterModelResources>::ClearInstance(this);
}

CharacterModelResources* CharacterModelResources::GetInstance() {
    return InstanceSlot<CharacterModelResources>::GetInstance();
}

} // namespace Vantor::Velk
