#include "game/menu/login/AvatarPartTextures.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

AvatarPartTextures::AvatarPartTextures() {
    InstanceSlot<AvatarPartTextures>::SetInstance(this);
}

AvatarPartTextures::~AvatarPartTextures() {
    InstanceSlot<AvatarPartTextures>::ClearInstance(this);
}

AvatarPartTextures* AvatarPartTextures::GetInstance() {
    return InstanceSlot<AvatarPartTextures>::GetInstance();
}

void AvatarPartTextures::Release(int32_t partId) {
    auto found = m_parts.find(partId);
    if (found != m_parts.end() && --found->second <= 0) {
        m_parts.erase(found);
    }
}

int32_t AvatarPartTextures::ReferenceCount(int32_t partId) const {
    auto found = m_parts.find(partId);
    return found != m_parts.end() ? found->second : 0;
}

} // namespace Vantor::Velk
