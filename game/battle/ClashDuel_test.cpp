#include "game/battle/ClashDuel.h"

#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/ClashLevelPacket.h"
#include "game/battle/ClashManager.h"
#include "game/battle/ClashRunner.h"
#include "game/battle/ClashState.h"
#include "game/battle/ClashStopPacket.h"
#include "game/battle/PeerPairTestSupport.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

// The clash button as the gauges read it: pressed in the frames the test says.
class ClashButton : public GameInput::TriggerSource {
public:
    ClashButton() { GameInput::SetTriggerSource(this); }
    ~ClashButton() override { GameInput::SetTriggerSource(nullptr); }
    bool IsKeyDown(uint64_t) const override { return false; }
    bool IsKeyTriggered(uint64_t id) const override { return pressed && (id & GameInput::kDecide) != 0; }
    bool IsKeyReleased(uint64_t) const override { return false; }
    bool IsPadDown(uint64_t) const override { return false; }
    bool IsPadTriggered(uint64_t) const override { return false; }
    bool IsPadReleased(uint64_t) const override { return false; }
    bool pressed = false;
};

// A battle with its context (no teams) and a fresh clash record.
class ClashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Network::NetworkManager::SetInstance(nullptr);
        ClashState::GetInstance().Clear();
        session.BeginBattle();
    }
    void TearDown() override {
        ClashManager::GetInstance().DeletePrompt();
        ClashState::GetInstance().Clear();
        session.EndBattle();
    }
    // A seed whose first draw gives the remainder mod n.
    static uint32_t SeedFor(uint32_t n, uint32_t remainder) {
        for (uint32_t seed = 1;; ++seed) {
            if (RandomGenerator::Step(seed) % n == remainder) {
                return seed;
            }
        }
    }

    TestSupport::SimpleBattleSession session;
    ClashButton button;
    ClashDuel duel;
};

TEST_F(ClashTest, TheGaugeSwingsInATriangleWave) {
    ClashGauge& gauge = duel.gauges[0];
    gauge.Start(0);
    ASSERT_EQ(0, gauge.level);
    std::vector<float> values(61, -1.0f);
    for (int32_t frame = 1; frame <= 60; ++frame) {
        gauge.Step();
        values[static_cast<size_t>(frame)] = gauge.value;
    }
    EXPECT_FLOAT_EQ(100.0f, values[30]);
    EXPECT_FLOAT_EQ(50.0f, values[45]);
    EXPECT_FLOAT_EQ(0.0f, values[60]);
    EXPECT_EQ(8, ClashGauge::Period(5));
    EXPECT_EQ(30, ClashGauge::Period(-2));
}

TEST_F(ClashTest, PressesTakeTheDelayedValueWithAFloor) {
    struct Case {
        const char* name;
        int32_t delay;
        int32_t pressFrame; // the frame whose value the press sees as current
        float expected;     // before the assist (level 5: up to 11 more)
    };
    // Level 0: the value of frame f is f x 100 / 30.
    const Case cases[] = {
        {"current frame", 4, 9, 30.0f},
        {"two frames back", 2, 9, 70.0f / 3.0f},
        {"three frames back", 3, 9, 20.0f},
        {"one frame back", 1, 9, 80.0f / 3.0f},
    };
    for (const Case& c : cases) {
        ClashDuel local;
        session.inputDelay = c.delay;
        session.battle->random.SetSeed(7);
        ClashGauge& gauge = local.gauges[0];
        gauge.Start(0);
        for (int32_t frame = 0; frame < c.pressFrame; ++frame) {
            gauge.Step();
        }
        button.pressed = true;
        gauge.Step();
        button.pressed = false;
        ASSERT_FALSE(gauge.IsRunning()) << c.name;
        EXPECT_GE(gauge.stopValue, c.expected - 0.001f) << c.name;
        EXPECT_LE(gauge.stopValue, c.expected + 3.0f) << c.name; // the assist adds r mod 3
    }
    // A press at 0.05 or less stops at 0.2 (plus the assist).
    ClashDuel low;
    session.inputDelay = 4;
    low.gauges[0].Start(0);
    low.gauges[0].value = 0.05f;
    button.pressed = true;
    low.gauges[0].Step();
    button.pressed = false;
    EXPECT_GE(low.gauges[0].stopValue, 0.2f);
    EXPECT_LT(low.gauges[0].stopValue, 3.2f);
}

