#include "game/menu/reward/MenuSceneLottery.h"

#include "game/spine/GameSystem.h"

namespace Vantor::Velk::Menu {

void MenuSceneLottery::EndLotteryDraw() {
    if (GameSystem* system = GameSystem::GetInstance()) {
        system->heroLotteryId = -1;
    }
    finished = true;
}

} // namespace Vantor::Velk::Menu
