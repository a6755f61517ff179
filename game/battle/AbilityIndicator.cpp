#include "game/battle/AbilityIndicator.h"

#include "game/battle/ability/AbilityServices.h"

namespace Vantor::Velk {

void AbilityIndicator::SetAbility(CardAbility* shown) {
    ability = shown;
    state = kShowing;
    flags &= ~kHidden;
    GetAbilityServices().PlaySound(AbilityServices::kAnySlot, kShowSheet, kShowCue, 0);
}

void AbilityIndicator::Clear() {
    state = 0;
    ability = nullptr;
    flags |= kHidden;
}

} // namespace Vantor::Velk