TEST_F(ClashTest, NoPressStopsAtOneTenthAfterFrame181WithoutMiracle) {
    ClashState::GetInstance().missStreak[0] = 9; // chance 90
    ClashGauge& gauge = duel.gauges[0];
    gauge.Start(0);
    EXPECT_EQ(90, gauge.miracleChance);
    int32_t steps = 0;
    while (gauge.IsRunning() && steps < 400) {
        gauge.Step();
        ++steps;
    }
    EXPECT_EQ(183, steps); // the check sees frame 182
    EXPECT_FLOAT_EQ(0.1f, gauge.stopValue);
    EXPECT_EQ(0, gauge.miracle);
    EXPECT_FALSE(gauge.IsRealStop());
    EXPECT_EQ(-1, gauge.miracleDraw);
    // Without a peer the stop counts as acknowledged on the second step after it.
    EXPECT_EQ(0, gauge.Step());
    EXPECT_EQ(1, gauge.stopOut.sent);
    EXPECT_EQ(1, gauge.Step());
}

TEST_F(ClashTest, TheComputerPlansItsStopFrameFromTheSwing) {
    Menu::TutorialPhaseBattleBase tutorial;
    tutorial.phaseRunning = true;
    tutorial.clashLessonTarget = 70.0f;
    ClashState::GetInstance().baseLevel[1] = 3;
    session.battle->random.SetSeed(SeedFor(8, 3));
    duel.kind = 2; // the boss clash keeps the base levels
    ClashGauge& gauge = duel.gauges[1];
    gauge.mode = ClashGauge::kComputer;
    gauge.Start(0);
    EXPECT_EQ(3, gauge.level);
    EXPECT_FLOAT_EQ(70.0f, gauge.cpuTarget);
    EXPECT_FLOAT_EQ(51.0f, gauge.cpuStopFrame);
    EXPECT_EQ(0, gauge.miracleChance); // a computer gauge without a peer
    int32_t steps = 0;
    while (gauge.Step() == 0 && steps < 100) {
        ++steps;
    }
    EXPECT_EQ(51, steps);
    EXPECT_FLOAT_EQ(70.0f, gauge.stopValue);
}

// Sets both stops; miracle flags as given.
void SetStops(ClashDuel& duel, float a, int32_t miracleA, float b, int32_t miracleB) {
    duel.gauges[0].stopValue = a;
    duel.gauges[0].miracle = miracleA;
    duel.gauges[1].stopValue = b;
    duel.gauges[1].miracle = miracleB;
}

TEST_F(ClashTest, TheDecision) {
    ClashState& state = ClashState::GetInstance();
    // A miracle at 40 beats 99.
    SetStops(duel, 40.0f, 1, 99.0f, 0);
    EXPECT_EQ(1, duel.Decide());
    EXPECT_EQ(1, duel.result);
    // Three lost real stops raise player 1's miracle chance by 30.
    for (int32_t loss = 0; loss < 3; ++loss) {
        SetStops(duel, 50.0f, 0, 80.0f, 0);
        EXPECT_EQ(1, duel.Decide());
        EXPECT_EQ(2, duel.result);
    }
    EXPECT_EQ(3, state.missStreak[0]);
    duel.gauges[0].mode = ClashGauge::kLocal;
    EXPECT_EQ(30, duel.gauges[0].GetMiracleChance());
    state.missStreak[0] = 12;
    EXPECT_EQ(90, duel.gauges[0].GetMiracleChance());
    // An unreal stop that loses keeps the streak.
    state.missStreak[0] = 3;
    SetStops(duel, 0.1f, 0, 80.0f, 0);
    duel.Decide();
    EXPECT_EQ(3, state.missStreak[0]);
    // 100 against 100 without balls: two draws restart, the third goes to the attacking side.
    for (int32_t attacks : {1, 0}) {
        state.side0Attacks = attacks;
        duel.drawCount = 0;
        for (int32_t draw = 0; draw < 2; ++draw) {
            SetStops(duel, 100.0f, 0, 100.0f, 0);
            EXPECT_EQ(0, duel.Decide());
            EXPECT_EQ(ClashDuel::kDrawResult, duel.result);
        }
        SetStops(duel, 100.0f, 0, 100.0f, 0);
        EXPECT_EQ(1, duel.Decide());
        EXPECT_EQ(attacks != 0 ? 1 : 2, duel.result);
        EXPECT_EQ(3, duel.drawCount);
    }
}

