#include "game/spine/event/AvatarEvents.h"

#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/spine/event/EventTestSupport.h"
#include "game/spine/event/GoodbyeLeafEvents.h"
#include "game/spine/event/MenuFlow.h"
#include "game/spine/event/PlayFlowMenuEvents.h"
#include "game/spine/event/SceneEvent.h"
#include "game/spine/event/SceneHoldingMenuEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::RecordingListener;

// A scene that records its calls.
class RecordingScene : public SceneBase {
public:
    explicit RecordingScene(CallLog* log) : log(log) {}
    ~RecordingScene() override { log->push_back("destroyed"); }
    void Initialize() override { log->push_back("Initialize"); }
    void Load() override { log->push_back("Load"); }
    bool IsFinished() override { return finished; }
    void Start() override { log->push_back("Start"); }
    void UpdateScene() override { log->push_back("UpdateScene"); }
    void OnLeave() override { log->push_back("OnLeave"); }
    void BeginDraw() override { log->push_back("BeginDraw"); }
    int32_t EndDraw() override {
        log->push_back("EndDraw");
        return 0;
    }
    bool finished = false;
    CallLog* log;
};

class RecordingSceneEvent : public SceneEvent {
public:
    explicit RecordingSceneEvent(CallLog* log) : SceneEvent("EventTestScene"), log(log) {}
    RecordingScene* Scene() const { return static_cast<RecordingScene*>(GetScene()); }
    int finishedCalls = 0;

protected:
    SceneBase* CreateScene() override { return new RecordingScene(log); }
    void OnSceneFinished() override {
        ++finishedCalls;
        Broadcast(9);
        Broadcast(81);
    }

private:
    CallLog* log;
};

TEST(SceneEventTest, RunsTheSceneLifeCycleAndReportsTheFinishOnce) {
    CallLog log;
    RecordingSceneEvent leaf(&log);
    RecordingListener parent;
    leaf.AddListener(&parent);

    leaf.Enter();
    EXPECT_EQ(log, (CallLog{"Initialize", "Load"}));
    EXPECT_EQ(leaf.IsReady(), 1); // no package registry: nothing is loading
    leaf.Activate();
    log.clear();

    leaf.Update();
    EXPECT_EQ(log, (CallLog{"UpdateScene", "BeginDraw", "EndDraw"}));
    EXPECT_TRUE(parent.codes.empty());

    leaf.Scene()->finished = true;
    leaf.Update();
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{9, 81}));
    EXPECT_EQ(leaf.finishedCalls, 1);

    log.clear();
    leaf.RequestLeave();
    leaf.Update(); // a leaving scene is neither updated nor drawn
    EXPECT_EQ(log, (CallLog{"OnLeave"}));
    leaf.Terminate();
    EXPECT_EQ(log, (CallLog{"OnLeave", "destroyed"}));
    EXPECT_EQ(leaf.GetScene(), nullptr);

    // A new visit reports again.
    leaf.Enter();
    leaf.Activate();
    leaf.Scene()->finished = true;
    leaf.Update();
    EXPECT_EQ(leaf.finishedCalls, 2);
}

TEST(SceneEventTest, FrameStepAdvancesTheFadeAndTheLayoutAnimations) {
    Vantor::Velk::LayoutAnimManager layouts;
    layouts.AttachPool(std::make_unique<Vantor::Velk::LayoutAnimPool>());
    Vantor::Velk::ScreenFade fade;
    Vantor::Velk::LayoutAnim* anim = layouts.GetPool()->CreateFromLayoutData(nullptr, nullptr, 0);
    ASSERT_NE(anim, nullptr);
    // No sprite sheet is loaded: the fade's animations have no scene and count as finished.
    fade.FadeIn(2, 50.0f, 2, 7);
    Vantor::Velk::LayoutAnim* fadeAnim = Vantor::Velk::LayoutAnim::FromHandle(fade.GetLayer().handles[0]);
    ASSERT_NE(fadeAnim, nullptr);
    EXPECT_EQ(fadeAnim->speed, 2.0f); // 100 frames over 50 updates
    EXPECT_EQ(fadeAnim->layer, 7);

    CallLog log;
    RecordingSceneEvent leaf(&log);
    leaf.Enter();
    leaf.Activate();
    leaf.Update();
    EXPECT_EQ(anim->frame, 1.0f);
    EXPECT_EQ(fade.GetLayer().handles[0], 0u); // released by the fade's update
    EXPECT_EQ(fade.GetLayer().handles[1], 0u);
    EXPECT_EQ(fade.GetLayer().states[0], 0);
    EXPECT_EQ(layouts.GetPool()->liveCount, 1); // purged by the pool's update
    leaf.Terminate();
}

TEST(SceneEventTest, EnteringAgainReplacesTheScene) {
    CallLog log;
    RecordingSceneEvent leaf(&log);
    leaf.Enter();
    leaf.Enter();
    EXPECT_EQ(log, (CallLog{"Initialize", "Load", "destroyed", "Initialize", "Load"}));
}

