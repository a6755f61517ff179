#include "game/battle/BattleLoadTask.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSceneTestSupport.h"
#include "game/battle/BattleSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records what the load task asks of the game.
class RecordingSession : public BattleSession {
public:
    RecordingSession() { BattleSession::SetInstance(this); }
    ~RecordingSession() override { BattleSession::SetInstance(nullptr); }

    void BeginBattle() override {
        calls.push_back("begin");
        battle = std::make_unique<BattleContext>();
        battle->manager->Begin();
    }
    void EndBattle() override {
        calls.push_back("end");
        battle.reset();
    }
    BattleContext* GetBattle() override { return battle.get(); }
    int32_t GetStepCount() const override { return 1; }
    int32_t GetSelectedBattleValue() const override { return 0; }
    void SetBattleCamera(int32_t, Vantor::Camera*) override {}
    bool IsTournamentBattle() const override { return false; }
    void SetClockEnabled(bool enabled) override { calls.push_back(enabled ? "clock on" : "clock off"); }

    std::unique_ptr<BattleContext> battle;
    std::vector<std::string> calls;
};

TEST(BattleLoadTaskTest, LoadingBeginsTheBattleThenStartsItsFirstScene) {
    RecordingSession session;
    std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetStage(), BattleLoadStage::Setup);
    EXPECT_TRUE(session.calls.empty()); // creation does not start loading
    task->StepBattle();                 // nothing runs before the battle
    EXPECT_EQ(task->StepLoading(), 0);
    EXPECT_EQ(session.calls, (std::vector<std::string>{"clock off", "begin"}));
    ASSERT_NE(session.battle, nullptr);
    EXPECT_EQ(session.battle->manager->GetSceneCount(), 0u);
    // Empty decks: one step per unit slot (nine of the player, eight of the opponent), then the rest.
    for (int32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(task->StepLoading(), 0);
        EXPECT_EQ(task->GetStage(), BattleLoadStage::LoadUnits);
    }
    EXPECT_EQ(task->StepLoading(), 0);
    EXPECT_EQ(task->GetStage(), BattleLoadStage::WaitResources);
    EXPECT_EQ(session.battle->manager->GetSceneCount(), 0u);
    EXPECT_EQ(task->StepLoading(), 1);
    EXPECT_EQ(session.battle->manager->GetSceneCount(), 1u);
    EXPECT_EQ(session.calls.back(), "clock on");
    EXPECT_EQ(task->StepLoading(), 1); // and on every later call
    EXPECT_EQ(session.battle->manager->GetSceneCount(), 1u);
    task->StepBattle();
    task->StepBattle();
    EXPECT_EQ(session.battle->manager->GetStepCount(), 2);
    task.reset();
    EXPECT_EQ(session.calls, (std::vector<std::string>{"clock off", "begin", "clock on", "end", "clock on"}));
    EXPECT_EQ(session.battle, nullptr);
}

TEST(BattleLoadTaskTest, WithoutASessionNothingLoads) {
    std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
    EXPECT_EQ(task->StepLoading(), 0);
    EXPECT_EQ(task->StepLoading(), 0);
    EXPECT_EQ(task->GetStage(), BattleLoadStage::Setup);
}

TEST(BattleLoadTaskTest, ATaskThatNeverBeganEndsNoBattle) {
    RecordingSession session;
    delete BattleLoadTask::Create();
    EXPECT_TRUE(session.calls.empty());
}

TEST(BattleCoreTest, SceneStackUpdatesOnlyTheTopScene) {
    BattleContext holder;
    holder.manager->Begin();
    auto first = std::make_unique<TestSupport::CountingBattleScene>();
    auto second = std::make_unique<TestSupport::CountingBattleScene>();
    TestSupport::CountingBattleScene* bottom = first.get();
    TestSupport::CountingBattleScene* top = second.get();
    holder.manager->UpdateTopScene(); // empty stack: nothing
    holder.manager->PushScene(std::move(first));
    holder.manager->PushScene(std::move(second));
    holder.manager->UpdateTopScene();
    EXPECT_EQ(top->GetLateUpdateCount(), 1);
    EXPECT_EQ(bottom->GetLateUpdateCount(), 0);
    holder.manager->Update();
    EXPECT_EQ(top->GetUpdateCount(), 1);
    EXPECT_EQ(bottom->GetUpdateCount(), 0);
    EXPECT_NE(holder.manager->GetTeam(0).get(), nullptr);
    EXPECT_EQ(holder.manager->GetTeam(2).get(), nullptr);
    EXPECT_EQ(holder.manager->GetTeam(0)->GetUnit(8), nullptr);
}

TEST(BattleCoreTest, TeamBattleEndCallbackMayClearItself) {
    TeamBattleSystem& system = TeamBattleSystem::GetInstance();
    int calls = 0;
    system.SetEndCallback([&](uint64_t value) {
        ++calls;
        EXPECT_EQ(value, 0u);
        system.SetEndCallback(nullptr);
    });
    system.NotifyEnd();
    system.NotifyEnd();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(system.HasEndCallback());
}

} // namespace
} // namespace Vantor::Velk
