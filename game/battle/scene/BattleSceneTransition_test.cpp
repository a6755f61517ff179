#include "game/battle/scene/BattleSceneTransition.h"

#include "game/battle/BattleStage.h"
#include "game/battle/scene/BattleSceneTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class BattleSceneTransitionTest : public TestSupport::FlowSceneFixture {};

TEST_F(BattleSceneTransitionTest, AKnockedOutDefenderSkipsEveryCinematicStep) {
    state->field->orders[0].acting = 1; // team 1 defends
    state->hpPlates[1].hp = 0;
    BattleSceneTransitionPostDemo* scene = Place(std::make_unique<BattleSceneTransitionPostDemo>(0));
    manager->Update();
    EXPECT_TRUE(scene->IsKnockedOut());
    EXPECT_EQ(scene->GetHandled(), (std::vector<int32_t>{17, 17, 18, 19}));
    ASSERT_NE(manager->GetTopScene(), nullptr);
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneJudgement");
}

TEST_F(BattleSceneTransitionTest, TheReviveChancesPostDemoRunsOnlyTheLastSteps) {
    state->field->orders[0].acting = 1;
    BattleSceneTransitionPostDemo* scene = Place(std::make_unique<BattleSceneTransitionPostDemo>(1));
    manager->Update();
    EXPECT_EQ(scene->GetHandled(), (std::vector<int32_t>{16, 17, 18, 19}));
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneAttackEvaluation");
}

TEST_F(BattleSceneTransitionTest, AKnockedOutDefenderWithAReviveChanceGetsIt) {
    state->field->orders[0].acting = 1;
    state->hpPlates[1].hp = 0;
    state->chanceMarks = {0, 1};
    Place(std::make_unique<BattleSceneTransitionPostDemo>(0));
    manager->Update();
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneReviveChance");
    manager->Update(); // it puts the judgement in its place
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneJudgement");
}

TEST_F(BattleSceneTransitionTest, AUnitChanceWithoutAUnitEndsInThePreStrategy) {
    state->stage = std::make_unique<BattleStage>();
    Place(std::make_unique<BattleSceneTransitionUnitSetPos>());
    EXPECT_GE(RunUntil("BattleScenePreStrategy", 10), 0);
    EXPECT_NE(manager->GetTeam(0)->GetUnit(0)->flags & 0x20000000u, 0u);
    EXPECT_EQ(trace, (std::vector<std::string>{"BattleSceneTransitionUnitSetPos", "BattleScenePreStrategy"}));
}

TEST_F(BattleSceneTransitionTest, ThePreMatchingChoosesTheAttackWithoutAFormedUnit) {
    Place(std::make_unique<BattleSceneTransitionPreMatching>());
    EXPECT_GE(RunUntil("BattleSceneAttack", 10), 0);
}

} // namespace
} // namespace Vantor::Velk
