#include "game/battle/scene/BattleSceneEnemyAppear.h"
#include "game/battle/scene/BattleSceneTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class BattleRoadSegmentsTest : public TestSupport::FlowSceneFixture {};

TEST_F(BattleRoadSegmentsTest, FromTheEntryToTheAbilitiesAfterTheMainPhase) {
    Place(std::make_unique<BattleSceneEnemyAppear>());
    EXPECT_GE(RunUntil("BattleSceneTessorSorbSlot"), 0);
    const std::vector<std::string> expected = {
        "BattleSceneEnemyAppear", "BattleSceneStart",   "BattleSceneAbilityField", "BattleSceneRoundCall",
        "BattleSceneTutorial",    "BattleSceneAppMain", "BattleSceneAbilityField", "BattleSceneTessorSorbSlot",
    };
    EXPECT_EQ(trace, expected);
}

} // namespace
} // namespace Vantor::Velk
