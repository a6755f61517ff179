#include "game/battle/HpPlate.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleSheetTestSupport.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    plate.ApplyDamage(300, 0, 0);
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

TEST(HpPlateTest, CapsFromStatChannelTwoSurviveTheDamageReset) {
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
    plate.keepAliveRequest = 1;
    plate.ResetDamage();
    EXPECT_EQ(2000, plate.attackCap);
    EXPECT_EQ(1500, plate.roundCap);
    EXPECT_EQ(0, plate.armedAmount);
    EXPECT_EQ(0, plate.attackDamage);
    EXPECT_EQ(0, plate.keepAliveRequest);
    EXPECT_FLOAT_EQ(100.0f, plate.percentLimit);
}

// One row: a plate prepared by `setup`, then `act`; the hit points and the held-back excess after it.
struct DamageCase {
    const char* name;
    std::function<void(HpPlate&)> setup;
    std::function<void(HpPlate&)> act;
    int32_t hp;
    int32_t excess;
};

TEST(HpPlateTest, DamageArithmetic) {
    const auto arm = [](int32_t maxHp, int32_t hp, int32_t amount) {
        return [=](HpPlate& plate) {
            plate.SetHitPoints(maxHp, hp);
            plate.UpdateGauge(amount, 0);
        };
    };
    const auto fresh = [](int32_t hp) { return [=](HpPlate& plate) { plate.SetHitPoints(99999, hp); }; };
    const std::vector<DamageCase> cases = {
        {"first step of 30", arm(10000, 10000, 3000), [](HpPlate& p) { p.StepDamage(30); }, 9100, 0},
        {"second step of 30", arm(10000, 10000, 3000), [](HpPlate& p) { p.StepDamage(30), p.StepDamage(30); }, 8200, 0},
        {"last step of 40", arm(10000, 10000, 3000),
         [](HpPlate& p) { p.StepDamage(30), p.StepDamage(30), p.StepDamage(40); }, 7000, 0},
        {"past 100 nothing more", arm(10000, 10000, 3000),
         [](HpPlate& p) {
             p.StepDamage(30), p.StepDamage(30), p.StepDamage(40), p.StepDamage(10);
             p.FinishDamage(-1, 0);
         },
         7000, 0},
        {"60 after 80 applies 20", arm(10000, 10000, 1000), [](HpPlate& p) { p.StepDamage(80), p.StepDamage(60); }, 9000,
         0},
        {"reduction and extra", arm(10000, 10000, 1000),
         [](HpPlate& p) {
             p.armedExtra = 200;
             p.reductionPercent = 50.0f;
             p.StepDamage(50);
         },
         9650, 0},
        {"keep-alive leaves 1", arm(1000, 500, 4000),
         [](HpPlate& p) {
             p.keepAliveRequest = 1;
             p.StepDamage(100);
         },
         1, 0},
        {"capped 0 at hp 1 keeps 1 with keep-alive", fresh(1),
         [](HpPlate& p) {
             p.attackCap = 0;
             p.SubtractHp(100, 1);
         },
         1, 0},
        {"capped 0 at hp 1 kills without", fresh(1),
         [](HpPlate& p) {
             p.attackCap = 0;
             p.SubtractHp(100, 0);
         },
         0, 0},
        {"99990 + 50 subtracts 9", fresh(50000),
         [](HpPlate& p) {
             p.attackDamage = 99990;
             p.SubtractHp(50, 0);
         },
         49991, 0},
        {"round 3000 attack 2000 caps at 2000", fresh(50000),
         [](HpPlate& p) {
             p.roundCap = 3000;
             p.attackCap = 2000;
             p.SubtractHp(5000, 0);
         },
         48000, 0},
        {"round 1500 attack 2000 caps at 1500", fresh(50000),
         [](HpPlate& p) {
             p.roundCap = 1500;
             p.attackCap = 2000;
             p.SubtractHp(5000, 0);
         },
         48500, 0},
        {"past the cap gives back", fresh(50000),
         [](HpPlate& p) {
             p.attackCap = 1000;
             p.attackDamage = 1500;
             p.SubtractHp(10, 0);
         },
         50500, 0},
        {"split 2000 of 5000", fresh(50000),
         [](HpPlate& p) {
             p.splitCap = 2000;
             p.SubtractHp(5000, 0);
         },
         48000, 3000},
        {"no damage below 1", fresh(100), [](HpPlate& p) { p.SubtractHp(0, 0), p.SubtractHp(-5, 0); }, 100, 0},
        {"kind 0 keeps alive", fresh(100), [](HpPlate& p) { p.ApplyEffect(0, 500, 1); }, 1, 0},
        {"kind 1 kills", fresh(100), [](HpPlate& p) { p.ApplyEffect(1, 500, 1); }, 0, 0},
        {"kind 3 at hp 0 heals through AddHp", fresh(0),
         [](HpPlate& p) {
             p.healFactor = 0.5f;
             p.ApplyEffect(3, 300, 0);
         },
         300, 0},
        {"scaled heal at hp 0 adds nothing", fresh(0), [](HpPlate& p) { p.AddScaledHp(300, 0); }, 0, 0},
        {"healFactor 0.5 of 3500", fresh(1000),
         [](HpPlate& p) {
             p.healFactor = 0.5f;
             p.AddScaledHp(3500, 0);
         },
         2750, 0},
        {"kind 6 is unscaled", fresh(1000),
         [](HpPlate& p) {
             p.healFactor = 0.5f;
             p.ApplyEffect(6, 3500, 0);
         },
         4500, 0},
        {"heals stop at the maximum", arm(1000, 900, 1), [](HpPlate& p) { p.AddScaledHp(3500, 1); }, 1000, 0},
        {"kind 4 lowers hp to a smaller maximum", arm(1000, 900, 1), [](HpPlate& p) { p.ApplyEffect(4, -300, 0); }, 700,
         0},
    };
    for (const DamageCase& row : cases) {
        HpPlate plate;
        row.setup(plate);
        row.act(plate);
        EXPECT_EQ(row.hp, plate.hp) << row.name;
        EXPECT_EQ(row.excess, plate.excess) << row.name;
    }
}

