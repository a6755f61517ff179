#include "game/battle/scene/BattleSceneTutorial.h"

#include "game/battle/BattleContext.h"
#include "game/battle/scene/BattleSceneStart.h"
#include "game/battle/scene/BattleSceneTestSupport.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class BattleSceneTutorialTest : public TestSupport::FlowSceneFixture {};

TEST_F(BattleSceneTutorialTest, TheOpeningPanelFollowsTheRound) {
    struct Case {
        int32_t round;
        int32_t kind;
        int32_t wait;
    };
    const Case cases[] = {{1, BattleSceneTutorial::kRoundOnePanel, 300},
                          {2, BattleSceneTutorial::kRoundTwoPanel, 300},
                          {3, BattleSceneTutorial::kNoPanel, 300}};
    for (const Case& c : cases) {
        state->round = c.round;
        BattleSceneTutorial* scene = Place(std::make_unique<BattleSceneTutorial>());
        manager->Update();
        EXPECT_EQ(scene->GetPanelKind(), c.kind) << c.round;
        if (c.kind == BattleSceneTutorial::kNoPanel) {
            // No situation applies: straight on to the main phase.
            ASSERT_NE(manager->GetTopScene(), nullptr);
            EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneAppMain");
        } else {
            EXPECT_EQ(manager->GetTopScene(), scene);
        }
    }
}

TEST_F(BattleSceneTutorialTest, APanelEndsAtItsTimeOutAndTheSpecialPanelHasASecondPart) {
    session.firstBattleValue = 0;
    state->round = 1;
    BattleSceneTutorial* scene = Place(std::make_unique<BattleSceneTutorial>());
    manager->Update();
    EXPECT_EQ(scene->GetPanelKind(), BattleSceneTutorial::kSpecialPanel);
    int32_t frames = 1;
    while (scene->GetPanelKind() == BattleSceneTutorial::kSpecialPanel && frames < 1000) {
        manager->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 422); // the prompt's step, then 420 frames of the panel, then the check
    EXPECT_EQ(scene->GetPanelKind(), BattleSceneTutorial::kSpecialSecondPanel);
    EXPECT_EQ(scene->GetPanelWait(), 420);
}

TEST_F(BattleSceneTutorialTest, ADecidePressEndsThePanelAtOnce) {
    state->round = 1;
    BattleSceneTutorial* scene = Place(std::make_unique<BattleSceneTutorial>());
    manager->Update(); // start and the prompt
    manager->Update();
    GameInput::InjectButton(BattleManager::kDecideMask);
    GameInput::LatchInjectedButtons();
    manager->Update();
    GameInput::LatchInjectedButtons();
    EXPECT_GT(scene->GetPanelWait(), 200);
    EXPECT_NE(scene->step, BattleSceneTutorial::kStepOpening);
}

TEST_F(BattleSceneTutorialTest, LowHitPointsOfALiveBattleShowTheirPanelOncePerBattle) {
    session.battleKind = 102;
    session.hardwareSeries = 2;
    state->round = 2;
    struct Case {
        int32_t hp;
        int32_t maxHp;
        int32_t kind;
    };
    const Case cases[] = {
        {510, 1000, BattleSceneTutorial::kNoPanel},
        {0, 0, BattleSceneTutorial::kNoPanel}, // no maximum: no percentage
        {500, 1000, BattleSceneTutorial::kLowHpPanel},
        {100, 1000, BattleSceneTutorial::kNoPanel}, // shown once in the battle
    };
    for (const Case& c : cases) {
        state->hpPlates[0].hp = c.hp;
        state->hpPlates[0].maxHp = c.maxHp;
        BattleSceneTutorial* scene = Place(std::make_unique<BattleSceneTutorial>());
        manager->Update();
        EXPECT_EQ(scene->GetPanelKind(), c.kind) << c.hp << "/" << c.maxHp;
    }
}

TEST_F(BattleSceneTutorialTest, AUnitWithItsPanelShowsTheUnitPanelInRoundOne) {
    session.battleTutorialOff = true;
    state->round = 1;
    manager->GetTeam(0)->GetUnit(1)->flags |= BattleSceneStart::kPanelFlag;
    BattleSceneTutorial* scene = Place(std::make_unique<BattleSceneTutorial>());
    manager->Update();
    EXPECT_EQ(scene->GetPanelKind(), BattleSceneTutorial::kUnitPanel);
    EXPECT_EQ(scene->GetPanelWait(), 479); // its first frame ran
}

} // namespace
} // namespace Vantor::Velk
