#include "game/menu/login/AvatarSlots.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

AvatarSlots::AvatarSlots() {
    InstanceSlot<AvatarSlots>::SetInstance(this);
}

AvatarSlots::~AvatarSlots() {
    InstanceSlot<AvatarSlots>::ClearInstance(this);
}

AvatarSlots* AvatarSlots::GetInstance() {
    return InstanceSlot<AvatarSlots>::GetInstance();
}

const AvatarSlot* AvatarSlots::GetSlot(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(index)];
}

} // namespace Vantor::Velk
