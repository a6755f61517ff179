#include "game/spine/event/EventBattleMain.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSceneTestSupport.h"
#include "game/battle/BattleLoadTask.h"
#include "game/battle/BattleSession.h"
#include "game/data/GameDataManager.h"
#include "game/resource/ControllerVibration.h"
#include "game/spine/event/BattleScreen.h"
#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::RecordingListener;
using Vantor::Velk::BattleContext;
using Vantor::Velk::TestSupport::CountingBattleScene;

// The game's side of a battle: begins and ends the holder and answers the frame's step count.
class BattleMainFakeSession : public Vantor::Velk::BattleSession {
public:
    BattleMainFakeSession() { BattleSession::SetInstance(this); }
    ~BattleMainFakeSession() override { BattleSession::SetInstance(nullptr); }
    void BeginBattle() override {
        ++begun;
        battle = std::make_unique<BattleContext>();
        battle->manager->Begin();
    }
    void EndBattle() override {
        ++ended;
        battle.reset();
    }
    BattleContext* GetBattle() override { return battle.get(); }
    int32_t GetStepCount() const override { return stepCount; }
    int32_t GetSelectedBattleValue() const override { return 0; }
    void SetBattleCamera(int32_t, Vantor::Camera*) override {}
    bool IsTournamentBattle() const override { return false; }
    void SetClockEnabled(bool) override {}

    std::unique_ptr<BattleContext> battle;
    int32_t stepCount = 1;
    int begun = 0;
    int ended = 0;
};

// A network manager with a connection whose answers the test sets.
class FakeNetwork : public BattleNetworkLink {
public:
    FakeNetwork() { BattleNetworkLink::SetInstance(this); }
    ~FakeNetwork() override { BattleNetworkLink::SetInstance(nullptr); }
    bool HasConnection() override { return connection; }
    bool IsConnectionOffline() override { return offline; }
    bool HasConnectionFailed() override { return failed; }
    bool& StickyFailure() override { return sticky; }
    void SetConnectionEndCallback(EndCallback value) override { callback = std::move(value); }

    bool connection = true;
    bool offline = false;
    bool failed = false;
    bool sticky = false;
    EndCallback callback;
};

class EventBattleMainTest : public ::testing::Test {
protected:
    EventBattleMainTest()
        : event(BattleMainLinks{[this] { return paused; },
                                [this](bool on) { lockLog.push_back(on ? "lock" : "unlock"); }}) {
        event.AddListener(&parent);
    }

    // Enters the event and polls it until the battle runs.
    void EnterAndLoad() {
        event.Enter();
        for (int poll = 0; poll < 40 && event.IsReady() != 1; ++poll) {
        }
        ASSERT_EQ(event.IsReady(), 1);
        ASSERT_NE(session.battle, nullptr);
        // The battle's own first scene gives way to a scene that counts its updates.
        session.battle->manager->ReplaceScene(std::make_unique<CountingBattleScene>());
    }

    CountingBattleScene* TopScene() { return dynamic_cast<CountingBattleScene*>(session.battle->manager->GetTopScene()); }

    BattleMainFakeSession session;
    bool paused = false;
    std::vector<std::string> lockLog;
    RecordingListener parent;
    EventBattleMain event;
};

TEST_F(EventBattleMainTest, IsReadyDrivesTheLoadingUntilTheBattleRuns) {
    EXPECT_EQ(event.IsReady(), 0); // no task before Enter
    event.Enter();
    ASSERT_NE(event.GetBody().battleTask, nullptr);
    EXPECT_EQ(session.begun, 0); // created with loading not yet started
    EXPECT_EQ(event.IsReady(), 0);
    EXPECT_EQ(session.begun, 1);
    for (int poll = 0; poll < 17; ++poll) {
        EXPECT_EQ(event.IsReady(), 0); // the (empty) teams, one unit slot per poll
    }
    EXPECT_EQ(event.IsReady(), 1);
    ASSERT_NE(session.battle->manager->GetTopScene(), nullptr);
    EXPECT_EQ(session.battle->manager->GetTopScene()->GetName(), "BattleSceneEnemyAppear");
    EXPECT_EQ(event.IsReady(), 1);
    EXPECT_EQ(session.begun, 1);
}

