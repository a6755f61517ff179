#pragma once
// The operation guide text of the menus: the game data manager keeps one for the whole run.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

class MenuOperationGuide {
public:
    MenuOperationGuide();
    ~MenuOperationGuide();
    MenuOperationGuide(const MenuOperationGuide&) = delete;
    MenuOperationGuide& operator=(const MenuOperationGuide&) = delete;

    // The process-wide instance, or null.
    static MenuOperationGuide* GetInstance();
};

} // namespace Vantor::Velk::Menu
