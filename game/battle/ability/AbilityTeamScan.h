#pragma once
// The team scan of the abilities: the present units of a team (unit exists, action state non-zero,
// body state below 16) in slot order 0 to 8. For the ability module's .cpp files.

#include "game/battle/BattleCore.h"

namespace Vantor::Velk {

// The battle field of the manager's state; null without a manager or after the battle objects were
// released (callers then collect nothing and answer false, 0 or null).
inline BattleField* AbilityFieldOf(BattleManager* manager) {
    return manager != nullptr ? manager->GetState().field.get() : nullptr;
}

template <typename Visit>
void ForEachPresentUnit(BattleTeam* team, Visit&& visit) {
    if (team == nullptr) {
        return;
    }
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (unit && unit->IsActive()) {
            visit(*unit);
        }
    }
}

} // namespace Vantor::Velk
