#include "game/battle/scene/BattleSceneEnemyAppear.h"
#include "game/battle/scene/BattleScenePreStrategy.h"
#include "game/battle/scene/BattleSceneStrategy.h"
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

namespace Vantor::Velk {
namespace {

TEST_F(BattleRoadSegmentsTest, FromThePreStrategyThroughTheTimedOutStrategyToThePreOrder) {
    Place(std::make_unique<BattleScenePreStrategy>());
    // The fixture's units build no attack entries: the round ends after the no-attack notice.
    const int32_t frames = RunUntil("BattleSceneEndRound", 10000);
    // The whole countdown runs out (30 counts of 90 frames) before the phase ends.
    EXPECT_GT(frames, BattleSceneStrategy::kCounts * BattleSceneStrategy::kFramesPerCount);
    const std::vector<std::string> expected = {
        "BattleScenePreStrategy", "BattleSceneAbilityField", "BattleSceneStrategy",  "BattleSceneAbilityField",
        "BattleSceneCaaCapsule",  "BattleSceneAbilityField", "BattleSceneCaaChange", "BattleSceneCaaLockOn",
        "BattleScenePreOrder",    "BattleSceneEndRound",
    };
    EXPECT_EQ(trace, expected);
}

} // namespace
} // namespace Vantor::Velk
