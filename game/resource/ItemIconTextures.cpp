#include "game/resource/ItemIconTextures.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

ItemIconTextures::ItemIconTextures() {
    InstanceSlot<ItemIconTextures>::SetInstance(this);
}

ItemIconTextures::~ItemIconTextures() {
    InstanceSlot<ItemIconTextures>::ClearInstance(this);
}

ItemIconTextures* ItemIconTextures::GetInstance() {
    return InstanceSlot<ItemIconTextures>::GetInstance();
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