TEST(HpPlateTest, DamageTotalsAndTheArmedState) {
    HpPlate plate;
    plate.SetHitPoints(10000, 10000);
    plate.UpdateGauge(3000, 0);
    plate.StepDamage(80.0f);
    plate.StepDamage(60.0f);
    EXPECT_FLOAT_EQ(100.0f, plate.appliedPercent);
    EXPECT_EQ(3000, plate.attackDamage);
    EXPECT_EQ(3000, plate.roundDamage);
    EXPECT_EQ(3000, plate.battleDamage);
    EXPECT_EQ(30, plate.shakeLeft);

    // An amount of 0 or less arms nothing and leaves everything as it was.
    plate.reductionPercent = 10.0f;
    plate.UpdateGauge(0, 50);
    EXPECT_EQ(3000, plate.armedAmount);
    EXPECT_FLOAT_EQ(10.0f, plate.reductionPercent);
    EXPECT_FLOAT_EQ(100.0f, plate.appliedPercent);

    // The limit holds the steps; FinishDamage with skipRest drops the rest.
    plate.ResetDamage();
    plate.UpdateGauge(1000, 0);
    plate.percentLimit = 20.0f;
    plate.keepAliveRequest = 1;
    plate.StepDamage(50.0f);
    EXPECT_EQ(6800, plate.hp);
    plate.FinishDamage(-1, 1);
    EXPECT_EQ(6800, plate.hp);
    EXPECT_EQ(0, plate.keepAliveRequest);
    plate.FinishDamage(-1, 0);
    EXPECT_EQ(6800, plate.hp);
}

