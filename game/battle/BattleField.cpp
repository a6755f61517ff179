#include "game/battle/BattleField.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleTeamSet.h"

namespace Vantor::Velk {

int32_t BattleField::GetOrderCount() const {
    return static_cast<int32_t>(currentOrder[static_cast<size_t>(GetActingTeam())].size());
}

BattleUnit* BattleField::GetOrderedUnit(int32_t position) const {
    const std::vector<int32_t>& order = currentOrder[static_cast<size_t>(GetActingTeam())];
    if (m_teams == nullptr || position < 0 || position >= static_cast<int32_t>(order.size())) {
        return nullptr;
    }
    const std::shared_ptr<BattleTeam> team = m_teams->GetTeam(GetActingTeam());
    return team ? team->GetUnit(order[static_cast<size_t>(position)]) : nullptr;
}

bool BattleField::GetOrderEntry(int32_t team, int32_t index, BattleOrderEntry* out) const {
    if (team < 0 || team > 1 || out == nullptr) {
        return false;
    }
    const std::vector<BattleOrderEntry>& list = entries[static_cast<size_t>(team)];
    const int32_t at = index < 0 ? currentEntry[static_cast<size_t>(team)] : index;
    if (at < 0 || at >= static_cast<int32_t>(list.size())) {
        return false;
    }
    *out = list[static_cast<size_t>(at)];
    return true;
}

} // namespace Vantor::Velk
