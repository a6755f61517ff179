#include "game/battle/BattlePauseMenu.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

BattlePauseMenu::BattlePauseMenu() {
    InstanceSlot<BattlePauseMenu>::SetInstance(this);
}

BattlePauseMenu::~BattlePauseMenu() {
    InstanceSlot<BattlePauseMenu>::ClearInstance(this);
}

BattlePauseMenu* BattlePauseMenu::GetInstance() {
    return InstanceSlot<BattlePauseMenu>::GetInstance();
}

} // namespace Vantor::Velk
