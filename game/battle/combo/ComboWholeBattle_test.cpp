#include "game/battle/WholeBattleTestSupport.h"
#include "game/battle/combo/ComboRecipes.h"
#include "game/battle/combo/UnitActivationRecord.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

constexpr int32_t kActivationCue = 54;

// A headless battle whose AAA cards carry a unit (team power and guard +3000, member BBB). Before the
// first round each side activates one unit in the activation scene's order: the cost leaves the gauge,
// the presentation plays, the effect applies, the use is spent and the activation cue follows. Returns
// the activation lines followed by the battle's trace.
std::vector<std::string> ComboBattleTrace(const TestSupport::WholeBattleSeeds& seeds) {
    TestSupport::WholeBattleRun run(seeds, true);
    std::vector<std::string> trace;
    EXPECT_TRUE(run.Load());
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return trace;
    }
    UnitActivationRecord* record = manager->GetTeamComboState();
    EXPECT_NE(nullptr, record);
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam& team = *manager->GetTeam(side);
        EnergyPlate* plate = team.GetEnergyPlate();
        EXPECT_NE(nullptr, plate);
        if (plate == nullptr) {
            return trace;
        }
        plate->targetStocks = plate->baseStocks = plate->shownStocks = 0;
        EXPECT_FALSE(team.HasReadyComboUnit()) << side;
        plate->targetStocks = plate->baseStocks = plate->shownStocks = 5;
        EXPECT_TRUE(team.HasReadyComboUnit()) << side;

        // The first unit carrying a unit that can activate now, and the partner it takes.
        BattleUnit* owner = nullptr;
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots && owner == nullptr; ++slot) {
            BattleUnit* unit = team.GetUnit(slot);
            if (unit != nullptr && unit->chara.comboUnit && unit->chara.comboUnit->CanActivateNow()) {
                owner = unit;
            }
        }
        EXPECT_NE(nullptr, owner) << side;
        if (owner == nullptr) {
            return trace;
        }
        ComboUnit& combo = *owner->chara.comboUnit;
        EXPECT_EQ(3, combo.threshold);
        ComboSideList& list = record->sideList[static_cast<size_t>(side)];
        list = {};
        list[0] = owner;
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots && list[1] == nullptr; ++slot) {
            BattleUnit* unit = team.GetUnit(slot);
            if (unit != nullptr && unit != owner && combo.IsMember(unit, 0)) {
                list[1] = unit;
            }
        }
        std::vector<BattleUnit*> placed = {list[1]};
        EXPECT_TRUE(combo.TryActivate(&placed, false)) << side;
        record->sideUnit[static_cast<size_t>(side)] = &combo;

        std::ostringstream line;
        line << "combo " << side << " owner " << owner->slotIndex << " partner " << list[1]->slotIndex;
        if (combo.cost >= 1) {
            plate->SpendStocks(combo.cost);
        }
        line << " energy " << plate->targetStocks;
        combo.LinkMembers(list);
        combo.ShowNamePlate(0);
        combo.PlayPresentation(list);
        combo.Apply(list, record);
        --combo.usesLeft;
        GetAbilityServices().PlaySound(-1, 1, kActivationCue, 0);
        line << " uses " << combo.usesLeft << " cue " << kActivationCue << " powers";
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            if (BattleUnit* unit = team.GetUnit(slot)) {
                line << " " << unit->chara.GetInt(0, StatLayer::Battle);
                EXPECT_EQ(3000, unit->chara.GetInt(0, StatLayer::Battle)) << side << " " << slot;
                EXPECT_EQ(3000, unit->chara.GetInt(2, StatLayer::Battle)) << side << " " << slot;
            }
        }
        trace.push_back(line.str());
        EXPECT_EQ(3, plate->targetStocks) << side;
        EXPECT_EQ(0, combo.usesLeft);
        EXPECT_FALSE(combo.IsReady());
        EXPECT_EQ("Unit AB", manager->GetEffectPlate()->GetCaption());
    }
    EXPECT_GT(run.RunToJudgement(200000), 0);
    trace.insert(trace.end(), run.Trace().begin(), run.Trace().end());
    return trace;
}

TEST(ComboWholeBattleTest, UnitsOfRealCardsActivateAndTheBattleRunsTheSameForTheSameSeeds) {
    TestSupport::WholeBattleSeeds seeds;
    const std::vector<std::string> first = ComboBattleTrace(seeds);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(0u, first[0].rfind("combo 0 ", 0));
    EXPECT_EQ(0u, first[1].rfind("combo 1 ", 0));
    EXPECT_EQ(first, ComboBattleTrace(seeds));
}

} // namespace
} // namespace Vantor::Velk
