#include "game/battle/UnitPowerFigure.h"

#include "game/battle/BattleUnit.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(UnitPowerFigureTest, BaseAndChargeByZoneAndStamina) {
    struct Case {
        int32_t zone;
        int32_t stamina;
        uint32_t flags;
        int32_t selection;
        int32_t base;
        int32_t charge;
    };
    const Case cases[] = {
        {2, 49, 0, -1, 100, 49},    {3, 100, 0, -1, 3000, 75},  {3, 60, 0, -1, 2000, 50}, {2, 50, 0, -1, 2000, 50},
        {1, 30, 0, -1, 1000, 25},   {1, 20, 0, -1, 100, 20},    {0, 80, 0, -1, 0, -1},    {2, 0, 0, -1, 0, 0},
        {1, 30, BattleUnit::kFlagStance, -1, 1160, 29}, {1, 80, BattleUnit::kFlagStance, -1, 3000, 75},
        {1, 10, BattleUnit::kFlagStance, 4, 500, 9},    {1, 30, BattleUnit::kFlagFullStamina, -1, 0, 0},
    };
    for (const Case& c : cases) {
        BattleUnit unit;
        unit.zone = c.zone;
        unit.stamina.stamina = c.stamina;
        unit.flags = c.flags;
        unit.selection = c.selection;
        UnitPowerFigure figure(&unit);
        EXPECT_EQ(c.charge, figure.Update()) << c.zone << " " << c.stamina;
        EXPECT_EQ(c.base, figure.base) << c.zone << " " << c.stamina;
        if (c.base > 0) {
            EXPECT_EQ(c.base, figure.target);
        }
    }
}

TEST(UnitPowerFigureTest, StatChannelsRaiseTheTargetInStepsOfTen) {
    BattleUnit unit;
    unit.zone = 1;
    unit.stamina.stamina = 60;
    UnitPowerFigure figure(&unit);
    figure.bonus = 200;
    unit.chara.MulFloat(18, 1.5f, StatLayer::Battle);
    unit.chara.AddInt(17, 37, StatLayer::Round);
    figure.Update();
    EXPECT_EQ((1800 + 37) / 10 * 10, figure.target);
    // Flag 45 makes the factor count as 1.
    unit.chara.SetFlag(45, true, StatLayer::Battle);
    figure.Update();
    EXPECT_EQ((1200 + 37) / 10 * 10, figure.target);
    // A large negative stat still leaves the minimum.
    unit.chara.AddInt(17, -5000, StatLayer::Battle);
    figure.Update();
    EXPECT_EQ(100, figure.target);
}

TEST(UnitPowerFigureTest, TheShownValueCountsToItsTargetInThirteenSteps) {
    BattleUnit unit;
    unit.zone = 1;
    unit.stamina.stamina = 30;
    UnitPowerFigure figure(&unit);
    figure.flags = 0; // enabled
    figure.bonus = 300; // target 1300
    int32_t updates = 0;
    std::vector<int32_t> shown;
    while (figure.shown != 1300 && updates < 20) {
        figure.Update();
        shown.push_back(figure.shown);
        ++updates;
    }
    EXPECT_EQ(13, updates);
    EXPECT_EQ(100, shown[0]);
    EXPECT_EQ(1300, shown.back());
    // Side 1 and a disabled figure do not count.
    BattleUnit other;
    other.teamIndex = 1;
    other.zone = 1;
    other.stamina.stamina = 30;
    UnitPowerFigure quiet(&other);
    quiet.flags = 0;
    quiet.Update();
    EXPECT_EQ(1000, quiet.target);
    EXPECT_EQ(0, quiet.shown);
}

TEST(UnitPowerFigureTest, HideClearsTheValuesOnlyWhenShown) {
    BattleUnit unit;
    UnitPowerFigure figure(&unit);
    figure.target = 500;
    figure.Show(); // disabled: nothing
    EXPECT_EQ(0u, figure.flags & UnitPowerFigure::kShown);
    figure.flags = 0;
    figure.Show();
    EXPECT_NE(0u, figure.flags & UnitPowerFigure::kShown);
    figure.Hide();
    EXPECT_EQ(0, figure.target);
    EXPECT_EQ(0u, figure.flags & UnitPowerFigure::kShown);
}

} // namespace
} // namespace Vantor::Velk