TEST(HpPlateTest, TeamBattleHealsAndRaisesChangeNothing) {
    GameDataManager data;
    data.SetPlayMode(4);
    data.SetSubMode(3);
    HpPlate plate;
    plate.SetHitPoints(1000, 500);
    const int32_t resends = TeamBattleSystem::GetInstance().GetResendCount();
    plate.AddScaledHp(300, 0);
    plate.AddHp(300);
    plate.ApplyEffect(3, 300, 1);
    plate.ApplyEffect(4, 300, 1);
    EXPECT_EQ(500, plate.hp);
    EXPECT_EQ(1000, plate.maxHp);
    EXPECT_EQ(0, plate.flashLeft);
    EXPECT_EQ(resends + 2, TeamBattleSystem::GetInstance().GetResendCount()); // heal and maximum reports
    const int32_t reports = TeamBattleSystem::GetInstance().GetDamageReportCount();
    plate.UpdateGauge(200, 0);
    plate.keepAliveRequest = 1;
    plate.FinishDamage(-1, 0);
    EXPECT_EQ(300, plate.hp);
    EXPECT_EQ(reports + 1, TeamBattleSystem::GetInstance().GetDamageReportCount());
    EXPECT_EQ((std::array<int32_t, 2>{200, 1}), TeamBattleSystem::GetInstance().GetLastDamageReport());
}

// The plate on a battle sheet whose file 4 holds both sides' small-layout scenes.
class HpPlateSheetTest : public TestSupport::BattleSheetTest {
protected:
    void SetUp() override {
        TestSupport::BattleSheetTest::SetUp();
        std::vector<std::string> small;
        for (const char* side : {"1P", "2P"}) {
            const std::string prefix = side;
            small.push_back(prefix + "_Hp_Plt");
            for (const char* part : {"_HP_PLT_DANGER", "_HP_GAG_GREEN", "_HP_GAG_RED", "_HP_FIGURE_01", "_HP_FIGURE_10",
                                     "_HP_FIGURE_100", "_HP_FIGURE_1000", "_HP_FIGURE_10000"}) {
                small.push_back(prefix + part);
            }
        }
        std::vector<std::string> flashes;
        for (int32_t scene = 0; scene < 14; ++scene) {
            flashes.push_back("Flash" + std::to_string(scene));
        }
        StartBattleSheet(56, {{HpPlate::kSmallLayoutFile, small}, {HpPlate::kFlashLayoutFile, flashes}});
    }

    static float Frame(LayoutAnimHandle handle) {
        const LayoutAnim* record = LayoutAnim::FromHandle(handle);
        return record != nullptr ? record->frame : -1.0f;
    }

    static float Pattern(LayoutAnimHandle handle) {
        const LayoutAnim* record = LayoutAnim::FromHandle(handle);
        return record != nullptr ? record->patternFrame : -2.0f;
    }
};

TEST_F(HpPlateSheetTest, SetupBuildsTheSidesSceneRunFromItsName) {
    HpPlate plate(1);
    plate.SetHitPoints(8000, 4321);
    plate.Setup();
    EXPECT_NE(0u, plate.flags & HpPlate::kShown);
    EXPECT_EQ(5, plate.GetDigitCount());
    for (int32_t slot = 0; slot < 9; ++slot) {
        const LayoutAnim* record = LayoutAnim::FromHandle(plate.GetAnim(slot));
        ASSERT_NE(nullptr, record) << slot;
        EXPECT_EQ(9 + slot, record->sceneIndex) << slot;
    }
    EXPECT_EQ(12, LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kHealFlash))->sceneIndex);
    EXPECT_EQ(13, LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kDamageFlash))->sceneIndex);
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kRedGauge)));
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kDangerPlate)));
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kHealFlash)));
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}),
              (std::vector<float>{Pattern(plate.GetAnim(4)), Pattern(plate.GetAnim(5)), Pattern(plate.GetAnim(6)),
                                  Pattern(plate.GetAnim(7))}));
    EXPECT_TRUE(IsHidden(plate.GetAnim(8)));
    const LayoutAnim* green = LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kGreenGauge));
    EXPECT_FLOAT_EQ(4321.0f / 8000.0f * 100.0f, green->loopEnd);
    EXPECT_NE(0u, green->flags & LayoutAnimFlag::StopAtLoopEnd);
}

