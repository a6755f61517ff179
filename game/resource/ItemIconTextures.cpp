#include "game/resource/ItemIconTextures.h"

namespace Vantor::Velk {

namespace {
ItemIconTextures* g_itemIconTextures = nullptr;
}

ItemIconTextures::ItemIconTextures() {
    g_itemIconTextures = this;
}

ItemIconTextures::~ItemIconTextures() {
    if (g_itemIconTextures == this) {
        g_itemIconTextures = nullptr;
    }
}

ItemIconTextures* ItemIconTextures::GetInstance() {
    return g_itemIconTextures;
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
