#include "game/battle/UnitStamina.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashManager.h"
#include "game/battle/ClashState.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// A unit in zone 2 with the stamina given.
struct UnitStaminaTestUnit {
    explicit UnitStaminaTestUnit(int32_t stamina) {
        unit.zone = 2;
        unit.stamina.stamina = stamina;
    }
    UnitStamina& gauge() { return unit.stamina; }
    BattleUnit unit;
};

TEST(UnitStaminaTest, TheStateIcon) {
    struct Case {
        const char* name;
        int32_t stamina;
        int32_t reduction;
        int32_t charges;
        bool enduring;
        int32_t preview;
        int32_t icon;
    };
    const Case cases[] = {
        {"ordinary", 50, 0, 0, false, 0, UnitStamina::kIconNone},
        {"low", 4, 0, 0, false, 0, UnitStamina::kIconLow},
        {"exhausted", 0, 0, 0, false, 0, UnitStamina::kIconExhausted},
        {"reduction 150 clamps to 100: protected", 50, 150, 0, false, 0, UnitStamina::kIconProtected},
        {"an endure charge", 50, 0, 1, false, 0, UnitStamina::kIconEnduring},
        {"enduring", 3, 0, 0, true, 0, UnitStamina::kIconEnduring},
        {"recovery preview", 30, 0, 0, false, 45, UnitStamina::kIconPreview},
    };
    for (const Case& c : cases) {
        UnitStaminaTestUnit test(c.stamina);
        test.gauge().reductionBonus = c.reduction;
        test.gauge().endureCharges = c.charges;
        test.gauge().SetStateFlag(UnitStamina::kKeepOneFlag, c.enduring, StatLayer::Round);
        test.gauge().RefreshState(1, c.preview);
        EXPECT_EQ(c.icon, test.gauge().stateScene) << c.name;
    }
    // The generic flag operation has no stamina flags.
    UnitStaminaTestUnit plain(50);
    plain.gauge().SetFlag(UnitStamina::kNoLossFlag, true, StatLayer::Battle);
    EXPECT_FALSE(plain.gauge().HasFlag(UnitStamina::kNoLossFlag));
}

TEST(UnitStaminaTest, TheChargeShowsSegmentsOrARecoveryPreview) {
    UnitStaminaTestUnit test(40);
    test.unit.zone = 0;
    test.gauge().recoveryBase = 10;
    test.gauge().SetCharge(-1);
    EXPECT_EQ(-1, test.gauge().chargeCost);
    EXPECT_EQ(UnitStamina::kIconPreview, test.gauge().stateScene);
    test.gauge().SetCharge(50);
    EXPECT_EQ(50, test.gauge().chargeCost);
    EXPECT_EQ(UnitStamina::kIconNone, test.gauge().stateScene);
    test.gauge().stamina = 3;
    test.gauge().SetCharge(50); // the same charge: nothing changes
    EXPECT_EQ(UnitStamina::kIconNone, test.gauge().stateScene);
    test.gauge().SetCharge(0);
    EXPECT_EQ(UnitStamina::kIconLow, test.gauge().stateScene);
}

TEST(UnitStaminaTest, HitsWithEndureChargesAndTheEnduringFlag) {
    struct Case {
        const char* name;
        int32_t stamina;
        int32_t charges;
        bool enduring;
        int32_t keepAlive;
        int32_t expectStamina;
        int32_t expectCharges;
    };
    const Case cases[] = {
        {"a charge saves the unit and is spent", 20, 1, false, 0, 1, 0},
        {"the last charge stays under the enduring flag", 20, 1, true, 0, 1, 1},
        {"two charges under the flag: one spent", 20, 2, true, 0, 1, 1},
        {"nothing saves it", 20, 0, false, 0, 0, 0},
        {"keep-alive saves it", 20, 0, false, 1, 1, 0},
        {"a hit it survives", 50, 1, false, 0, 20, 1},
    };
    for (const Case& c : cases) {
        UnitStaminaTestUnit test(c.stamina);
        test.gauge().endureCharges = c.charges;
        test.gauge().SetStateFlag(UnitStamina::kKeepOneFlag, c.enduring, StatLayer::Battle);
        test.gauge().Damage(30, c.keepAlive, 0);
        EXPECT_EQ(c.expectStamina, test.gauge().stamina) << c.name;
        EXPECT_EQ(c.expectCharges, test.gauge().endureCharges) << c.name;
        EXPECT_EQ(c.expectStamina <= 0 ? BattleUnit::kExhaustedTint : 0u, test.unit.tint) << c.name;
    }
}

