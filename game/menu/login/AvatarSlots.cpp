#include "game/menu/login/AvatarSlots.h"

namespace Vantor::Velk {

namespace {

AvatarSlots* g_instance = nullptr;

} // namespace

AvatarSlots::AvatarSlots() {
    g_instance = this;
}

AvatarSlots::~AvatarSlots() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

AvatarSlots* AvatarSlots::GetInstance() {
    return g_instance;
}

const AvatarSlot* AvatarSlots::GetSlot(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(index)];
}

} // namespace Vantor::Velk
