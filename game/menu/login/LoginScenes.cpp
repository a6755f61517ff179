#include "game/menu/login/LoginScenes.h"

namespace Vantor::Velk::Menu {

MenuSceneBattleCollection::MenuSceneBattleCollection() {
    // Nothing to show yet: the part starts idle.
    SetState(&StatePart::Idle);
}

} // namespace Vantor::Velk::Menu