TEST(UnitStaminaTest, ReductionFactorAndProtection) {
    UnitStaminaTestUnit test(80);
    UnitStamina& gauge = test.gauge();
    gauge.reductionBase = 20;
    gauge.AddInt(UnitStamina::kReductionCode, 30, StatLayer::Round);
    EXPECT_FLOAT_EQ(0.5f, gauge.DamageFactor());
    gauge.attackDamageBonus = 10;
    gauge.Damage(30, 0, 0);
    EXPECT_EQ(60, gauge.stamina); // (30 + 10) x 0.5
    EXPECT_EQ(0, gauge.attackDamageBonus);
    gauge.Damage(30, 0, 1); // flat
    EXPECT_EQ(30, gauge.stamina);
    gauge.AddInt(UnitStamina::kReductionCode, 100, StatLayer::Battle); // 150 %: held at 100
    EXPECT_FLOAT_EQ(0.0f, gauge.DamageFactor());
    EXPECT_TRUE(gauge.IsProtected());
    gauge.Damage(30, 0, 1);
    EXPECT_EQ(30, gauge.stamina);
    // An ordinary unit outside the zones takes nothing.
    UnitStaminaTestUnit resting(40);
    resting.unit.zone = 0;
    resting.gauge().AddInt(UnitStamina::kHitCode, 30, StatLayer::Battle);
    EXPECT_EQ(40, resting.gauge().stamina);
}

TEST(UnitStaminaTest, RoundEndPaysTheChargeOrRecovers) {
    UnitStaminaTestUnit charged(20);
    charged.gauge().chargeCost = 25;
    charged.gauge().EndRound();
    EXPECT_EQ(1, charged.gauge().stamina);

    UnitStaminaTestUnit resting(90);
    resting.unit.zone = 0;
    resting.gauge().recoveryBase = 15;
    resting.gauge().EndRound();
    EXPECT_EQ(100, resting.gauge().stamina);
    resting.gauge().stamina = 0;
    resting.gauge().recoveryBase = -5; // at least 1
    resting.gauge().EndRound();
    EXPECT_EQ(1, resting.gauge().stamina);
    resting.gauge().recoveryBase = 30;
    resting.gauge().SetStateFlag(UnitStamina::kLimitedRecoveryFlag, true, StatLayer::Round);
    resting.gauge().EndRound();
    EXPECT_EQ(2, resting.gauge().stamina);
    resting.gauge().ResetRound();
    EXPECT_EQ(30, resting.gauge().RecoveryAmount());
}

TEST(UnitStaminaTest, SetAndMultiplyChannels) {
    UnitStaminaTestUnit test(80);
    UnitStamina& gauge = test.gauge();
    gauge.recoveryBase = 10;
    gauge.SetInt(UnitStamina::kRecoveryCode, 25, StatLayer::Battle);
    EXPECT_EQ(15, gauge.recoveryBonus);
    gauge.SetInt(UnitStamina::kRecoveryCode, 40, StatLayer::Round);
    EXPECT_EQ(15, gauge.roundRecoveryBonus);
    gauge.MulFloat(UnitStamina::kRecoveryCode, 2.0f, StatLayer::Round); // + (15 + 10 + 15)
    EXPECT_EQ(55, gauge.roundRecoveryBonus);
    gauge.AddInt(UnitStamina::kAddCode, 30, StatLayer::Battle);
    EXPECT_EQ(100, gauge.stamina);
    gauge.restoreStamina = 0;
    gauge.SetInt(UnitStamina::kRestoreCode, 0, StatLayer::Battle);
    EXPECT_EQ(1, gauge.stamina);
    gauge.SetInt(UnitStamina::kLossCode, -4, StatLayer::Round);
    EXPECT_EQ(1, gauge.stamina);
    gauge.stamina = 50;
    gauge.SetInt(UnitStamina::kLossCode, 70, StatLayer::Round);
    EXPECT_EQ(70, gauge.stamina);
    // Out of play (the full-stamina supporter): channel 10 changes nothing.
    test.unit.flags |= BattleUnit::kFlagFullStamina;
    gauge.AddInt(UnitStamina::kLossCode, 30, StatLayer::Battle);
    EXPECT_EQ(70, gauge.stamina);
}

TEST(UnitStaminaTest, TheShownValueFallsAtOnceAndRisesByOne) {
    UnitStamina gauge;
    gauge.SetStamina(60);
    gauge.stamina = 40;
    gauge.Update();
    EXPECT_EQ(40, gauge.shownStamina);
    gauge.stamina = 42;
    gauge.Update();
    EXPECT_EQ(41, gauge.shownStamina);
    gauge.SetStamina(-5);
    EXPECT_EQ(0, gauge.stamina);
}

