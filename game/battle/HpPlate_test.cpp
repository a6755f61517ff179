#include "game/battle/HpPlate.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(HpPlateTest, RecordRoundKeepsRoundsOneToFour) {
    HpPlate plate(1);
    plate.SetHitPoints(5000, 5000);
    for (int32_t round = 1; round <= 6; ++round) {
        plate.hp = 5000 - round;
        plate.roundDamage = 100;
        plate.roundCap = 300;
        plate.RecordRound(round);
        EXPECT_EQ(0, plate.roundDamage);
        EXPECT_EQ(-1, plate.roundCap);
    }
    EXPECT_EQ((std::array<int32_t, 5>{4999, 4998, 4997, 4996, -1}), plate.roundHp);
    plate.hp = 77;
    plate.RecordRound(0); // without a battle state
    EXPECT_EQ(77, plate.roundHp[0]);
}

TEST(HpPlateTest, TheFigureCountsToItsTargetOnTheThirtiethFrame) {
    HpPlate plate;
    plate.SetHitPoints(1000, 1000);
    plate.AddHp(-300);
    EXPECT_EQ(700, plate.hp);
    std::vector<int32_t> shown;
    for (int32_t frame = 0; frame < 31; ++frame) {
        plate.Update();
        shown.push_back(plate.displayedValue);
    }
    EXPECT_EQ(990, shown[0]);
    EXPECT_EQ(710, shown[28]);
    EXPECT_EQ(700, shown[29]);
    EXPECT_EQ(700, shown[30]);
}

TEST(HpPlateTest, CapsFromStatChannelTwoAndTheDamageReset) {
    HpPlate plate;
    plate.SetInt(2, 1500, StatLayer::Round);
    plate.SetInt(2, 2000, StatLayer::Attack);
    plate.SetInt(2, 9, StatLayer::Battle);
    plate.SetInt(3, 9, StatLayer::Round);
    EXPECT_EQ(1500, plate.roundCap);
    EXPECT_EQ(2000, plate.attackCap);
    plate.armedAmount = 3000;
    plate.attackDamage = 400;
    plate.percentLimit = 50.0f;
    plate.ResetDamage();
    EXPECT_EQ(-1, plate.attackCap);
    EXPECT_EQ(1500, plate.roundCap);
    EXPECT_EQ(0, plate.armedAmount);
    EXPECT_EQ(0, plate.attackDamage);
    EXPECT_FLOAT_EQ(100.0f, plate.percentLimit);
}

TEST(HpPlateTest, HealsStayWithinTheMaximum) {
    HpPlate plate;
    plate.SetHitPoints(1000, 900);
    plate.recoveryFactor = 0.5f;
    plate.AddScaledHp(3500, 0);
    EXPECT_EQ(1000, plate.hp);
    plate.AddHp(-2000);
    EXPECT_EQ(0, plate.hp);
}

} // namespace
} // namespace Vantor::Velk
