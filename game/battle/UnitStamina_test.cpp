#include "game/battle/UnitStamina.h"

#include "game/battle/BattleUnit.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// A unit in zone 2 with the stamina given.
struct UnitStaminaTestUnit {
    explicit UnitStaminaTestUnit(int32_t stamina) {
        unit.zone = 2;
        unit.stamina.value = stamina;
    }
    UnitStamina& gauge() { return unit.stamina; }
    BattleUnit unit;
};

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
        test.gauge().SetFlag(UnitStamina::kKeepOneFlag, c.enduring, StatLayer::Battle);
        test.gauge().Damage(30, c.keepAlive, 0);
        EXPECT_EQ(c.expectStamina, test.gauge().value) << c.name;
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
    EXPECT_EQ(60, gauge.value); // (30 + 10) x 0.5
    EXPECT_EQ(0, gauge.attackDamageBonus);
    gauge.Damage(30, 0, 1); // flat
    EXPECT_EQ(30, gauge.value);
    gauge.AddInt(UnitStamina::kReductionCode, 100, StatLayer::Battle); // 150 %: held at 100
    EXPECT_FLOAT_EQ(0.0f, gauge.DamageFactor());
    EXPECT_TRUE(gauge.IsProtected());
    gauge.Damage(30, 0, 1);
    EXPECT_EQ(30, gauge.value);
    // An ordinary unit outside the zones takes nothing.
    UnitStaminaTestUnit resting(40);
    resting.unit.zone = 0;
    resting.gauge().AddInt(UnitStamina::kHitCode, 30, StatLayer::Battle);
    EXPECT_EQ(40, resting.gauge().value);
}

TEST(UnitStaminaTest, RoundEndPaysTheChargeOrRecovers) {
    UnitStaminaTestUnit charged(20);
    charged.gauge().chargeCost = 25;
    charged.gauge().EndRound();
    EXPECT_EQ(1, charged.gauge().value);

    UnitStaminaTestUnit resting(90);
    resting.unit.zone = 0;
    resting.gauge().recoveryBase = 15;
    resting.gauge().EndRound();
    EXPECT_EQ(100, resting.gauge().value);
    resting.gauge().value = 0;
    resting.gauge().recoveryBase = -5; // at least 1
    resting.gauge().EndRound();
    EXPECT_EQ(1, resting.gauge().value);
    resting.gauge().recoveryBase = 30;
    resting.gauge().SetFlag(UnitStamina::kLimitedRecoveryFlag, true, StatLayer::Round);
    resting.gauge().EndRound();
    EXPECT_EQ(2, resting.gauge().value);
    resting.gauge().ResetRound();
    EXPECT_EQ(30, resting.gauge().RecoveryAmount());
}

TEST(UnitStaminaTest, SetAndMultiplyChannels) {
    UnitStaminaTestUnit test(80);
    UnitStamina& gauge = test.gauge();
    gauge.recoveryBase = 10;
    gauge.SetInt(UnitStamina::kRecoveryCode, 25, StatLayer::Battle);
    EXPECT_EQ(15, gauge.recovery[0]);
    gauge.SetInt(UnitStamina::kRecoveryCode, 40, StatLayer::Round);
    EXPECT_EQ(15, gauge.recovery[1]);
    gauge.MulFloat(UnitStamina::kRecoveryCode, 2.0f, StatLayer::Round); // + (15 + 10 + 15)
    EXPECT_EQ(55, gauge.recovery[1]);
    gauge.AddInt(UnitStamina::kAddCode, 30, StatLayer::Battle);
    EXPECT_EQ(100, gauge.value);
    gauge.restoreStamina = 0;
    gauge.SetInt(UnitStamina::kRestoreCode, 0, StatLayer::Battle);
    EXPECT_EQ(1, gauge.value);
    gauge.SetInt(UnitStamina::kLossCode, -4, StatLayer::Round);
    EXPECT_EQ(1, gauge.value);
    gauge.value = 50;
    gauge.SetInt(UnitStamina::kLossCode, 70, StatLayer::Round);
    EXPECT_EQ(70, gauge.value);
    // Out of play (the full-stamina supporter): channel 10 changes nothing.
    test.unit.flags |= BattleUnit::kFlagFullStamina;
    gauge.AddInt(UnitStamina::kLossCode, 30, StatLayer::Battle);
    EXPECT_EQ(70, gauge.value);
}

TEST(UnitStaminaTest, TheShownValueFallsAtOnceAndRisesByOne) {
    UnitStamina gauge;
    gauge.SetStamina(60);
    gauge.value = 40;
    gauge.Update();
    EXPECT_EQ(40, gauge.shownStamina);
    gauge.value = 42;
    gauge.Update();
    EXPECT_EQ(41, gauge.shownStamina);
    gauge.SetStamina(-5);
    EXPECT_EQ(0, gauge.value);
}

} // namespace
} // namespace Vantor::Velk
