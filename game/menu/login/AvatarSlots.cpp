#include "game/menu/login/AvatarSlots.h"

namespace Vantor::Velk {

namespace {

AvatarSlots* g_avatarSlots = nullptr;

} // namespace

AvatarSlots::AvatarSlots() {
    g_avatarSlots = this;
}

AvatarSlots::~AvatarSlots() {
    if (g_avatarSlots == this) {
        g_avatarSlots = nullptr;
    }
}

AvatarSlots* AvatarSlots::GetInstance() {
    return g_avatarSlots;
}

const AvatarSlot* AvatarSlots::GetSlot(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(index)];
}

} // namespace Vantor::Velk
