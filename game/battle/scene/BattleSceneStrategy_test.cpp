#include "game/battle/scene/BattleSceneStrategy.h"

#include "game/battle/BattleRandomState.h"
#include "game/battle/UnitPlate.h"
#include "game/battle/scene/BattleScenePreOrder.h"
#include "game/battle/scene/BattleScenePreStrategy.h"
#include "game/battle/scene/BattleSceneTestSupport.h"
#include "game/data/GameDataManager.h"
#include "game/resource/layout/CountdownTimer.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

#include <array>

namespace Vantor::Velk {
namespace {

TEST(BattleSceneStrategyRules, TheQuickDecisionBonusTeam) {
    // Offline: 181 frames left or more earn it; a time-out (0) gives it to team 1.
    EXPECT_EQ(BattleSceneStrategy::ChooseBonusTeam(false, 181, 0, 0), 0);
    EXPECT_EQ(BattleSceneStrategy::ChooseBonusTeam(false, 180, 0, 0), 1);
    EXPECT_EQ(BattleSceneStrategy::ChooseBonusTeam(false, 0, 0, 0), 1);
    // Online: more frames left wins; equal times by one shared draw that both peers read alike.
    EXPECT_EQ(BattleSceneStrategy::ChooseBonusTeam(true, 500, 400, 0), 0);
    EXPECT_EQ(BattleSceneStrategy::ChooseBonusTeam(true, 400, 500, 1), 1);
    for (uint32_t seed : {0x10u, 0x11u, 0x777u}) {
        BattleRandomState::Set(seed);
        const int32_t host = BattleSceneStrategy::ChooseBonusTeam(true, 300, 300, 0);
        BattleRandomState::Set(seed);
        const int32_t guest = BattleSceneStrategy::ChooseBonusTeam(true, 300, 300, 1);
        EXPECT_EQ(host, 1 - guest) << seed;
    }
    // Without total frames (a timer started with no counts) the ratio is 0.
    EXPECT_EQ(BattleSceneStrategy::TimeRatio(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(BattleSceneStrategy::TimeRatio(1350, 2700), 0.5f);
}

TEST(BattleSceneStrategyRules, MagmaStrikesNormalUnitsUpToItsLine) {
    struct Case {
        int32_t kind;
        int32_t y;
        int32_t level;
        bool struck;
    };
    const Case cases[] = {
        {0, 180, 1, true},  {0, 181, 1, false}, {2, 10, 1, true},   {0, 360, 2, true},
        {1, 361, 2, false}, {4, 100, 1, false}, {3, 100, 2, false}, {0, 100, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleSceneStrategy::IsStruckByMagma(c.kind, c.y, c.level), c.struck)
            << c.kind << " " << c.y << " " << c.level;
    }
}

TEST(BattleSceneStrategyRules, TheMagmaWarningSoundsOncePerWindow) {
    BattleSceneStrategy scene;
    std::array<int32_t, 9> ys;
    ys.fill(BattleSceneStrategy::kNoUnit);
    ys[0] = 100; // in danger
    scene.RunMagmaWarning(1, ys);
    ys[1] = 50; // a second unit enters within the window: no second cue
    for (int32_t frame = 1; frame < BattleSceneStrategy::kWarningWindow; ++frame) {
        scene.RunMagmaWarning(1, ys);
    }
    EXPECT_EQ(scene.GetWarningCues(), 1);
    ys[2] = 20; // a newly endangered unit after the window sounds it again
    scene.RunMagmaWarning(1, ys);
    EXPECT_EQ(scene.GetWarningCues(), 2);
    // Units that stay in danger do not sound it again.
    for (int32_t frame = 0; frame < 3 * BattleSceneStrategy::kWarningWindow; ++frame) {
        scene.RunMagmaWarning(1, ys);
    }
    EXPECT_EQ(scene.GetWarningCues(), 2);
}

class BattleSceneStrategyTest : public TestSupport::FlowSceneFixture {
protected:
    // Runs the phase until it has settled (the arrangement closed and the bonus given).
    BattleSceneStrategy* RunToSettled(bool decideAt2000) {
        BattleSceneStrategy* scene = Place(std::make_unique<BattleSceneStrategy>());
        for (int32_t frame = 0; frame < 4000 && manager->GetTopScene() == scene &&
                                scene->step != BattleSceneStrategy::kStepWait;
             ++frame) {
            if (decideAt2000 && scene->step == BattleSceneStrategy::kStepArranging &&
                manager->GetTimer()->remaining == 2000) {
                GameInput::InjectButton(BattleManager::kDecideMask);
            }
            GameInput::LatchInjectedButtons();
            manager->Update();
        }
        GameInput::LatchInjectedButtons();
        return scene;
    }
};

TEST_F(BattleSceneStrategyTest, ADecisionEarnsTheBonusOnlyForATeamWithAnAttacker) {
    BattleSceneStrategy* scene = RunToSettled(true);
    EXPECT_EQ(scene->GetDecisionTime(), 2000);
    EXPECT_EQ(state->statistics[12], 2000);
    EXPECT_EQ(manager->GetTeam(0)->tieBonus, BattleSceneStrategy::kQuickBonus);
    EXPECT_EQ(manager->GetTeam(1)->tieBonus, 0);
}

TEST_F(BattleSceneStrategyTest, ATimeOutGivesTheBonusToTeamOneButNotWithoutAnAttacker) {
    for (int32_t slot = 0; slot < 3; ++slot) {
        manager->GetTeam(1)->GetUnit(slot)->zone = 0; // nobody in an attack row
    }
    BattleSceneStrategy* scene = RunToSettled(false);
    EXPECT_EQ(scene->GetDecisionTime(), 0);
    EXPECT_EQ(manager->GetTeam(0)->tieBonus, 0);
    EXPECT_EQ(manager->GetTeam(1)->tieBonus, 0);
}

TEST_F(BattleSceneStrategyTest, TheTournamentAnnouncerCallsForHasteOnceAtHalfTime) {
    session.tournament = true;
    BattleSceneStrategy* scene = Place(std::make_unique<BattleSceneStrategy>());
    manager->Update(); // the countdown starts
    while (manager->GetTimer()->remaining > 100 && manager->GetTopScene() == scene) {
        manager->Update();
    }
    EXPECT_EQ(scene->GetHurryCalls(), 1);
    EXPECT_LT(scene->GetTimeRatio(), 0.5f);
}

TEST_F(BattleSceneStrategyTest, TheTutorialIntroEndsBelowARatioOf29Point8Counts) {
    session.tutorialBattle = true;
    BattleSceneStrategy* scene = Place(std::make_unique<BattleSceneStrategy>());
    while (scene->step == BattleSceneStrategy::kStepIntro) {
        manager->Update();
    }
    // 29.8 counts of 90 frames are 2682 frames.
    EXPECT_LT(manager->GetTimer()->remaining, 2682u);
    EXPECT_GE(manager->GetTimer()->remaining, 2679u);
}

class BattleScenePreOrderTest : public TestSupport::FlowSceneFixture {};

TEST_F(BattleScenePreOrderTest, WithoutAnyEntryTheRoundEndsAfterTheNotice) {
    Place(std::make_unique<BattleScenePreOrder>());
    const int32_t frames = RunUntil("BattleSceneEndRound", 1000);
    // 60 frames of pause, then the notice for 150 + 150 frames.
    EXPECT_GE(frames, 60 + 150 + 150);
    EXPECT_LE(frames, 60 + 150 + 150 + 3);
}

TEST_F(BattleScenePreOrderTest, WithAnEntryTheAttackOrderFollows) {
    OrderEntry entry;
    entry.slots = {0, 1, 2};
    state->field->orders[0].attackOrder.push_back(entry);
    Place(std::make_unique<BattleScenePreOrder>());
    const int32_t frames = RunUntil("BattleSceneAttackOrder", 100);
    EXPECT_GE(frames, 0);
    EXPECT_LT(frames, 10);
}

TEST_F(BattleScenePreOrderTest, PlatesLineUpByEntriesThenAttackRowsThenTheBackRow) {
    BattleTeam& team = *manager->GetTeam(0);
    for (int32_t slot = 0; slot < 6; ++slot) {
        BattleUnit* unit = team.GetUnit(slot) != nullptr ? team.GetUnit(slot) : AddUnit(0, slot);
        unit->unitPlate = std::make_shared<UnitPlate>();
        unit->zone = slot == 5 ? 0 : 1;
    }
    OrderEntry entry;
    entry.slots = {3, 1, 2};
    state->field->orders[0].attackOrder = {entry};
    BattleScenePreOrder::LayOutOrder(*manager, 0);
    const int32_t positions[] = {3, 1, 2, 0, 4, 5};
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(team.GetUnit(slot)->unitPlate->orderPosition, positions[slot]) << slot;
    }
    EXPECT_EQ(team.GetUnit(3)->unitPlate->bracketScene, 46); // a three-unit entry
    EXPECT_EQ(team.GetUnit(1)->unitPlate->bracketScene, -1);
    EXPECT_EQ(team.GetUnit(2)->unitPlate->bracketScene, -1);
    EXPECT_EQ(team.GetUnit(0)->unitPlate->bracketScene, 44); // on its own
    EXPECT_FLOAT_EQ(team.GetUnit(0)->unitPlate->y, 62.0f * 3 + 158.0f);

    // A side with ordered units places only those by its entries.
    team.GetUnit(2)->flags |= 0x2;
    BattleScenePreOrder::LayOutOrder(*manager, 0);
    EXPECT_EQ(team.GetUnit(2)->unitPlate->orderPosition, 0);
    EXPECT_EQ(team.GetUnit(2)->unitPlate->bracketScene, -1); // not the entry's first unit
    EXPECT_EQ(team.GetUnit(0)->unitPlate->orderPosition, 1);
    EXPECT_EQ(team.GetUnit(5)->unitPlate->orderPosition, 5);
}

TEST_F(BattleScenePreOrderTest, NoCodeNineAbilityLeadsToTheAbilityFieldNextFrame) {
    Place(std::make_unique<BattleScenePreStrategy>());
    const int32_t frames = RunUntil("BattleSceneAbilityField", 100);
    // The ten frames of wait, then the step without a fire-breath scene and the replacement.
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(trace, (std::vector<std::string>{"BattleScenePreStrategy", "BattleSceneAbilityField"}));
}

} // namespace
} // namespace Vantor::Velk
