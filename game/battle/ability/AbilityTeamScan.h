#pragma once
// The team scan of the abilities: the present units of a team (unit exists, action state non-zero,
// body state below 16) in slot order 0 to 8. For the ability module's .cpp files.

#include "game/battle/BattleCore.h"

namespace Vantor::Velk {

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
