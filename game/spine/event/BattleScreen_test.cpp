#include "game/spine/event/BattleScreen.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSession.h"
#include "game/spine/event/EventBattleMain.h"
#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::RecordingLeaf;
using Testing::RecordingRouter;

class RecordingSound : public BattleScreenSound {
public:
    void ReleaseMenuSprites() override { calls.push_back("release sprites"); }
    void ReleaseCueSheet(int32_t slot) override { calls.push_back("release " + std::to_string(slot)); }
    void LoadCueSheet(int32_t slot, const char* path) override {
        calls.push_back("load " + std::to_string(slot) + " " + path);
    }
    std::vector<std::string> calls;
};

class BattleScreenTest : public ::testing::Test {
protected:
    BattleScreenTest() : screen(&sound) {
        root.routable = {12, 18, 20};
        screen.AddListener(&root);
    }
    RecordingSound sound;
    RecordingRouter root;
    EventBattleScreen screen;
};

TEST_F(BattleScreenTest, ResultCodesBecomeRootRequests) {
    const std::pair<int32_t, int32_t> cases[] = {{1, 12}, {2, 18}, {3, 20}};
    for (const auto& [code, request] : cases) {
        EventBattleScreen fresh(&sound);
        RecordingRouter parent;
        parent.routable = {12, 18, 20};
        fresh.AddListener(&parent);
        fresh.OnNotify(code);
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{request})) << code;
        EXPECT_TRUE(fresh.IsSwitching()) << code;
        EXPECT_EQ(fresh.GetSwitchKind(), SwitchKind::Exit) << code;
    }
}

TEST_F(BattleScreenTest, DoneLeavingSetsLeaveDoneAndOtherCodesAreIgnored) {
    screen.OnNotify(4);
    EXPECT_TRUE(screen.IsLeaveDone());
    for (int32_t code : {5, 23, -1}) {
        screen.OnNotify(code);
    }
    EXPECT_TRUE(root.codes.empty());
    EXPECT_FALSE(screen.IsSwitching());
}

TEST_F(BattleScreenTest, ASecondResultDuringTheExitIsHeld) {
    screen.OnNotify(1);
    screen.OnNotify(2);
    EXPECT_EQ(root.codes, (std::vector<int32_t>{12}));
    EXPECT_EQ(screen.GetHeldRequests(), (std::deque<int32_t>{2}));
}

TEST_F(BattleScreenTest, ActivateWithoutAChildTouchesNothing) {
    screen.Activate();
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(BattleScreenTest, ActivateSwapsTheMenuSoundForTheBattleSound) {
    CallLog log;
    auto child = std::make_shared<RecordingLeaf>("EventBattleMain", &log);
    screen.AddChild(child);
    screen.Enter();
    screen.Activate();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"release sprites", "release 5", "release 0",
                                                     "load 0 resource/sound/CueSheet_BGM",
                                                     "load 4 resource/sound/menu/CueSheet_BBMENUSE"}));
    EXPECT_EQ(log, (CallLog{"EventBattleMain.Enter", "EventBattleMain.Activate"}));
    EXPECT_EQ(child->GetState(), EventState::Active);
}

// The battle screen with its real battle event: the screen polls the load task, the battle runs and its
// end reaches the root once, then "done leaving" 100 frames later.
class FakeSession : public Vantor::Velk::BattleSession {
public:
    FakeSession() { BattleSession::SetInstance(this); }
    ~FakeSession() override { BattleSession::SetInstance(nullptr); }
    void BeginBattle() override {
        battle = std::make_unique<Vantor::Velk::BattleContext>();
        battle->manager->Begin();
    }
    void EndBattle() override { battle.reset(); }
    Vantor::Velk::BattleContext* GetBattle() override { return battle.get(); }
    int32_t GetStepCount() const override { return 2; }
    int32_t GetSelectedBattleValue() const override { return 0; }
    void SetBattleCamera(int32_t, Vantor::Camera*) override {}
    bool IsTournamentBattle() const override { return false; }
    void SetClockEnabled(bool) override {}
    std::unique_ptr<Vantor::Velk::BattleContext> battle;
};

TEST_F(BattleScreenTest, BattleRunsAndItsEndReachesTheRootOnce) {
    FakeSession session;
    auto battleMain = std::make_shared<EventBattleMain>(BattleMainLinks{[] { return false; }, [](bool) {}});
    screen.AddChild(battleMain);
    screen.Enter();
    EXPECT_EQ(screen.IsReady(), 0); // battle begun
    // The (empty) teams are built one unit slot per poll: 17 polls, then the first scene starts.
    for (int poll = 0; poll < 17; ++poll) {
        EXPECT_EQ(screen.IsReady(), 0);
    }
    EXPECT_EQ(screen.IsReady(), 1); // first scene started
    screen.Activate();
    screen.Update();
    screen.Update();
    EXPECT_EQ(session.battle->manager->GetStepCount(), 4); // two fixed steps a frame
    EXPECT_TRUE(root.codes.empty());
    session.battle->SetFlag(Vantor::Velk::kBattleFlagOver);
    screen.Update();
    EXPECT_EQ(root.codes, (std::vector<int32_t>{12}));
    EXPECT_TRUE(screen.IsSwitching());
    for (int frame = 2; frame < 100; ++frame) {
        screen.Update(); // the current child keeps running during the exit switch
    }
    EXPECT_TRUE(screen.IsSwitching());
    screen.Update(); // "done leaving": the exit switch completes in this update
    EXPECT_FALSE(screen.IsSwitching());
    // One request, then the screen's own "left" report (23) to the root.
    EXPECT_EQ(root.codes, (std::vector<int32_t>{12, 23}));
    screen.Terminate();
    EXPECT_EQ(session.battle, nullptr); // the battle ended with its task
}

} // namespace
} // namespace Vantor::System::Event
