#include "game/battle/EnergyPlate.h"

#include "game/battle/BattleSheetTestSupport.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(EnergyPlateTest, ASmallDifferenceLandsAtOnce) {
    plate.GainPoints(1000, 1);
    for (int32_t frame = 0; frame < 14; ++frame) {
        plate.Update();
    }
    plate.SetCommitted(0);
    plate.SetPoints(1005, 0, 1);
    EXPECT_EQ(0, plate.countStep);
    plate.Update();
    EXPECT_EQ(1005, plate.countedPoints);
    EXPECT_EQ(0, plate.countStep);
}

// A plate drawn through the battle sheet's layout file 12 (the scenes it names at known indexes).
class EnergyPlateAnimTest : public TestSupport::BattleSheetTest {
protected:
    static constexpr int32_t kOn = 14;
    static constexpr int32_t kOff = 16;
    static constexpr int32_t kSpActive = 18;
    static constexpr int32_t kNormal = 27;
    static constexpr int32_t kSpOff = 29;

    void SetUp() override {
        BattleSheetTest::SetUp();
        std::vector<std::string> names;
        for (int32_t scene = 0; scene < 52; ++scene) {
            names.push_back("F" + std::to_string(scene));
        }
        names[0] = "1P_S_Plt";
        names[2] = "1P_He_Gauge";
        const char* figures[] = {"S_Figure_01", "S_Figure_10", "S_Figure_100", "S_Figure_1000", "S_Figure_10000"};
        for (int32_t digit = 0; digit < 5; ++digit) {
            names[static_cast<size_t>(4 + digit)] = std::string("1P_") + figures[digit];
            names[static_cast<size_t>(9 + digit)] = std::string("2P_") + figures[digit];
        }
        names[kOn] = "1P_Ena_On";
        names[kOff] = "1P_Ena_Off";
        names[kSpActive] = "1P_Ena_SP_Active";
        names[kNormal] = "1P_Ena_Normal";
        names[kSpOff] = "1P_Ena_SP_Off";
        StartBattleSheet(56, {{12, names}});
    }

    static int32_t SceneOf(LayoutAnimHandle handle) {
        const LayoutAnim* record = LayoutAnim::FromHandle(handle);
        return record != nullptr ? record->sceneIndex : -1;
    }

    // Runs the plate's intro to its end: the plate is running afterwards.
    void RunIntro(EnergyPlate& plate) {
        plate.Setup();
        for (int32_t frame = 0; frame < 40 && plate.state != 1; ++frame) {
            manager->GetPool()->Update();
            plate.Update();
        }
        ASSERT_EQ(1, plate.state);
    }
};

TEST_F(EnergyPlateAnimTest, BuildsHiddenAnimsAtTheirScenesAndPlaces) {
    EnergyTeamPoints team;
    EnergyPlate left(0, &team);
    EnergyPlate right(1, &team);
    EXPECT_EQ(0, SceneOf(left.plate));
    EXPECT_EQ(1, SceneOf(right.plate));
    EXPECT_EQ(3, SceneOf(right.gauge));
    EXPECT_EQ(8, SceneOf(left.digits[4]));
    EXPECT_EQ(9, SceneOf(right.digits[0]));
    EXPECT_EQ(35, SceneOf(left.extra));
    EXPECT_EQ(0u, right.extra);
    EXPECT_EQ(21, SceneOf(left.lamps[0]));
    EXPECT_EQ(34, SceneOf(right.lampBases[9]));
    EXPECT_TRUE(IsHidden(left.plate));
    EXPECT_TRUE(IsHidden(left.lamps[3]));
    EXPECT_TRUE(IsHidden(left.gainFlash));
    const LayoutAnim* lamp = LayoutAnim::FromHandle(left.lamps[3]);
    EXPECT_FLOAT_EQ(169.0f + 48.0f, lamp->offset[0]);
    EXPECT_FLOAT_EQ(134.0f, lamp->offset[1]);
    const LayoutAnim* far = LayoutAnim::FromHandle(right.lampBases[2]);
    EXPECT_FLOAT_EQ(1226.0f, far->offset[0]);
    EXPECT_FLOAT_EQ(124.0f, far->offset[1]);
    EXPECT_FLOAT_EQ(2.0f, LayoutAnim::FromHandle(right.lampBases[9])->patternFrame);
    EXPECT_FLOAT_EQ(1.0f, LayoutAnim::FromHandle(right.lampBases[5])->patternFrame);
}

TEST_F(EnergyPlateAnimTest, LampsChangeOneAtATimeAfterTheirAnimation) {
    EnergyTeamPoints team;
    EnergyPlate plate(0, &team);
    RunIntro(plate);
    plate.SetCommitted(0);
    plate.SetPoints(7500, 0, 1);
    plate.Update();
    EXPECT_EQ(1, plate.shownStocks);
    EXPECT_EQ(kOn, SceneOf(plate.lamps[0]));
    EXPECT_EQ(0, plate.animatingLamp);
    plate.Update(); // the first lamp's animation still runs
    EXPECT_EQ(1, plate.shownStocks);
    for (int32_t frame = 0; frame < 40 && plate.shownStocks < 2; ++frame) {
        manager->GetPool()->Update();
        plate.Update();
    }
    EXPECT_EQ(2, plate.shownStocks);
    EXPECT_EQ(kOn, SceneOf(plate.lamps[1]));
    // The lamp keeps its place when it is re-created.
    EXPECT_FLOAT_EQ(185.0f, LayoutAnim::FromHandle(plate.lamps[1])->offset[0]);
}

