#include "game/battle/ability/AbilityRoundTimings.h"

#include "game/battle/ability/AbilityAttackPhase.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class SeriesOneAbilityTest : public TestSupport::AbilityBattleFixture {
protected:
    // Runs an ability the way the battle does: the activation test, the timing, the effect.
    bool Fire(CardAbility& ability, int32_t code) {
        if (!AbilityTiming::PassesFilter(ability, code, 1)) {
            return false;
        }
        ability.PlayActivationEffects();
        ability.Execute();
        return true;
    }
};

TEST_F(SeriesOneAbilityTest, AttackFactorGrowthCompoundsAtEveryRoundEnd) {
    BattleUnit* owner = AddUnit(0, 0, 1, false); // kind 2 acts from the support zone
    AbilityAttackFactorGrowth growth(owner, nullptr, 2, 1.2f);
    EXPECT_TRUE(Fire(growth, 45));
    EXPECT_TRUE(Fire(growth, 45));
    EXPECT_FALSE(Fire(growth, 5));
    EXPECT_NEAR(1.44f, owner->chara.GetFloat(4, StatLayer::Battle), 1e-5f);
    EXPECT_EQ(1, growth.usesLeft);
}

TEST_F(SeriesOneAbilityTest, PoisonGasNeverEmptiesAnEnemy) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* low = AddUnit(1, 0);
    BattleUnit* empty = AddUnit(1, 1);
    BattleUnit* full = AddUnit(1, 2);
    low->stamina.stamina = 5;
    empty->stamina.stamina = 0;
    AbilityPoisonGas gas(owner, nullptr, 0);
    EXPECT_TRUE(Fire(gas, 45));
    EXPECT_EQ(1, low->stamina.stamina);
    EXPECT_EQ(0, empty->stamina.stamina);
    EXPECT_EQ(90, full->stamina.stamina);
    EXPECT_EQ(100, owner->stamina.stamina);
}

TEST_F(SeriesOneAbilityTest, OverdriveRecoilRecoilsOnlyFromRoundTwo) {
    BattleUnit* owner = AddUnit(0, 0);
    AbilityOverdriveRecoil recoil(owner, nullptr, 0);
    recoil.usesLeft = 2;
    struct Step {
        int32_t round;
        int32_t code;
        bool fires;
    };
    const Step steps[] = {{1, 45, false}, {1, 5, true}, {1, 5, false}, {1, 45, false}, {2, 45, true}, {3, 45, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "round " << step.round << " code " << step.code);
        state->round = step.round;
        EXPECT_EQ(step.fires, Fire(recoil, step.code));
    }
    EXPECT_NEAR(1.0f, owner->chara.GetFloat(4, StatLayer::Battle), 1e-5f);
    EXPECT_NEAR(1.0f, owner->chara.GetFloat(5, StatLayer::Battle), 1e-5f);
    EXPECT_EQ(0, recoil.usesLeft);
}

TEST_F(SeriesOneAbilityTest, RevengeBlastFiresAtFourteenOnceThenAtTwentySevenOnItsTurns) {
    BattleUnit* owner = AddUnit(0, 0);
    AbilityRevengeBlast blast(owner, nullptr, 0, 1);
    blast.usesLeft = 2;
    state->round = 2;
    EXPECT_EQ(AbilityAnswer::kBlocked, blast.CheckCondition());
    state->round = 3;
    EXPECT_EQ(AbilityAnswer::kMayAct, blast.CheckCondition());
    EXPECT_EQ(1, blast.IsTiming(14));
    blast.Execute();
    EXPECT_EQ(1, blast.usesLeft);
    EXPECT_EQ(1, blast.activationKind);
    EXPECT_EQ(0, blast.IsTiming(14));

    state->field->orders[0].acting = 1;
    state->field->orders[0].current.slots = {0};
    EXPECT_EQ(1, blast.IsTiming(27));
    EXPECT_EQ(1, blast.flag);
    blast.Execute();
    blast.Execute();
    EXPECT_EQ(1, blast.usesLeft);
    state->field->orders[0].current.slots = {4};
    EXPECT_EQ(0, blast.IsTiming(27));
}

TEST_F(SeriesOneAbilityTest, RoundStatBoostOnlyInItsRoundAndTeamPowerUpOnEveryUnit) {
    BattleUnit* owner = AddUnit(0, 0, 1, false);
    BattleUnit* ally = AddUnit(0, 1);
    AbilityRoundStatBoost boost(owner, nullptr, 0, 2, 500, 0, 1.0f);
    for (int32_t round : {1, 2, 3}) {
        state->round = round;
        EXPECT_EQ(round == 2 ? AbilityAnswer::kMayAct : AbilityAnswer::kBlocked, boost.CheckCondition());
    }
    AbilityTeamPowerUp team(owner, nullptr, 2, 1000);
    EXPECT_TRUE(Fire(team, 17));
    EXPECT_TRUE(Fire(team, 17));
    EXPECT_EQ(2000, ally->chara.GetInt(0, StatLayer::Battle));
    EXPECT_EQ(2000, owner->chara.GetInt(0, StatLayer::Battle));
}

TEST_F(SeriesOneAbilityTest, EnergyStealAndAbsorbAndLinkAbilities) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* ally = AddUnit(0, 1);
    AbilityEnergySteal steal(owner, nullptr, 1, 0, 2, 0, -1, 0, 1, 0);
    EXPECT_EQ(0, steal.IsTiming(27)); // not the owner's turn
    state->field->orders[0].acting = 1;
    state->field->orders[0].current.slots = {0};
    EXPECT_EQ(1, steal.IsTiming(27)); // a threshold of -1 never blocks
    steal.limitByEnemy = 1;
    steal.Execute(); // the other team has no energy: nothing gained or taken
    EXPECT_EQ(0, steal.usesLeft);

    AbilityLinkStaminaShare share(owner, nullptr, 25, 1);
    ally->stamina.stamina = 50;
    share.Execute(); // no link target: no unit
    EXPECT_EQ(50, ally->stamina.stamina);
    share.linkTarget = ally;
    share.Execute();
    EXPECT_EQ(75, ally->stamina.stamina);
    EXPECT_TRUE(ally->chara.GetFlag(33, StatLayer::Round));
}

} // namespace
} // namespace Vantor::Velk
