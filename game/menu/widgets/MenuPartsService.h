#pragma once
// The shared menu-parts service and the registry of the menu 3D characters (which add and remove
// themselves). The game root creates and deletes both. Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vantor::Velk::Menu {

class MenuPartsService {
public:
    MenuPartsService();
    ~MenuPartsService();
    MenuPartsService(const MenuPartsService&) = delete;
    MenuPartsService& operator=(const MenuPartsService&) = delete;
    static MenuPartsService* GetInstance();
};

class MenuCharacterRegistry {
public:
    MenuCharacterRegistry();
    ~MenuCharacterRegistry();
    MenuCharacterRegistry(const MenuCharacterRegistry&) = delete;
    MenuCharacterRegistry& operator=(const MenuCharacterRegistry&) = delete;
    static MenuCharacterRegistry* GetInstance();

    // A character adds itself when created and removes itself when destroyed (not owned).
    void Add(const void* character);
    void Remove(const void* character);
    size_t Count() const { return m_characters.size(); }

private:
    std::vector<const void*> m_characters;
};

} // namespace Vantor::Velk::Menu
