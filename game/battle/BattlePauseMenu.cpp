#include "game/battle/BattlePauseMenu.h"

namespace Vantor::Velk {

namespace {
BattlePauseMenu* g_battlePauseMenu = nullptr;
}

BattlePauseMenu::BattlePauseMenu() {
    g_battlePauseMenu = this;
}

BattlePauseMenu::~BattlePauseMenu() {
    if (g_battlePauseMenu == this) {
        g_battlePauseMenu = nullptr;
    }
}

BattlePauseMenu* BattlePauseMenu::GetInstance() {
    return g_battlePauseMenu;
}

} // namespace Vantor::Velk
