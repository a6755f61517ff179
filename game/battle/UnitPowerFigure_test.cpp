#include "game/battle/UnitPowerFigure.h"

#include "game/battle/BattleSheetTestSupport.h"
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

// A figure whose 15 anims are scenes of layout file 1 of the battle sheet.
class UnitPowerFigureAnimTest : public TestSupport::BattleSheetTest {
protected:
    void SetUp() override {
        BattleSheetTest::SetUp();
        StartBattleSheet(2, {});
        figure.flags = 0;
        for (LayoutAnimHandle& handle : figure.anims) {
            handle = manager->Create(1, 0, 1, 0);
            ASSERT_NE(0u, handle);
        }
    }
    void TearDown() override {
        for (LayoutAnimHandle& handle : figure.anims) {
            LayoutAnim::Release(&handle);
        }
        BattleSheetTest::TearDown();
    }
    float Pattern(int32_t slot) const { return LayoutAnim::FromHandle(figure.anims[static_cast<size_t>(slot)])->patternFrame; }
    float OffsetX(int32_t slot) const { return LayoutAnim::FromHandle(figure.anims[static_cast<size_t>(slot)])->offset[0]; }
    UnitPowerFigure figure;
};

TEST_F(UnitPowerFigureAnimTest, DigitsFillTheEndOfTheRow) {
    figure.shown = 7;
    figure.ShowDigits();
    EXPECT_FLOAT_EQ(7.0f, Pattern(7));
    for (int32_t slot = 3; slot < 7; ++slot) {
        EXPECT_TRUE(IsHidden(figure.anims[static_cast<size_t>(slot)])) << slot;
    }
    figure.shown = 12345;
    figure.digitStyle = 4;
    figure.ShowDigits();
    const float expected[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(expected[i], Pattern(10 + i)) << i;
    }
    figure.ShowFirstRow();
    EXPECT_EQ(1, figure.digitStyle);
    EXPECT_TRUE(IsHidden(figure.anims[12]));
    EXPECT_TRUE(IsHidden(figure.anims[9]));
    EXPECT_FALSE(IsHidden(figure.anims[8]));
}

TEST_F(UnitPowerFigureAnimTest, PlacingScalesAgainAndShiftsBySize) {
    figure.shown = 1300;
    figure.Place(111.0f, 636.0f);
    const float x = 111.0f * 1280.0f / 1110.0f;
    EXPECT_FLOAT_EQ(x, OffsetX(0));
    EXPECT_FLOAT_EQ(x - 63.0f, OffsetX(1));
    EXPECT_FLOAT_EQ(x - 22.0f, OffsetX(4));
    EXPECT_FLOAT_EQ(x + 38.0f, OffsetX(7));
    EXPECT_FLOAT_EQ(x + 45.0f, OffsetX(14));
    EXPECT_FLOAT_EQ(600.0f, LayoutAnim::FromHandle(figure.anims[3])->offset[1]); // 720 - 120
    figure.flags = UnitPowerFigure::kDisabled;
    figure.shown = 5;
    figure.Place(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(x, OffsetX(0)); // nothing while disabled
}

} // namespace
} // namespace Vantor::Velk
