#include "game/battle/ability/AbilityTiming.h"

#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ScriptedAbility;

class AbilityTimingTest : public TestSupport::AbilityBattleFixture {
protected:
    // One kind-0 ability firing at `code` on slot 0 of unit slot 0 of each team.
    void TwoTeamsFiringAt(int32_t code) {
        teamAbility[0] = AddAbility(AddUnit(0, 0), 0, 0, code);
        teamAbility[1] = AddAbility(AddUnit(1, 0), 0, 0, code);
    }
    ScriptedAbility* teamAbility[2] = {nullptr, nullptr};
    std::vector<CardAbility*> list;
};

TEST_F(AbilityTimingTest, TeamOrderDependsOnTheCodeTheTurnAndTheLead) {
    struct Case {
        int32_t code;
        int32_t turnFlag;
        int32_t leadValue;
        int32_t firstTeam;
    };
    const Case cases[] = {
        {12, 0, 0, 0}, // team 0 first even when team 1 acts and leads
        {6, 0, 0, 0},  {16, 0, 0, 0}, {20, 1, 0, 0}, // the acting team first
        {20, 0, 1, 1}, {44, 0, 1, 1}, {19, 1, 0, 0}, {10, 0, 1, 0}, // the leading team first
        {10, 1, 0, 1}, {45, 1, 0, 1}, {0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        manager->GetTeam(0)->units = {};
        manager->GetTeam(1)->units = {};
        TwoTeamsFiringAt(c.code);
        state->field->orders[0].acting = c.turnFlag;
        state->field->leadValue = c.leadValue;
        ASSERT_EQ(2, AbilityTiming::CollectFiringAbilities(&list, c.code));
        EXPECT_EQ(teamAbility[c.firstTeam], list[0]);
        EXPECT_EQ(teamAbility[1 - c.firstTeam], list[1]);
        EXPECT_EQ(1, teamAbility[0]->onTimingCalls);
    }
}

TEST_F(AbilityTimingTest, CollectionScansUnitsAndSlotsInOrderAndAppliesTheFilter) {
    BattleUnit* a = AddUnit(0, 4);
    BattleUnit* b = AddUnit(0, 1);
    BattleUnit* gone = AddUnit(0, 2);
    gone->chara.specialKind = 16;
    ScriptedAbility* late = AddAbility(a, 7, 0, 11);
    ScriptedAbility* early = AddAbility(a, 2, 0, 11);
    ScriptedAbility* first = AddAbility(b, 9, 0, 11);
    AddAbility(gone, 0, 0, 11);
    ScriptedAbility* quiet = AddAbility(b, 0, 0, 11);
    quiet->timingAnswer = 2; // fires without OnTiming
    ScriptedAbility* objecting = AddAbility(b, 1, 0, 11);
    objecting->condition = 5;
    ScriptedAbility* support = AddAbility(b, 2, 5, 11); // kind 5 in the support zone
    b->zone = 0;
    ASSERT_EQ(4, AbilityTiming::CollectFiringAbilities(&list, 11));
    EXPECT_EQ((std::vector<CardAbility*>{quiet, first, early, late}), list);
    EXPECT_EQ(0, quiet->onTimingCalls);
    EXPECT_EQ(1, first->onTimingCalls);
    EXPECT_EQ(0, objecting->onTimingCalls);
    EXPECT_EQ(0, support->onTimingCalls);
    // The list is emptied first.
    EXPECT_EQ(0, AbilityTiming::CollectFiringAbilities(&list, 30));
    EXPECT_TRUE(list.empty());
}

TEST_F(AbilityTimingTest, KindEighteenSkipsTheActivationTest) {
    BattleUnit* unit = AddUnit(0, 0);
    unit->stamina.stamina = 0;
    ScriptedAbility* untested = AddAbility(unit, 0, 18, 9);
    untested->sealed = 1;
    untested->condition = 1;
    ScriptedAbility* tested = AddAbility(unit, 1, 0, 9);
    EXPECT_EQ(1, AbilityTiming::CollectFiringAbilities(&list, 9));
    EXPECT_EQ(untested, list[0]);
    EXPECT_EQ(0, tested->onTimingCalls);
}

TEST_F(AbilityTimingTest, NextFiringAbilityResumesAfterTheAnchor) {
    state->field->leadValue = 1;
    state->field->orders[0].acting = 1; // team 0 acts
    BattleUnit* a = AddUnit(0, 1);
    BattleUnit* b = AddUnit(0, 5);
    BattleUnit* enemy = AddUnit(1, 0);
    ScriptedAbility* a2 = AddAbility(a, 2, 0, 22);
    ScriptedAbility* a6 = AddAbility(a, 6, 0, 22);
    ScriptedAbility* quiet = AddAbility(a, 8, 0, 22);
    quiet->timingAnswer = 2;
    ScriptedAbility* b0 = AddAbility(b, 0, 0, 22);
    ScriptedAbility* e3 = AddAbility(enemy, 3, 0, 22);

    EXPECT_EQ(a2, AbilityTiming::NextFiringAbility(22, nullptr, 0));
    EXPECT_EQ(a6, AbilityTiming::NextFiringAbility(22, a, a2->slotIndex + 1));
    EXPECT_EQ(b0, AbilityTiming::NextFiringAbility(22, a, a6->slotIndex + 1)); // the answer 2 is passed by
    EXPECT_EQ(0, quiet->onTimingCalls);
    EXPECT_EQ(e3, AbilityTiming::NextFiringAbility(22, b, b0->slotIndex + 1));
    EXPECT_EQ(nullptr, AbilityTiming::NextFiringAbility(22, enemy, e3->slotIndex + 1));
    // A resume unit of the second team skips the first team entirely.
    EXPECT_EQ(e3, AbilityTiming::NextFiringAbility(22, enemy, 0));
    EXPECT_EQ(1, a2->onTimingCalls);
    // The answer 2 is collected by the list form.
    EXPECT_EQ(5, AbilityTiming::CollectFiringAbilities(&list, 22));
}

TEST_F(AbilityTimingTest, CodeNineteenGivesEveryFiringAbilityOnTimingAndAnswersNull) {
    TwoTeamsFiringAt(19);
    ScriptedAbility* second = AddAbility(manager->GetTeam(0)->GetUnit(0), 4, 0, 19);
    EXPECT_EQ(nullptr, AbilityTiming::NextFiringAbility(19, nullptr, 0));
    EXPECT_EQ(1, teamAbility[0]->onTimingCalls);
    EXPECT_EQ(1, teamAbility[1]->onTimingCalls);
    EXPECT_EQ(1, second->onTimingCalls);
}

TEST_F(AbilityTimingTest, EndOfRoundOrderFollowsOrdersThenHitPointsThenTheTieFlag) {
    TwoTeamsFiringAt(45);
    state->field->leadValue = 1;
    state->field->orders[1].current.slots = {0};
    EXPECT_EQ(teamAbility[0], AbilityTiming::NextFiringAbility(45, nullptr, 0));
    state->field->orders[1].current.slots.clear();
    state->hpPlates[1].hp = 1200;
    EXPECT_EQ(teamAbility[1], AbilityTiming::NextFiringAbility(45, nullptr, 0));
    state->hpPlates[1].hp = 1000;
    EXPECT_EQ(teamAbility[0], AbilityTiming::NextFiringAbility(45, nullptr, 0));
    GetBattleRootValues().tieFlags[1] = 1;
    EXPECT_EQ(teamAbility[0], AbilityTiming::NextFiringAbility(45, nullptr, 0));
    GetBattleRootValues().tieSetting = 1;
    EXPECT_EQ(teamAbility[1], AbilityTiming::NextFiringAbility(45, nullptr, 0));
    // The list form keeps the leading team first.
    AbilityTiming::CollectFiringAbilities(&list, 45);
    EXPECT_EQ(teamAbility[0], list[0]);
}

TEST_F(AbilityTimingTest, TutorialSuppressionsAndBeatenTeams) {
    BattleUnit* unit = AddUnit(0, 0);
    AddAbility(unit, 0, 0, 13);
    ScriptedAbility* aimed = AddAbility(unit, 1, 4, 13);
    aimed->linkTarget = AddUnit(1, 0);
    AddAbility(unit, 2, 27, 13);
    ScriptedAbility* late = AddAbility(unit, 3, 28, 13);
    EXPECT_EQ(4, AbilityTiming::CollectFiringAbilities(&list, 13));
    GetAbilitySuppression().kinds4To27 = true;
    EXPECT_EQ(2, AbilityTiming::CollectFiringAbilities(&list, 13));
    EXPECT_EQ(late, list[1]);
    GetAbilitySuppression().all = true;
    EXPECT_EQ(0, AbilityTiming::CollectFiringAbilities(&list, 13));
    EXPECT_EQ(nullptr, AbilityTiming::NextFiringAbility(13, nullptr, 0));
    EXPECT_EQ(0, AbilityTiming::CollectPendingAims(&list));
    GetAbilitySuppression() = AbilitySuppression{};
    state->hpPlates[0].hp = 0;
    EXPECT_EQ(0, AbilityTiming::CollectFiringAbilities(&list, 13));
}

TEST_F(AbilityTimingTest, PendingAimsKindFifteenAndHalfHealth) {
    BattleUnit* a = AddUnit(0, 0);
    BattleUnit* support = AddUnit(0, 1, 1, false);
    BattleUnit* enemy = AddUnit(1, 0);
    ScriptedAbility* pending = AddAbility(a, 0, 4, -1);
    AddAbility(a, 1, 14, -1)->linkTarget = enemy;
    ScriptedAbility* enemyPending = AddAbility(enemy, 0, 14, -1);
    AddAbility(support, 0, 4, -1);
    EXPECT_EQ(2, AbilityTiming::CollectPendingAims(&list));
    EXPECT_EQ((std::vector<CardAbility*>{pending, enemyPending}), list);

    ScriptedAbility* warn = AddAbility(a, 5, 15, -1);
    ScriptedAbility* warnSupport = AddAbility(support, 5, 15, -1);
    warnSupport->condition = 2;
    AddAbility(enemy, 5, 15, -1);
    ScriptedAbility* refused = AddAbility(a, 6, 15, -1);
    refused->sealed = 1;
    EXPECT_EQ(2, AbilityTiming::CollectKind15Abilities(&list));
    EXPECT_EQ((std::vector<CardAbility*>{warn, warnSupport}), list);
    state->settings.battleType = 3;
    EXPECT_EQ(0, AbilityTiming::CollectKind15Abilities(&list));

    EXPECT_FALSE(AbilityTiming::HasHalfHealthAbility(1));
    ScriptedAbility* half = AddAbility(enemy, 7, 0, 23);
    EXPECT_TRUE(AbilityTiming::HasHalfHealthAbility(1));
    EXPECT_EQ(1, half->onTimingCalls);
    half->timingAnswer = 3;
    EXPECT_TRUE(AbilityTiming::HasHalfHealthAbility(1));
    EXPECT_EQ(1, half->onTimingCalls);
}

TEST_F(AbilityTimingTest, SuperUnitArtsScanChecksNoTeamAndTakesTheLeadingTeamFirst) {
    TwoTeamsFiringAt(46);
    state->field->leadValue = 0;
    state->hpPlates[1].hp = 0; // a beaten team still fires here
    EXPECT_EQ(teamAbility[1], AbilityTiming::FindSuperUnitArtsAbility());
    EXPECT_EQ(1, teamAbility[1]->onTimingCalls);
    EXPECT_EQ(0, teamAbility[1]->executes);
}

TEST_F(AbilityTimingTest, WithoutABattleFieldNothingIsCollectedAndTheSideTestsAnswerFalse) {
    TwoTeamsFiringAt(10);
    AddAbility(manager->GetTeam(0)->GetUnit(0), 1, 0, 45);
    AddAbility(manager->GetTeam(0)->GetUnit(0), 2, 0, 46);
    BattleUnit* unit = manager->GetTeam(1)->GetUnit(0);
    unit->chara.SetInt(29, 3, StatLayer::Round);
    GetBattleRootValues().ruleValue = 3; // the Quellan-ball rule
    state->field.reset(); // as after the battle objects are released

    int32_t first = -1;
    int32_t second = -1;
    for (int32_t code : {10, 20, 45}) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        AbilityTiming::GetTeamOrder(code, &first, &second);
        EXPECT_EQ(0, first);
        EXPECT_EQ(1, second);
        list.assign(3, nullptr);
        EXPECT_EQ(0, AbilityTiming::CollectFiringAbilities(&list, code));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(nullptr, AbilityTiming::NextFiringAbility(code, nullptr, 0));
    }
    for (int32_t code : {14, 17}) {
        list.assign(2, nullptr);
        EXPECT_EQ(0, AbilityTiming::CollectSpecialAbilities(&list, code));
        EXPECT_TRUE(list.empty());
    }
    EXPECT_FALSE(AbilityTiming::IsQuellanExplosionReady());
    EXPECT_EQ(nullptr, AbilityTiming::FindSuperUnitArtsAbility());
    EXPECT_EQ(0, teamAbility[0]->onTimingCalls);

    CardAbility& ability = *teamAbility[1];
    EXPECT_FALSE(ability.IsOwnerActing());
    EXPECT_FALSE(ability.IsOwnerDefending());
    EXPECT_FALSE(IsInActingOrder(unit));
    EXPECT_FALSE(IsCurrentTarget(unit));
    ability.SetGroupTargetRule(unit, 1);
    EXPECT_EQ(3, unit->chara.GetInt(29, StatLayer::Round));
}

} // namespace
} // namespace Vantor::Velk
