#include "game/menu/widgets/MenuPartsService.h"

namespace Vantor::Velk::Menu {

namespace {
MenuPartsService* g_parts = nullptr;
MenuCharacterRegistry* g_characters = nullptr;
} // namespace

MenuPartsService::MenuPartsService() {
    g_parts = this;
}

MenuPartsService::~MenuPartsService() {
    if (g_parts == this) {
        g_parts = nullptr;
    }
}

MenuPartsService* MenuPartsService::GetInstance() {
    return g_parts;
}

MenuCharacterRegistry::MenuCharacterRegistry() {
    g_characters = this;
}

MenuCharacterRegistry::~MenuCharacterRegistry() {
    if (g_characters == this) {
        g_characters = nullptr;
    }
}

MenuCharacterRegistry* MenuCharacterRegistry::GetInstance() {
    return g_characters;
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
