#include "game/menu/login/AvatarPartTextures.h"

namespace Vantor::Velk {

namespace {
AvatarPartTextures* g_instance = nullptr;
}

AvatarPartTextures::AvatarPartTextures() {
    g_instance = this;
}

AvatarPartTextures::~AvatarPartTextures() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

AvatarPartTextures* AvatarPartTextures::GetInstance() {
    return g_instance;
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
