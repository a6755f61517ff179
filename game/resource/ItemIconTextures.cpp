#include "game/resource/ItemIconTextures.h"

namespace Vantor::Velk {

namespace {
ItemIconTextures* g_instance = nullptr;
}

ItemIconTextures::ItemIconTextures() {
    g_instance = this;
}

ItemIconTextures::~ItemIconTextures() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

ItemIconTextures* ItemIconTextures::GetInstance() {
    return g_instance;
}

void ItemIconTextures::Use(int32_t iconId) {
    m_icons[iconId] = 0;
}

void ItemIconTextures::Update() {
    for (auto it = m_icons.begin(); it != m_icons.end();) {
        if (++it->second >= kIdleFramesBeforeRelease) {
            it = m_icons.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Vantor::Velk