TEST_F(EnergyPlateAnimTest, PreviewSpendAndLossChangeTheLampScenes) {
    EnergyTeamPoints team;
    EnergyPlate plate(0, &team);
    RunIntro(plate);
    plate.SetVisible(1);
    plate.AddStocks(4, 0);
    EXPECT_EQ(kOn, SceneOf(plate.lamps[3]));
    EXPECT_FALSE(IsHidden(plate.gainFlash));
    EXPECT_TRUE(IsHidden(plate.lossFlash));
    plate.PreviewCost(2);
    EXPECT_EQ(kOn, SceneOf(plate.lamps[1]));
    EXPECT_EQ(kSpActive, SceneOf(plate.lamps[2]));
    EXPECT_EQ(kSpActive, SceneOf(plate.lamps[3]));
    plate.ClearPreview();
    EXPECT_EQ(kNormal, SceneOf(plate.lamps[3]));
    plate.SpendStocks(1);
    EXPECT_EQ(kSpOff, SceneOf(plate.lamps[3]));
    EXPECT_EQ(3, plate.targetStocks);
    plate.AddInt(8, -1, StatLayer::Battle);
    EXPECT_EQ(kOff, SceneOf(plate.lamps[2]));
    EXPECT_FALSE(IsHidden(plate.lossFlash));
    EXPECT_TRUE(IsHidden(plate.gainFlash));
    for (int32_t frame = 0; frame < 30; ++frame) {
        plate.Update();
    }
    EXPECT_TRUE(IsHidden(plate.lossFlash));
}

TEST_F(EnergyPlateAnimTest, TheFigureShowsDigitsOrMasks) {
    EnergyTeamPoints team;
    EnergyPlate plate(0, &team);
    RunIntro(plate);
    plate.SetVisible(1);
    plate.figureMode = EnergyPlate::kFigureValue;
    plate.GainPoints(4321, 1);
    for (int32_t frame = 0; frame < 14; ++frame) {
        plate.Update();
    }
    const float expected[] = {1.0f, 2.0f, 3.0f, 4.0f};
    for (size_t digit = 0; digit < 4; ++digit) {
        EXPECT_FLOAT_EQ(expected[digit], LayoutAnim::FromHandle(plate.digits[digit])->patternFrame);
        EXPECT_FALSE(IsHidden(plate.digits[digit]));
    }
    EXPECT_TRUE(IsHidden(plate.digits[4]));
    plate.figureMode = EnergyPlate::kFigureMasked;
    plate.GainPoints(0, 1);
    for (LayoutAnimHandle digit : plate.digits) {
        EXPECT_FLOAT_EQ(EnergyPlate::kMaskGlyph, LayoutAnim::FromHandle(digit)->patternFrame);
        EXPECT_FALSE(IsHidden(digit));
    }
    plate.SetVisible(0);
    for (LayoutAnimHandle digit : plate.digits) {
        EXPECT_TRUE(IsHidden(digit));
    }
    EXPECT_TRUE(IsHidden(plate.plate));
}

TEST_F(EnergyPlateAnimTest, TheCollectibleGaugeCountsThenIdles) {
    EnergyTeamPoints team;
    EnergyPlate plate(1, &team);
    RunIntro(plate);
    plate.PlayCollectibleGauge(1, 2);
    EXPECT_EQ(46, SceneOf(plate.collectibleGauge));
    EXPECT_EQ(47, SceneOf(plate.collectibleNumber));
    EXPECT_FLOAT_EQ(2.0f, LayoutAnim::FromHandle(plate.collectibleNumber)->patternFrame);
    plate.PlayCollectibleGauge(3, 3);
    bool switched = false;
    for (int32_t frame = 0; frame < 60 && plate.collectibleState == 3; ++frame) {
        manager->GetPool()->Update();
        plate.Update();
        switched = switched || plate.collectibleShown == 3;
    }
    EXPECT_TRUE(switched);
    EXPECT_EQ(2, plate.collectibleState);
    EXPECT_EQ(0, plate.collectiblePending);
    EXPECT_FLOAT_EQ(3.0f, LayoutAnim::FromHandle(plate.collectibleGauge)->patternFrame);
    plate.PlayCollectibleGauge(5, 0);
    EXPECT_EQ(50, SceneOf(plate.collectibleGauge));
    EXPECT_EQ(0u, plate.collectibleNumber);
}

TEST_F(EnergyPlateAnimTest, ATutorialCanFreezeThePointsOrPlayerOnesPlate) {
    Menu::TutorialPhaseBattleBase tutorial;
    tutorial.phaseRunning = true;
    EnergyTeamPoints team;
    EnergyPlate plate(0, &team);
    RunIntro(plate);
    plate.SetCommitted(0);
    tutorial.freezesEnergyPoints = 1;
    plate.SetPoints(6000, 0, 1);
    EXPECT_EQ(6000, plate.targetPoints);
    EXPECT_EQ(0, plate.targetStocks);
    tutorial.freezesEnergyPoints = 0;
    tutorial.freezesPlayerOnePlate = 1;
    plate.Update();
    EXPECT_EQ(0, plate.countedPoints);
    tutorial.freezesPlayerOnePlate = 0;
    tutorial.simpleEnergyPlate = 1;
    plate.SetPoints(9000, 0, 1);
    EXPECT_EQ(9000, plate.bankedPoints);
    EXPECT_EQ(0, plate.targetStocks);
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
