#pragma once
// The result screen of an online team battle: the least scene its wrapper needs (see MenuScene). It
// finishes when the player has seen the result. Main thread only.

#include "game/menu/widgets/MenuScene.h"

namespace Vantor::Velk::Menu {

class MenuSceneTeamBattleResult : public MenuScene {};

} // namespace Vantor::Velk::Menu
