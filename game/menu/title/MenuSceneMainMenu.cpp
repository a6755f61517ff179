#include "game/menu/title/MenuSceneMainMenu.h"

#include "game/spine/event/MenuFlow.h"

namespace Vantor::Velk::Menu::Advertise {

MenuSceneMainMenu::MenuSceneMainMenu() {
    m_cameBack = MenuFlow::ToTitle == 1;
    MenuFlow::ToTitle = 0;
}

void MenuSceneMainMenu::Choose(int32_t choice) {
    if (IsFinished()) {
        return;
    }
    MenuFlow::TitleChoice = choice;
    Finish(choice);
}

} // namespace Vantor::Velk::Menu::Advertise
