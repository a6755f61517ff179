#include "game/battle/BattleState.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/ability/AbilityBanner.h"
#include "game/battle/ability/CardAbility.h"
#include "engine/core/Log.h"

#include <utility>
#include <vector>

namespace Vantor::Velk {

BattleState::BattleState()
    : teamSet(std::make_unique<BattleTeamSet>()), stage(std::make_unique<BattleStage>()),
      field(std::make_unique<BattleField>(teamSet->GetTeam(0), teamSet->GetTeam(1))),
      abilityBanner(std::make_unique<AbilityBanner>()) {
    for (auto& side : savedPositions) {
        side.fill({0.0f, 0.0f, 0.0f, 1.0f});
    }
    hpPlates = SideHpPlates(teamSet.get());
}

HpPlate& SideHpPlates::operator[](size_t side) const {
    if (m_teams != nullptr && side < 2) {
        if (const std::shared_ptr<BattleTeam> team = m_teams->GetTeam(static_cast<int32_t>(side))) {
            if (HpPlate* plate = team->GetHpPlate()) {
                return *plate;
            }
        }
    }
    static HpPlate spare;
    LogPrint("battle", "BattleState: no HP plate for side %zu", side);
    return spare;
}

BattleState::~BattleState() {
    // The abilities may name units of the teams: they go first.
    DeleteSystemAbilities();
    DeleteTeamAbilities();
}

void BattleState::DeleteSystemAbilities() {
    std::vector<std::unique_ptr<CardAbility>> doomed = std::move(systemAbilities);
    systemAbilities.clear();
    doomed.clear();
}

void BattleState::DeleteTeamAbilities() {
    for (std::vector<std::unique_ptr<CardAbility>>& list : teamAbilities) {
        std::vector<std::unique_ptr<CardAbility>> doomed = std::move(list);
        list.clear();
        doomed.clear();
    }
}

BattleState::BattleState(BattleState&&) noexcept = default;
BattleState& BattleState::operator=(BattleState&&) noexcept = default;

} // namespace Vantor::Velk