TEST_F(HpPlateSheetTest, FigureDigitsGaugeAndDangerPlate) {
    HpPlate plate(0);
    plate.SetHitPoints(200000, 200000);
    plate.Setup();
    plate.SetFigure(123456);
    const std::vector<float> digits = {Pattern(plate.GetAnim(4)), Pattern(plate.GetAnim(5)), Pattern(plate.GetAnim(6)),
                                       Pattern(plate.GetAnim(7)), Pattern(plate.GetAnim(8))};
    EXPECT_EQ((std::vector<float>{6, 5, 4, 3, 2}), digits); // five slots show 23456
    plate.SetFigure(0);
    EXPECT_EQ(0.0f, Pattern(plate.GetAnim(4)));
    EXPECT_FALSE(IsHidden(plate.GetAnim(4)));
    EXPECT_TRUE(IsHidden(plate.GetAnim(5)));

    plate.SetHitPoints(1000, 1000);
    plate.SetFigure(199); // 19.9 %
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kPlate)));
    const LayoutAnim* danger = LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kDangerPlate));
    EXPECT_FALSE(IsHidden(plate.GetAnim(HpPlate::kDangerPlate)));
    EXPECT_NE(0u, danger->flags & LayoutAnimFlag::Loop);
    EXPECT_EQ(60.0f, danger->loopEnd);
    EXPECT_FLOAT_EQ(19.9f, Frame(plate.GetAnim(HpPlate::kGreenGauge)));
    LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kDangerPlate))->frame = 33.0f;
    plate.SetFigure(150);
    EXPECT_EQ(0.0f, Frame(plate.GetAnim(HpPlate::kDangerPlate))); // restarted on every call below 20 %
    plate.SetFigure(200); // 20 %
    EXPECT_FALSE(IsHidden(plate.GetAnim(HpPlate::kPlate)));
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kDangerPlate)));

    // Without a maximum no gauge frame is written and the plates stay as they are.
    plate.SetFigure(100);
    plate.maxHp = 0;
    plate.SetFigure(500);
    EXPECT_FLOAT_EQ(10.0f, Frame(plate.GetAnim(HpPlate::kGreenGauge)));
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kPlate)));
    EXPECT_EQ(5.0f, Pattern(plate.GetAnim(HpPlate::kFirstDigit + 2)));
}

TEST_F(HpPlateSheetTest, TheRedGaugeTrailsThenDrains) {
    HpPlate plate(0);
    plate.SetHitPoints(1000, 1000);
    plate.Setup();
    plate.UpdateGauge(500, 0);
    EXPECT_EQ(1, plate.trailShown);
    EXPECT_FALSE(IsHidden(plate.GetAnim(HpPlate::kRedGauge)));
    EXPECT_FLOAT_EQ(100.0f, Frame(plate.GetAnim(HpPlate::kRedGauge)));
    plate.StepDamage(100.0f);
    plate.FinishDamage(-1, 0);
    EXPECT_EQ(1, plate.drainState);
    for (int32_t frame = 0; frame < 30; ++frame) {
        plate.Update(); // the count reaches 500: the green gauge holds at 50
    }
    EXPECT_FLOAT_EQ(50.0f, Frame(plate.GetAnim(HpPlate::kGreenGauge)));
    EXPECT_EQ(0, plate.drainState); // the drain ran inside those frames
    EXPECT_EQ(0, plate.trailShown);
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kRedGauge)));

    // Frame by frame: the red gauge closes 0 %, 10 %, ... of the gap, then hides.
    HpPlate second(1);
    second.SetHitPoints(1000, 1000);
    second.Setup();
    second.UpdateGauge(500, 0);
    second.StepDamage(100.0f);
    second.countLeft = 0;
    second.SetFigure(500);
    second.FinishDamage(-1, 0);
    std::vector<float> red;
    for (int32_t frame = 0; frame < 10; ++frame) {
        second.Update();
        red.push_back(Frame(second.GetAnim(HpPlate::kRedGauge)));
    }
    EXPECT_FLOAT_EQ(100.0f, red[0]);
    EXPECT_FLOAT_EQ(95.0f, red[1]);
    EXPECT_EQ(3, second.drainState);
    EXPECT_GT(red[9], 50.0f);
    second.Update();
    EXPECT_EQ(0, second.drainState);
    EXPECT_TRUE(IsHidden(second.GetAnim(HpPlate::kRedGauge)));
}