// A running battle whose field says which team acts; the clash manager's prompt is dropped after.
class UnitStaminaBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.BeginBattle();
        state = &GetBattleManager()->GetState();
        field = GetBattleManager()->GetField();
        ASSERT_NE(nullptr, field);
    }
    void TearDown() override {
        ClashManager::GetInstance().DeletePrompt();
        session.EndBattle();
    }

    TestSupport::SimpleBattleSession session;
    BattleState* state = nullptr;
    BattleField* field = nullptr;
};

TEST_F(UnitStaminaBattleTest, TheClashFactorsCountOnlyForTheActingWinner) {
    struct Case {
        const char* name;
        bool prompt;
        int32_t winner;     // 0 none, 1 player 1, 2 player 2
        int32_t actingTeam; // 0 or 1
        int32_t unitTeam;
        float factor;
    };
    const Case cases[] = {
        {"no clash prompt", false, 1, 0, 0, 1.0f},
        {"a draw", true, 0, 0, 0, 1.0f},
        {"player 1 won and acts", true, 1, 0, 0, 6.0f},
        {"player 1 won, player 2 acts", true, 1, 1, 0, 1.0f},
        {"player 2 won and acts", true, 2, 1, 1, 6.0f},
        {"player 1 won, the unit is player 2's", true, 1, 0, 1, 1.0f},
    };
    for (const Case& c : cases) {
        ClashManager::GetInstance().DeletePrompt();
        if (c.prompt) {
            ClashManager::GetInstance().CreatePrompt();
            ClashState::GetInstance().winner = c.winner;
        }
        field->orders[0].acting = c.actingTeam == 0 ? 1 : 0;
        UnitStaminaTestUnit test(80);
        test.unit.teamIndex = c.unitTeam;
        test.gauge().MulFloat(UnitStamina::kClashFactorCode, 2.0f, StatLayer::Battle);
        test.gauge().MulFloat(UnitStamina::kClashFactorCode, 3.0f, StatLayer::Round);
        test.gauge().AddInt(UnitStamina::kReductionCode, 50, StatLayer::Battle);
        EXPECT_FLOAT_EQ(c.factor, test.gauge().ClashFactor()) << c.name;
        EXPECT_FLOAT_EQ(c.factor * 0.5f, test.gauge().DamageFactor()) << c.name;
        test.gauge().Damage(10, 0, 0);
        EXPECT_EQ(80 - static_cast<int32_t>(c.factor * 5.0f), test.gauge().stamina) << c.name;
    }
    // The outcome codes: 4 without a prompt, 0 / 2 / 3 by the winner, kept in the prompt.
    ClashManager& clash = ClashManager::GetInstance();
    clash.DeletePrompt();
    EXPECT_EQ(4, clash.GetOutcome());
    ClashPrompt* prompt = clash.CreatePrompt();
    EXPECT_EQ(prompt, clash.CreatePrompt());
    for (const auto& [winner, outcome] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 3}, std::pair{7, 0}}) {
        ClashState::GetInstance().winner = winner;
        EXPECT_EQ(outcome, clash.GetOutcome());
        EXPECT_EQ(outcome, prompt->outcome);
    }
    ClashState::GetInstance().Clear();
    clash.DeletePrompt();
}

TEST_F(UnitStaminaBattleTest, ExhaustingHitsAndRestsKeepTheBattleCounters) {
    UnitStaminaTestUnit player(20);
    UnitStaminaTestUnit opponent(20);
    opponent.unit.teamIndex = 1;
    UnitStaminaTestUnit saved(20);
    saved.gauge().endureCharges = 1;
    player.gauge().Damage(30, 0, 0);
    opponent.gauge().Damage(30, 0, 0);
    opponent.gauge().stamina = 10;
    opponent.gauge().Damage(30, 0, 0);
    saved.gauge().Damage(30, 0, 0); // saved by its charge: not exhausted
    player.gauge().Damage(30, 0, 0); // already empty: not counted twice
    EXPECT_EQ((std::array<int32_t, 2>{1, 2}), state->exhaustedUnits);

    // A resting side-0 unit clears the side-0 rest counter; side 1 and zone units leave it.
    state->sideZeroRestCounter = 5;
    opponent.unit.zone = 0;
    opponent.gauge().EndRound();
    player.gauge().EndRound(); // in a zone
    EXPECT_EQ(5, state->sideZeroRestCounter);
    player.unit.zone = 0;
    player.gauge().EndRound();
    EXPECT_EQ(0, state->sideZeroRestCounter);
}

} // namespace
} // namespace Vantor::Velk