TEST_F(EventBattleMainTest, ExtraFixedStepsRunUnderTheInputLock) {
    EnterAndLoad();
    struct Case {
        int32_t stepCount;
        bool paused;
        int64_t steps;
        int64_t sceneUpdates;
        int64_t lateUpdates;
        std::vector<std::string> locks;
    };
    // Each battle step updates the running scene once; the event's call after the step is its late
    // update (skipped while the event is paused).
    const Case cases[] = {
        {1, false, 1, 1, 1, {}},
        {3, false, 3, 3, 3, {"lock", "unlock", "lock", "unlock"}},
        {2, true, 2, 2, 0, {"lock", "unlock"}},
    };
    for (const Case& test : cases) {
        session.stepCount = test.stepCount;
        paused = test.paused;
        lockLog.clear();
        const int64_t stepsBefore = session.battle->manager->GetStepCount();
        const int64_t updatesBefore = TopScene()->GetUpdateCount();
        const int64_t lateBefore = TopScene()->GetLateUpdateCount();
        const int64_t presentationBefore = Vantor::Velk::GetBattlePresentationFrames();
        event.Update();
        EXPECT_EQ(session.battle->manager->GetStepCount() - stepsBefore, test.steps) << test.stepCount;
        EXPECT_EQ(TopScene()->GetUpdateCount() - updatesBefore, test.sceneUpdates) << test.stepCount;
        EXPECT_EQ(TopScene()->GetLateUpdateCount() - lateBefore, test.lateUpdates) << test.stepCount;
        EXPECT_EQ(Vantor::Velk::GetBattlePresentationFrames() - presentationBefore, 1) << test.stepCount;
        EXPECT_EQ(lockLog, test.locks) << test.stepCount;
    }
    EXPECT_TRUE(parent.codes.empty());
}

TEST_F(EventBattleMainTest, TheResultIsBroadcastOnceAndDoneLeavingAfter100Updates) {
    // A retire after the battle was already over still leaves with code 3.
    const uint32_t overThenRetired = Vantor::Velk::kBattleFlagOver | Vantor::Velk::kBattleFlagRetired;
    for (const auto& [flags, code] : {std::pair{uint32_t{Vantor::Velk::kBattleFlagOver}, 1},
                                      std::pair{uint32_t{Vantor::Velk::kBattleFlagRetired}, 3},
                                      std::pair{overThenRetired, 3}}) {
        parent.codes.clear();
        EnterAndLoad();
        event.Update();
        EXPECT_TRUE(parent.codes.empty());
        session.battle->flags |= flags;
        event.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{code}));
        // The flags stay set; nothing more until the count has run down: the 100th update from the
        // report (the report's own frame counted) says "done leaving".
        for (int frame = 2; frame < 100; ++frame) {
            event.Update();
        }
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{code}));
        event.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{code, 4}));
        for (int frame = 0; frame < 5; ++frame) {
            event.Update();
        }
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{code, 4}));
        event.Terminate();
        EXPECT_EQ(event.GetBody().battleTask, nullptr);
    }
    EXPECT_EQ(session.ended, 3); // Terminate ends each battle through its task
}

TEST_F(EventBattleMainTest, EnterResetsACountdownLeftByAnEarlierBattle) {
    EnterAndLoad();
    session.battle->SetFlag(Vantor::Velk::kBattleFlagOver);
    event.Update();
    EXPECT_EQ(event.GetBody().leaveCountdown, 99.0f);
    event.Terminate(); // terminated before the count ran down
    parent.codes.clear();
    EnterAndLoad();
    EXPECT_EQ(event.GetBody().leaveCountdown, 0.0f);
    event.Update();
    EXPECT_TRUE(parent.codes.empty()); // no stale "done leaving"
    session.battle->SetFlag(Vantor::Velk::kBattleFlagOver);
    event.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1})); // the new battle reports its own result
}

