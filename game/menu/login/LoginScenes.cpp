#include "game/menu/login/LoginScenes.h"

namespace Vantor::Velk::Menu {

MenuSceneBattleCollection::MenuSceneBattleCollection() {
    // Runs (shows the collection) until the player closes it; closing clears the handler.
    SetHandler([](StatePart&) {});
}

} // namespace Vantor::Velk::Menu