TEST_F(ClashTest, StatisticsGoToPlayerOnesLevel) {
    BattleRateBlock& rates = *session.battle->rateBlock;
    duel.gauges[0].level = 2;
    SetStops(duel, 100.0f, 0, 10.0f, 0);
    duel.RecordStats();
    SetStops(duel, 63.7f, 0, 10.0f, 0);
    duel.RecordStats();
    SetStops(duel, 20.0f, 1, 10.0f, 0); // a miracle counts 100
    duel.RecordStats();
    EXPECT_EQ(3, rates.first[2]);
    EXPECT_EQ(1, rates.second[2]);
    EXPECT_EQ(63, rates.third[2]);
}

// Runs the prompt's clash until the winner is written or the frame budget is spent.
int32_t RunClash(ClashPrompt& prompt, int32_t budget, const std::function<void(int32_t)>& perFrame = nullptr) {
    int32_t frames = 0;
    while (ClashState::GetInstance().winner == 0 && frames < budget) {
        if (perFrame) {
            perFrame(frames);
        }
        prompt.GetRunner()->Step();
        ++frames;
    }
    return frames;
}

TEST_F(ClashTest, TheRunnerPlaysAClashToItsWinner) {
    ClashPrompt* prompt = ClashManager::GetInstance().CreatePrompt();
    ClashState::GetInstance().side0Attacks = 1;
    prompt->Reset(0, 0);
    EXPECT_EQ(ClashGauge::kComputer, prompt->GetDuel()->gauges[1].mode);
    std::vector<int32_t> digits;
    const int32_t frames = RunClash(*prompt, 2000, [&](int32_t) {
        const ClashGauge& local = prompt->GetDuel()->gauges[0];
        if (prompt->GetRunner()->step == ClashRunner::kRun && local.IsRunning()) {
            const int32_t f = static_cast<int32_t>(local.frames);
            if (f == 1 || f == 61 || f == 121 || f == 181) {
                digits.push_back(prompt->GetDuel()->countdownDigit);
            }
        }
    });
    ASSERT_LT(frames, 2000);
    // The player never pressed: the computer's stop (65 or more) wins.
    EXPECT_EQ(2, ClashState::GetInstance().winner);
    EXPECT_EQ(3, ClashManager::GetInstance().GetOutcome());
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0}), digits);
    EXPECT_EQ(ClashRunner::kFinish, prompt->GetRunner()->step);
}

