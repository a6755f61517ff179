#include "game/battle/PerfectRushController.h"

#include "game/battle/BattleSheetTestSupport.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

class RushButton : public GameInput::TriggerSource {
public:
    RushButton() { GameInput::SetTriggerSource(this); }
    ~RushButton() override { GameInput::SetTriggerSource(nullptr); }
    bool IsKeyDown(uint64_t) const override { return false; }
    bool IsKeyTriggered(uint64_t) const override { return pressed; }
    bool IsKeyReleased(uint64_t) const override { return false; }
    bool IsPadDown(uint64_t) const override { return false; }
    bool IsPadTriggered(uint64_t) const override { return false; }
    bool IsPadReleased(uint64_t) const override { return false; }
    bool pressed = false;
};

class PerfectRushTest : public TestSupport::BattleSheetTest {
protected:
    void SetUp() override {
        BattleSheetTest::SetUp();
        std::vector<std::string> scenes;
        for (int32_t scene = 0; scene < PerfectRushController::kAnimCount; ++scene) {
            scenes.push_back("Rush" + std::to_string(scene));
        }
        StartBattleSheet(32, {{PerfectRushController::kLayoutFile, scenes}});
        rush.Setup();
    }
    void TearDown() override {
        rush.ReleaseAnims();
        BattleSheetTest::TearDown();
    }

    // Starts a prompt and runs its intro: the next step is frame 0 of the timing phase.
    void StartPrompt(int32_t mode) {
        rush.mode = mode;
        rush.Start();
        for (int32_t frame = 0; frame < 10; ++frame) {
            rush.Step();
        }
        ASSERT_EQ(PerfectRushController::kPhaseTiming, rush.phase);
        ASSERT_EQ(0, rush.frames);
    }
    // Presses at frame `at` of the timing phase (-1 never); the result after the press or time-out.
    int32_t PressAt(int32_t at) {
        for (int32_t frame = 0; frame <= 80 && rush.phase == PerfectRushController::kPhaseTiming; ++frame) {
            button.pressed = frame == at;
            rush.Step();
        }
        button.pressed = false;
        return rush.result;
    }
    bool Shown(int32_t anim) const { return !IsHidden(rush.GetAnim(anim)); }

    RushButton button;
    PerfectRushController rush;
};

TEST_F(PerfectRushTest, ThePerfectWindowNarrowsWithTheHits) {
    struct Case {
        int32_t hits;
        int32_t first;
        int32_t last;
    };
    for (const Case& c : {Case{0, 54, 59}, Case{2, 36, 39}}) {
        for (int32_t at = c.first - 2; at <= c.last + 1; ++at) {
            rush.hits = c.hits;
            StartPrompt(PerfectRushController::kModePlayer);
            const bool perfect = at >= c.first && at <= c.last;
            EXPECT_EQ(perfect ? PerfectRushController::kPerfect : PerfectRushController::kEnded, PressAt(at))
                << c.hits << " hits, press at " << at;
            EXPECT_EQ(perfect ? c.hits + 1 : c.hits, rush.hits);
        }
    }
    // Five hits read past the table: the last width.
    EXPECT_EQ(4, PerfectRushController::WindowFrames(5));
}

TEST_F(PerfectRushTest, NoPressTimesOutAtFrameSixty) {
    StartPrompt(PerfectRushController::kModePlayer);
    EXPECT_FALSE(Shown(PerfectRushController::kCircle));
    rush.Step(); // frame 0 shows the circle
    EXPECT_TRUE(Shown(PerfectRushController::kCircle));
    int32_t frame = 1;
    while (rush.phase == PerfectRushController::kPhaseTiming && frame < 100) {
        rush.Step();
        ++frame;
    }
    EXPECT_EQ(61, frame); // frames 0 to 60
    EXPECT_EQ(PerfectRushController::kEnded, rush.result);
    EXPECT_TRUE(Shown(PerfectRushController::kEffectGood));
    EXPECT_FALSE(Shown(PerfectRushController::kEffectPerfect));
    EXPECT_FALSE(Shown(PerfectRushController::kCircle));
    for (int32_t hold = 0; hold < 31; ++hold) {
        rush.Step();
    }
    EXPECT_EQ(PerfectRushController::kEnded, rush.reported);
    EXPECT_FALSE(Shown(PerfectRushController::kBanner));
}

TEST_F(PerfectRushTest, AHitShowsTheComboOnThe31stFrameAfterThePress) {
    StartPrompt(PerfectRushController::kModePlayer);
    EXPECT_FALSE(Shown(PerfectRushController::kCombo)); // the first prompt's intro hides it
    ASSERT_EQ(PerfectRushController::kPerfect, PressAt(55));
    int32_t after = 0;
    while (rush.reported != PerfectRushController::kPerfect && after < 100) {
        EXPECT_FALSE(Shown(PerfectRushController::kCombo));
        rush.Step();
        ++after;
    }
    EXPECT_EQ(31, after);
    EXPECT_TRUE(Shown(PerfectRushController::kCombo));
    EXPECT_FLOAT_EQ(0.0f, LayoutAnim::FromHandle(rush.GetAnim(PerfectRushController::kCombo))->patternFrame);
    EXPECT_EQ(1, rush.comboShake); // the jitter runs
}

TEST_F(PerfectRushTest, TheComputerNeverShowsTheCircleOrTheTarget) {
    rush.mode = PerfectRushController::kModeComputer;
    rush.cpuPerfect = 0;
    rush.Start();
    bool seen = false;
    for (int32_t frame = 0; frame < 120; ++frame) {
        rush.Step();
        seen = seen || Shown(PerfectRushController::kCircle) || Shown(PerfectRushController::kTarget);
    }
    EXPECT_FALSE(seen);
    EXPECT_NE(PerfectRushController::kRunning, rush.result);
}

TEST_F(PerfectRushTest, TheComputersPerfectPlanAlwaysHits) {
    rush.mode = PerfectRushController::kModeComputer;
    rush.Start();
    rush.cpuPerfect = 1;
    rush.cpuEarly = 0;
    for (int32_t frame = 0; frame < 80 && rush.phase != PerfectRushController::kPhaseResult; ++frame) {
        rush.Step();
    }
    EXPECT_EQ(PerfectRushController::kPerfect, rush.result);
    rush.hits = 0;
    rush.Start();
    rush.cpuPerfect = 0;
    rush.cpuEarly = 1;
    for (int32_t frame = 0; frame < 80 && rush.phase != PerfectRushController::kPhaseResult; ++frame) {
        rush.Step();
    }
    EXPECT_EQ(PerfectRushController::kEnded, rush.result);
    EXPECT_EQ(0, rush.hits);
}

} // namespace
} // namespace Vantor::Velk