TEST_F(EventBattleMainTest, NetworkEndSendsTheGameOnWithoutTheWait) {
    FakeNetwork network;
    struct Case {
        bool offline;
        bool failed;
        int32_t result;
    };
    for (const Case& test : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 2}}) {
        network.offline = test.offline;
        network.failed = test.failed;
        network.sticky = false;
        parent.codes.clear();
        EnterAndLoad();
        ASSERT_TRUE(static_cast<bool>(network.callback)); // installed on Enter
        network.callback(0);
        EXPECT_EQ(event.GetBody().networkEnded, 1);
        EXPECT_TRUE(parent.codes.empty()); // handled by the next Update
        event.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{test.result, 4})) << test.offline << test.failed;
        EXPECT_FALSE(static_cast<bool>(network.callback)); // removed
        EXPECT_EQ(event.GetBody().networkEnded, 0);
        event.Terminate();
    }
}

TEST_F(EventBattleMainTest, NetworkEndIsIgnoredOnceTheResultIsReported) {
    FakeNetwork network;
    EnterAndLoad();
    session.battle->SetFlag(Vantor::Velk::kBattleFlagOver);
    event.Update();
    ASSERT_EQ(parent.codes, (std::vector<int32_t>{1}));
    event.OnNetworkEnd(0);
    event.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1})); // no second request, no early "done leaving"
    for (int frame = 0; frame < 99; ++frame) {
        event.Update();
    }
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1, 4}));
}

TEST_F(EventBattleMainTest, NetworkEndDropsEveryPendingVibration) {
    FakeNetwork network;
    Velk::VibrationManager vibration(nullptr);
    vibration.SetLevel(2); // the options screen's test request has no id
    vibration.Start(0.5f, 1.0f);
    vibration.Keep(77, 0.3f);
    ASSERT_EQ(vibration.Requests().size(), 3u);
    ASSERT_EQ(vibration.Requests().front().id, 0);
    EnterAndLoad();
    event.OnNetworkEnd(0);
    EXPECT_TRUE(vibration.Requests().empty());
    event.Terminate();
}

TEST_F(EventBattleMainTest, TerminateClearsTheNetworkCallback) {
    FakeNetwork network;
    EnterAndLoad();
    EXPECT_TRUE(static_cast<bool>(network.callback));
    event.Terminate();
    EXPECT_FALSE(static_cast<bool>(network.callback));
    EXPECT_EQ(event.IsReady(), 0);
}

TEST_F(EventBattleMainTest, OnlineTeamBattleListensToTheTeamBattleSystem) {
    FakeNetwork network;
    Vantor::Velk::GameDataManager gameData;
    gameData.SetPlayMode(4);
    gameData.SetSubMode(3);
    Vantor::Velk::TeamBattleSystem& teamBattle = Vantor::Velk::TeamBattleSystem::GetInstance();
    EnterAndLoad();
    EXPECT_TRUE(teamBattle.HasEndCallback());
    EXPECT_FALSE(static_cast<bool>(network.callback));
    teamBattle.NotifyEnd();
    event.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1, 4}));
    EXPECT_FALSE(teamBattle.HasEndCallback()); // removed by the handling
    event.Terminate();
    EnterAndLoad();
    EXPECT_TRUE(teamBattle.HasEndCallback());
    event.Terminate(); // no callback bound to a terminated event stays installed
    EXPECT_FALSE(teamBattle.HasEndCallback());
}

TEST(EventBattleMainLifetimeTest, DestructorDeletesATaskThatWasNeverTerminated) {
    BattleMainFakeSession session;
    {
        EventBattleMain event;
        event.Enter();
        event.IsReady();
        event.IsReady();
        ASSERT_NE(session.battle, nullptr);
    }
    EXPECT_EQ(session.ended, 1);
    EXPECT_EQ(session.battle, nullptr);
}

} // namespace
} // namespace Vantor::System::Event