TEST_F(ClashTest, ADrawRestartsWithHigherLevelsOnceTheAnnouncerRests) {
    ClashPrompt* prompt = ClashManager::GetInstance().CreatePrompt();
    ClashState::GetInstance().side0Attacks = 1;
    prompt->Reset(0, 0);
    ClashDuel& clash = *prompt->GetDuel();
    ClashRunner& runner = *prompt->GetRunner();
    // Both sides stop at 100: the player presses at the top, the computer is told 100.
    Menu::TutorialPhaseBattleBase tutorial;
    tutorial.phaseRunning = true;
    tutorial.clashLessonTarget = 100.0f;
    std::vector<int32_t> drawFrames;
    std::vector<int32_t> levels;
    RunClash(*prompt, 3000, [&](int32_t) {
        ClashGauge& local = clash.gauges[0];
        if (runner.step == ClashRunner::kRun && local.IsRunning() && local.value >= 100.0f) {
            button.pressed = true;
        } else {
            button.pressed = false;
        }
        if (runner.step == ClashRunner::kDraw && runner.frame == 0) {
            drawFrames.push_back(clash.drawCount);
        }
        if (runner.step == ClashRunner::kReady && runner.frame == 0) {
            levels.push_back(local.level);
        }
    });
    EXPECT_EQ((std::vector<int32_t>{1, 2}), drawFrames);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), levels);
    EXPECT_EQ(1, ClashState::GetInstance().winner); // the third draw goes to the attacker
    EXPECT_EQ(1, ClashState::GetInstance().perfect[0]);
}

TEST_F(ClashTest, APeerClashWaitsForTheLevelAndDecidesTheSameOnBothSides) {
    TestSupport::PeerPair pair;
    // Each program's packets carry its own user id: each duel is made while its manager is current.
    std::unique_ptr<ClashDuel> owned[2];
    for (int32_t side = 0; side < 2; ++side) {
        pair.Use(side);
        owned[side] = std::make_unique<ClashDuel>();
    }
    ClashDuel* duels[2] = {owned[0].get(), owned[1].get()};
    ClashRunner runners[2] = {ClashRunner(duels[0]), ClashRunner(duels[1])};
    const float pressAt[2] = {40.0f, 80.0f};
    for (int32_t side = 0; side < 2; ++side) {
        pair.Use(side);
        duels[side]->ResetSides();
        EXPECT_EQ(ClashGauge::kRemote, duels[side]->gauges[1].mode);
        runners[side].Enter(ClashRunner::kSetup);
    }
    std::vector<int32_t> winners(2, 0);
    bool waited = false;
    for (int32_t frame = 0; frame < 1500 && (winners[0] == 0 || winners[1] == 0); ++frame) {
        for (int32_t side = 0; side < 2; ++side) {
            pair.Use(side);
            ClashState::GetInstance().Clear();
            ClashState::GetInstance().winner = winners[side];
            const ClashGauge& local = duels[side]->gauges[0];
            button.pressed = runners[side].step == ClashRunner::kRun && local.IsRunning() && local.value >= pressAt[side];
            if (winners[side] == 0) {
                runners[side].Step();
            }
            winners[side] = ClashState::GetInstance().winner;
            if (frame == 0 && side == 0) {
                // The peer's level has not arrived yet.
                runners[0].Step();
                waited = runners[0].step == ClashRunner::kReady;
            }
        }
        pair.Frame();
        pair.connections[0]->AcknowledgeAll();
        pair.connections[1]->AcknowledgeAll();
    }
    EXPECT_TRUE(waited);
    // Player 1 of the second program stopped higher: it wins there and loses here.
    EXPECT_EQ(2, winners[0]);
    EXPECT_EQ(1, winners[1]);
    EXPECT_FLOAT_EQ(duels[0]->gauges[1].stopValue, duels[1]->gauges[0].stopValue);
    EXPECT_FLOAT_EQ(duels[1]->gauges[1].stopValue, duels[0]->gauges[0].stopValue);
}

TEST_F(ClashTest, ABossClashSkipsTheActivationStep) {
    ClashPrompt* prompt = ClashManager::GetInstance().CreatePrompt();
    prompt->Reset(0, 0);
    prompt->GetDuel()->kind = 2;
    std::vector<int32_t> steps;
    RunClash(*prompt, 2000, [&](int32_t) { steps.push_back(prompt->GetRunner()->step); });
    EXPECT_EQ(steps.end(), std::find(steps.begin(), steps.end(), ClashRunner::kActivation));
    EXPECT_NE(steps.end(), std::find(steps.begin(), steps.end(), ClashRunner::kWinner));
    EXPECT_NE(0, ClashState::GetInstance().winner);
}

} // namespace
} // namespace Vantor::Velk