TEST_F(HpPlateSheetTest, ShakeDrawsTwiceAFrameAndMovesThePlateOnly) {
    TestSupport::SimpleBattleSession session;
    session.BeginBattle();
    BattleContext& context = *session.GetBattle();
    context.random.SetSeed(1234);
    RandomGenerator mirror;
    mirror.SetSeed(1234);
    HpPlate plate(0);
    plate.SetHitPoints(1000, 1000);
    plate.Setup();
    plate.UpdateGauge(100, 0);
    plate.StepDamage(10.0f);
    plate.Update();
    const uint32_t r1 = mirror.NextUInt();
    const uint32_t r2 = mirror.NextUInt();
    EXPECT_FLOAT_EQ((static_cast<float>(static_cast<int32_t>(r1 % 200u) - 100) * 0.01f * 6.0f) - 3.0f, plate.GetShakeX());
    EXPECT_FLOAT_EQ((static_cast<float>(static_cast<int32_t>(r2 % 200u) - 100) * 0.01f * 6.0f) + 3.0f, plate.GetShakeY());
    EXPECT_EQ(mirror.NextUInt(), context.random.NextUInt()); // two draws, no more
    EXPECT_EQ(plate.GetShakeX(), LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kPlate))->offset[0]);
    EXPECT_EQ(0u, LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kHealFlash))->flags & LayoutAnimFlag::Offset);
}

TEST_F(HpPlateSheetTest, VisibilityAndFlashes) {
    HpPlate plate(0);
    plate.SetHitPoints(1000, 600);
    plate.Setup();
    plate.AddScaledHp(100, 0);
    EXPECT_FALSE(IsHidden(plate.GetAnim(HpPlate::kHealFlash)));
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kDamageFlash)));
    plate.ApplyDamage(50, 0, 1);
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kHealFlash)));
    EXPECT_FALSE(IsHidden(plate.GetAnim(HpPlate::kDamageFlash)));
    for (int32_t frame = 0; frame < 30; ++frame) {
        plate.Update();
    }
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kDamageFlash)));

    plate.SetVisible(0, 0);
    EXPECT_EQ(0u, plate.flags & HpPlate::kShown);
    EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kPlate)));
    plate.SetVisible(1, 0);
    EXPECT_FALSE(IsHidden(plate.GetAnim(HpPlate::kPlate)));
    {
        GameDataManager data;
        data.SetPlayMode(3); // story battles never hide without force
        plate.SetVisible(0, 0);
        EXPECT_NE(0u, plate.flags & HpPlate::kShown);
        EXPECT_EQ(HpPlate::kTeamBattleHiddenLayer, LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kPlate))->layer);
        plate.SetVisible(1, 0);
        EXPECT_EQ(HpPlate::kShownLayer, LayoutAnim::FromHandle(plate.GetAnim(HpPlate::kPlate))->layer);
        plate.SetVisible(0, 1);
        EXPECT_TRUE(IsHidden(plate.GetAnim(HpPlate::kPlate)));
    }
}

} // namespace
} // namespace Vantor::Velk
