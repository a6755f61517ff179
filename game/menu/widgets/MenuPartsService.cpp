#include "game/menu/widgets/MenuPartsService.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk::Menu {

MenuPartsService::MenuPartsService() {
    InstanceSlot<MenuPartsService>::SetInstance(this);
}

MenuPartsService::~MenuPartsService() {
    InstanceSlot<MenuPartsService>::ClearInstance(this);
}

MenuPartsService* MenuPartsService::GetInstance() {
    return InstanceSlot<MenuPartsService>::GetInstance();
}

MenuCharacterRegistry::MenuCharacterRegistry() {
    InstanceSlot<MenuCharacterRegistry>::SetInstance(this);
}

MenuCharacterRegistry::~MenuCharacterRegistry() {
    InstanceSlot<MenuCharacterRegistry>::ClearInstance(this);
}

MenuCharacterRegistry* MenuCharacterRegistry::GetInstance() {
    return InstanceSlot<MenuCharacterRegistry>::GetInstance();
}

void MenuCharacterRegistry::Add(const void* character) {
    if (character != nullptr && std::find(m_characters.begin(), m_characters.end(), character) == m_characters.end()) {
        m_characters.push_back(character);
    }
}

void MenuCharacterRegistry::Remove(const void* character) {
    std::erase(m_characters, character);
}

} // namespace Vantor::Velk::Menu
