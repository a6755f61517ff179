#include "game/battle/scene/BattleSceneStart.h"

#include "game/battle/BattleRandomState.h"
#include "game/battle/FieldEffect.h"
#include "game/battle/scene/BattleSceneTestSupport.h"
#include "game/spine/StrategyInputState.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class BattleSceneStartTest : public TestSupport::FlowSceneFixture {};

TEST_F(BattleSceneStartTest, TheCollectibleRuleChoosesTheOpeningScene) {
    struct Case {
        int32_t kind;
        uint32_t balls;
        bool transform;
        const char* successor;
        std::vector<int32_t> ballObjects;
    };
    const Case cases[] = {
        {1, (1u << 1) | (1u << 4), false, "BattleSceneStarorbAppear", {2, 5}},
        {1, 0, false, "BattleSceneAbilityField", {}},
        {1, 0, true, "BattleSceneTransformAvatar", {}},
        {2, 0, false, "BattleSceneTessorSorbTutorial", {}},
        {3, 0, false, "BattleSceneQuellanBallAppear", {}},
        {0, 0x7f, false, "BattleSceneAbilityField", {}},
    };
    for (const Case& c : cases) {
        session.starorbKind = c.kind;
        session.starorbBalls = c.balls;
        session.avatarTransform = c.transform;
        manager->GetFieldObjects()->balls.clear();
        BattleSceneStart* scene = Place(std::make_unique<BattleSceneStart>());
        manager->Update();
        ASSERT_NE(state->GetPendingScene(), nullptr);
        EXPECT_EQ(state->GetPendingScene()->GetName(), c.successor) << c.kind;
        EXPECT_EQ(manager->GetFieldObjects()->balls, c.ballObjects) << c.kind;
        EXPECT_EQ(manager->GetTopScene(), scene);
    }
    EXPECT_EQ(StrategyInputState::Get().inputLocked, 1);
    EXPECT_EQ(manager->GetTeam(0)->GetUnit(0)->actionState, 3);
    EXPECT_NE(manager->GetTeam(1)->GetUnit(2)->flags & BattleSceneStart::kStartedFlag, 0u);
}

TEST_F(BattleSceneStartTest, TheReviveChanceDrawsOnlyWhereTheBattleAllowsIt) {
    struct Case {
        bool tournament;
        int32_t battleId;
        int32_t level;
        bool draws;
    };
    const Case cases[] = {
        {true, 5, 9, false},  // a tournament never draws
        {false, -1, 9, false}, // an offline battle without a battle-table entry
        {false, 5, 2, false},
        {false, 5, 3, true},
    };
    for (const Case& c : cases) {
        session.tournament = c.tournament;
        session.battleId = c.battleId;
        session.battleLevel = c.level;
        BattleRandomState::Set(0x2468u);
        const bool revive = BattleSceneStart::RollReviveChance();
        EXPECT_EQ(BattleRandomState::Get() != 0x2468u, c.draws) << c.battleId << " " << c.level;
        if (c.draws) {
            BattleRandomState::Set(0x2468u);
            EXPECT_EQ(revive, NextBattleRandom() % 10u < 2u);
        } else {
            EXPECT_FALSE(revive);
        }
    }
}

TEST_F(BattleSceneStartTest, EqualHitPointsLetBothPeersChooseTheSameTeam) {
    EXPECT_EQ(BattleSceneStart::ChooseFirstActingTeam(900, 800, 0), 1);
    EXPECT_EQ(BattleSceneStart::ChooseFirstActingTeam(800, 900, 1), 0);
    for (uint32_t seed : {0x1u, 0x2u, 0x1234u, 0x87654321u}) {
        BattleRandomState::Set(seed);
        const int32_t host = BattleSceneStart::ChooseFirstActingTeam(500, 500, 0);
        BattleRandomState::Set(seed);
        const uint32_t bit = NextBattleRandom() & 1u;
        BattleRandomState::Set(seed);
        const int32_t guest = BattleSceneStart::ChooseFirstActingTeam(500, 500, 1);
        EXPECT_EQ(host, static_cast<int32_t>(bit)) << seed;
        // The guest's team 1 is the host's team 0: opposite bits name the same team.
        EXPECT_EQ(guest, 1 - host) << seed;
    }
}

TEST_F(BattleSceneStartTest, TheOpeningSceneTakesOverOnlyAfterTheAnnouncement) {
    state->hpPlates[0].hp = 700;
    state->hpPlates[1].hp = 900;
    Place(std::make_unique<BattleSceneStart>());
    manager->Update(); // start, step 0: plates and announcement
    EXPECT_EQ(state->openingAnnouncement.state, OpeningAnnouncement::kShown);
    manager->Update(); // step 1: plays it out
    EXPECT_EQ(state->openingAnnouncement.playOuts, 1);
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneStart");
    manager->Update(); // step 2: team 0 behind on HP acts first
    EXPECT_EQ(state->field->GetActingTeam(), 0);
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneStart");
    manager->Update(); // step 3: the ready ability field takes over
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneAbilityField");
}

} // namespace
} // namespace Vantor::Velk
