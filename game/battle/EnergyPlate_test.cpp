#include "game/battle/EnergyPlate.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// A running, unlocked plate with the team's values.
class EnergyPlateTest : public ::testing::Test {
protected:
    void SetUp() override {
        plate.Setup();
        plate.Update();
        plate.SetCommitted(0);
    }

    EnergyTeamPoints team;
    EnergyPlate plate{0, &team};
};

TEST_F(EnergyPlateTest, PointsGiveStocksGaugeAndCountStep) {
    plate.SetPoints(7500, 0, 1);
    EXPECT_EQ(2, plate.targetStocks);
    EXPECT_FLOAT_EQ(250.0f, plate.gaugeTarget);
    EXPECT_EQ(576, plate.countStep);
    plate.figureMode = EnergyPlate::kFigureValue; // the intro left it at zero
    for (int32_t frame = 0; frame < 13; ++frame) {
        plate.Update();
    }
    EXPECT_EQ(50, plate.gaugeFrame); // wrapped twice
    EXPECT_EQ(13 * 576, plate.countedPoints);
    plate.Update(); // the fourteenth step lands
    EXPECT_EQ(7500, plate.countedPoints);
    EXPECT_EQ(7500, plate.shownFigure);
    EXPECT_EQ(2, plate.shownStocks); // one lamp a frame
    // A commit keeps what is towards the next stock.
    plate.SetCommitted(1);
    EXPECT_EQ(1500, plate.remainder);
    EXPECT_EQ(2, plate.baseStocks);
    plate.SetCommitted(0);
    plate.SetPoints(9000, 0, 1);
    EXPECT_EQ(3, plate.targetStocks);
}

TEST_F(EnergyPlateTest, ACommittedPlateIgnoresTheFeedUnlessForced) {
    plate.SetCommitted(1);
    plate.SetPoints(4000, 0, 1);
    EXPECT_EQ(0, plate.targetPoints);
    plate.GainPoints(4000, 1);
    EXPECT_EQ(4000, plate.targetPoints);
    EXPECT_EQ(1, plate.targetStocks);
    EXPECT_EQ(1, plate.shownStocks); // the commit switches the lamps at once
    EXPECT_EQ(1000, plate.remainder);
}

TEST_F(EnergyPlateTest, ThePointCapAppliesAboveTheCarriedPoints) {
    team.carried = 5000;
    plate.pointCap = 2000;
    plate.SetPoints(9000, 0, 1);
    EXPECT_EQ(7000, plate.targetPoints);
    plate.SetPoints(4000, 0, 1);
    EXPECT_EQ(5000, plate.targetPoints);
    // GetPoints: carried + min(cap, bonus + counted + extra - carried), clamped on request.
    plate.countedPoints = 6000;
    plate.bonusPoints = 500;
    team.extra = 100;
    EXPECT_EQ(5000 + 1600, plate.GetPoints(false));
    plate.pointCap = -1;
    plate.countedPoints = 150000;
    EXPECT_EQ(150600, plate.GetPoints(false));
    EXPECT_EQ(99999, plate.GetPoints(true));
}

TEST_F(EnergyPlateTest, ASmallDifferenceLandsOnItsTarget) {
    plate.SetPoints(12, 0, 1);
    EXPECT_EQ(0, plate.countStep);
    plate.Update();
    EXPECT_EQ(12, plate.countedPoints);
}

TEST_F(EnergyPlateTest, TheTeamsNoGainFlagAndGainLimit) {
    team.noGain = 1;
    plate.SetPoints(9000, 0, 1);
    EXPECT_EQ(0, plate.targetStocks);
    team.noGain = 0;
    team.gainLimit = 2;
    plate.SetPoints(9500, 0, 1);
    EXPECT_EQ(2, plate.targetStocks);
}

TEST_F(EnergyPlateTest, StockChannelsAndLocks) {
    plate.SetFlag(12, true, StatLayer::Battle);
    plate.AddInt(9, 2, StatLayer::Round);
    EXPECT_EQ(0, plate.targetStocks);
    plate.SetFlag(12, false, StatLayer::Battle);
    plate.AddInt(9, 2, StatLayer::Round);
    EXPECT_EQ(2, plate.targetStocks);
    plate.SetFlag(10, true, StatLayer::Round);
    plate.AddInt(8, -1, StatLayer::Battle);
    EXPECT_EQ(2, plate.targetStocks);
    plate.SetFlag(10, false, StatLayer::Round);
    // Removing 3 with 2 shown turns off 2 and lowers target and base by 2.
    plate.baseStocks = 2;
    plate.AddInt(8, -3, StatLayer::Battle);
    EXPECT_EQ(0, plate.shownStocks);
    EXPECT_EQ(0, plate.targetStocks);
    EXPECT_EQ(0, plate.baseStocks);
    EXPECT_EQ(2, plate.lostStocks);
    plate.AddInt(9, 30, StatLayer::Battle);
    EXPECT_EQ(10, plate.targetStocks);
}

TEST_F(EnergyPlateTest, SpendingMoreThanShownLeavesNone) {
    plate.AddStocks(3, 0);
    plate.PreviewCost(2);
    plate.SpendStocks(4);
    EXPECT_EQ(0, plate.targetStocks);
    EXPECT_EQ(0, plate.shownStocks);
    EXPECT_EQ(0, plate.baseStocks);
    EXPECT_EQ(0, plate.previewCount);
}

TEST_F(EnergyPlateTest, FigureModes) {
    plate.GainPoints(4321, 1);
    plate.figureMode = EnergyPlate::kFigureZero;
    EXPECT_EQ(0, plate.ComputeFigure());
    plate.figureMode = EnergyPlate::kFigureMasked;
    EXPECT_EQ(-1, plate.ComputeFigure());
    plate.figureMode = EnergyPlate::kFigureValue;
    plate.countedPoints = 4321;
    EXPECT_EQ(4321, plate.ComputeFigure());
    plate.figureMode = EnergyPlate::kFigureRandom;
    EXPECT_EQ(0, plate.ComputeFigure()); // no battle: no generator
}

TEST(EnergyPlateHolderTest, AnswersZeroWithoutAPlate) {
    EnergyPlateHolder empty;
    EXPECT_EQ(nullptr, empty.Get());
    EXPECT_EQ(0, empty.GetPoints(true));
    EnergyPlateHolder held(std::make_unique<EnergyPlate>(1));
    held.Get()->countedPoints = 120;
    EXPECT_EQ(120, held.GetPoints(false));
    EXPECT_EQ(1, held.Get()->side);
}

} // namespace
} // namespace Vantor::Velk