TEST(AvatarEventsTest, ReportTheFinishedSceneOncePerVisit) {
    struct Case {
        bool takeOver;
        int32_t result;
        int32_t next;
    };
    const Case cases[] = {{false, 1, 1}, {false, 0, 19}, {true, 1, 3}, {true, 2, 19}};
    for (const Case& c : cases) {
        EventAvatarCreateMain create;
        EventAvatarTakeOver takeOver;
        AvatarEventBase& leaf = c.takeOver ? static_cast<AvatarEventBase&>(takeOver) : create;
        RecordingListener parent;
        leaf.AddListener(&parent);
        EXPECT_EQ(leaf.IsReady(), c.takeOver ? 1 : 0); // the creation waits for its scene
        leaf.Enter();
        ASSERT_NE(leaf.GetScene(), nullptr);
        EXPECT_EQ(leaf.GetScene()->Mode(), c.takeOver ? 1 : 0);
        EXPECT_EQ(leaf.IsReady(), 1);
        leaf.Activate();
        leaf.Update();
        EXPECT_TRUE(parent.codes.empty());
        leaf.GetScene()->Finish(c.result);
        leaf.Update();
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.next, 81}));
        EXPECT_EQ(leaf.GetScene()->Frames(), 3u);

        leaf.Terminate();
        EXPECT_EQ(leaf.GetScene(), nullptr);
        leaf.Enter();
        leaf.GetScene()->Finish(c.result);
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.next, 81, c.next, 81}));
    }
}

} // namespace
} // namespace Vantor::System::Event

namespace Vantor::System::Event {
namespace {

namespace Flow = Vantor::Velk::MenuFlow;
using Vantor::Velk::Menu::MenuScene;

TEST(PlayFlowMenuEventsTest, CardRegistSendsTheIndexWhenTheResultIsReadyAndDoneLeavingWhenFinished) {
    EventMenuCardRegist leaf;
    RecordingListener parent;
    leaf.AddListener(&parent);
    leaf.Enter();
    EXPECT_EQ(leaf.GetScene(), nullptr); // made on Activate
    EXPECT_EQ(leaf.IsReady(), 1);
    leaf.Activate();
    ASSERT_NE(leaf.GetScene(), nullptr);

    leaf.GetScene()->result = 2;
    leaf.GetScene()->flags = MenuScene::kFlagBit3 | MenuScene::kFlagFinished; // both in one frame
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{18}));
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{18, 81}));
    leaf.Update();
    EXPECT_EQ(parent.codes.size(), 2u);
    EXPECT_EQ(leaf.GetProgress(), 2);
    leaf.Terminate();
    EXPECT_EQ(leaf.GetProgress(), 0);
    EXPECT_EQ(leaf.GetScene(), nullptr);
}

TEST(PlayFlowMenuEventsTest, CardRegistResultsLeadToTheirScreens) {
    struct Case {
        int32_t result;
        int32_t deckMode;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {0, 0, {4}},  {1, 0, {5}},   {2, 0, {18}},  {3, 0, {9}},   {4, 0, {3}},
        {5, 0, {26}}, {6, 0, {22}},  {7, 0, {29}},  {8, 0, {69}},  {9, 3, {67}},
        {9, 0, {68}}, {10, 0, {55}}, {11, 0, {41}}, {12, 0, {33}}, {13, 0, {}},
    };
    for (const Case& c : cases) {
        Flow::DeckMode = c.deckMode;
        Flow::ReturnAfterBattle = 55;
        EventMenuCardRegist leaf;
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Activate();
        leaf.GetScene()->result = c.result;
        leaf.GetScene()->flags = MenuScene::kFlagBit3;
        leaf.Update();
        EXPECT_EQ(parent.codes, c.codes) << "result " << c.result;
        EXPECT_EQ(leaf.GetProgress(), 1);
    }
    Flow::DeckMode = 0;
    Flow::ReturnAfterBattle = 8;
    Flow::CardRegistReturn = 0;
    Flow::DeckTopToCardRegist = 0;
    Flow::DeckEditReturn = 0;
}

TEST(PlayFlowMenuEventsTest, MissionSelectSendsDoneLeavingAfterItsCountdown) {
    struct Case {
        Vantor::Velk::Menu::MissionSelectResult result;
        int32_t index;
        int framesToDone;
    };
    using Result = Vantor::Velk::Menu::MissionSelectResult;
    for (const Case c :
         {Case{Result::CardRegistration, 2, 20}, Case{Result::Back, 73, 1}, Case{Result::DataScreens, 63, 1}}) {
        Flow::ReturnAfterBattle = 0;
        EventMenuMissionSelect leaf;
        RecordingListener parent;
        leaf.AddListener(&parent);
        EXPECT_EQ(leaf.IsReady(), 0);
        leaf.Enter();
        EXPECT_EQ(leaf.IsReady(), 1);
        leaf.Activate();
        EXPECT_EQ(Flow::DeckSlot, 1);
        leaf.GetScene()->SetResult(c.result);
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index}));
        for (int frame = 1; frame < c.framesToDone; ++frame) {
            leaf.Update();
        }
        EXPECT_EQ(parent.codes.size(), 1u);
        ASSERT_NE(leaf.GetScene(), nullptr);
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81}));
        EXPECT_EQ(leaf.GetScene(), nullptr); // destroyed in the frame of the 81
        leaf.Terminate();
    }
    EXPECT_EQ(Flow::ReturnAfterBattle, 0);
    Flow::ReturnAfterBattle = 8;
    Flow::ReturnSource = 0;
    Flow::DeckSlot = 0;
}

} // namespace
} // namespace Vantor::System::Event
