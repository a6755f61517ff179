#include "game/spine/event/RootEvent.h"

#include "game/spine/event/EventManager.h"
#include "game/spine/event/EventTestSupport.h"
#include "game/spine/event/GoodbyeScreen.h"
#include "game/spine/event/InterruptScreen.h"
#include "game/spine/event/MenuScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::EventLogHas;
using Testing::IndexOf;
using Testing::RecordingLeaf;
using Testing::StandardScreen;

// Root services double: answers from its fields and records the calls that change something.
class TestRootServices : public RootEventServices {
public:
    bool IsTestMode() override { return testMode; }
    bool GetInterruptFlag() override { return interruptFlag; }
    void SetInterruptFlag(bool value) override { interruptFlag = value; }
    bool HasSystemBoard() override { return systemBoard; }
    int32_t GetSystemState() override { return systemState; }
    void SetSystemState(int32_t state) override { systemState = state; }
    bool HasError() override { return error; }
    bool IsTestButtonDown() override { return testButton; }
    uint32_t SelectMenuAfterBattle() override {
        calls.push_back("SelectMenuAfterBattle");
        return afterBattle;
    }
    uint32_t SelectMenuAfterBattleReset() override {
        calls.push_back("SelectMenuAfterBattleReset");
        return afterReset;
    }
    void BeginNewPlay() override { calls.push_back("BeginNewPlay"); }
    void ReleaseMenuSprites() override { calls.push_back("ReleaseMenuSprites"); }

    bool testMode = false;
    bool interruptFlag = false;
    bool systemBoard = true;
    int32_t systemState = 3;
    bool error = false;
    bool testButton = false;
    uint32_t afterBattle = 82;
    uint32_t afterReset = 82;
    std::vector<std::string> calls;
};

// Records the menu screen's cue-sheet calls into the shared call log.
class RootRecordingSheets : public MenuSoundSheets {
public:
    explicit RootRecordingSheets(CallLog* log) : log(log) {}
    void LoadCueSheet(int32_t sheet, const std::string& path) override {
        log->push_back("Load:" + std::to_string(sheet) + ":" + path);
    }
    void ReleaseCueSheet(int32_t sheet) override { log->push_back("Release:" + std::to_string(sheet)); }
    CallLog* log;
};

// The game's tree in small: the root, its four screens in registry order and a few leaves of each.
class RootEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ClearEventLog();
        registry = std::make_shared<EventRegistry>();
        root = Add<EventRoot>("EventRoot");
        root->SetServices(&services);
        menu = Add<EventMenuScreen>("EventMenuScreen");
        menu->SetSoundSheets(&sheets);
        battle = Add<StandardScreen>("EventBattleScreen");
        battle->exits = {{12, 12}, {20, 20}, {18, 18}};
        gameOver = Add<EventGameOverScreen>("EventGameOverScreen");
        gameOver->SetClearMissionSelection([] {});
        interrupt = Add<EventInterruptScreen>("EventInterruptScreen");
        for (const auto& screen : {std::shared_ptr<Event>(menu), std::shared_ptr<Event>(battle),
                                   std::shared_ptr<Event>(gameOver), std::shared_ptr<Event>(interrupt)}) {
            root->AddChild(screen);
        }
        for (const char* name :
             {"EventMenuAdvertiseMenu", "EventMenuCardRegist", "EventMenuMissionSelect", "EventMenuVersus",
              "EventMenuOrvicardLoad", "EventMenuTitleOrvicardLoad", "EventMenuStadium"}) {
            menu->AddChild(Leaf(name));
        }
        battle->AddChild(Leaf("EventBattleMain"));
        gameOver->AddChild(Leaf("EventByeBye"));
        gameOver->AddChild(Leaf("EventByeByeAfterBonus"));
        interrupt->AddChild(Leaf("EventInterruptPlatformError"));
    }

    template <typename T> std::shared_ptr<T> Add(const char* name) {
        auto event = std::make_shared<T>(name);
        (*registry)[name] = event;
        return event;
    }

    std::shared_ptr<RecordingLeaf> Leaf(const char* name) {
        auto leaf = std::make_shared<RecordingLeaf>(name, &log);
        (*registry)[name] = leaf;
        leaves[name] = leaf;
        return leaf;
    }

    // Starts the manager and runs it until the title menu is active.
    void Start() {
        manager.SetRoot(registry);
        manager.Update();
        manager.Update();
        ASSERT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::Run));
        log.clear();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            manager.Update();
        }
    }

    std::string CurrentScreen() {
        std::shared_ptr<Event> screen = root->GetChild(root->GetCurrentIndex());
        return screen ? screen->GetName() : std::string();
    }

    std::string CurrentLeaf() {
        auto screen = std::dynamic_pointer_cast<ScreenEvent>(root->GetChild(root->GetCurrentIndex()));
        if (!screen) {
            return {};
        }
        std::shared_ptr<Event> leaf = screen->GetChild(screen->GetCurrentIndex());
        return leaf ? leaf->GetName() : std::string();
    }

    // Sends a request as a leaving screen would, reports that screen done leaving and runs one frame.
    void Switch(int32_t code) {
        root->OnNotify(code);
        root->OnNotify(23);
        Frame();
    }

    CallLog log;
    TestRootServices services;
    RootRecordingSheets sheets{&log};
    std::shared_ptr<EventRegistry> registry;
    std::shared_ptr<EventRoot> root;
    std::shared_ptr<EventMenuScreen> menu;
    std::shared_ptr<StandardScreen> battle;
    std::shared_ptr<EventGameOverScreen> gameOver;
    std::shared_ptr<EventInterruptScreen> interrupt;
    std::map<std::string, std::shared_ptr<RecordingLeaf>> leaves;
    EventManager manager;
};

TEST_F(RootEventTest, StartEntersTheTitleMenuAndRunsOnceItIsReady) {
    leaves["EventMenuAdvertiseMenu"]->ready = false;
    manager.SetRoot(registry);
    manager.Update();
    EXPECT_EQ(log,
              (CallLog{"Load:5:resource/sound/menu/CueSheet_BBMENUVOICE_PLUS", "Load:0:resource/sound/CueSheet_BGMmenu",
                       "Load:4:resource/sound/menu/CueSheet_BBMENUSE", "EventMenuAdvertiseMenu.Enter"}));
    EXPECT_EQ(menu->GetState(), EventState::Entered);
    manager.Update();
    manager.Update();
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::WaitReady));

    leaves["EventMenuAdvertiseMenu"]->ready = true;
    log.clear();
    manager.Update();
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::Run));
    EXPECT_EQ(log, (CallLog{"EventMenuAdvertiseMenu.Activate"}));
    EXPECT_EQ(root->GetState(), EventState::Active);
    EXPECT_EQ(menu->GetState(), EventState::Active);
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->GetState(), EventState::Active);
    EXPECT_TRUE(EventLogHas("\"EventMenuScreen\": child \"EventMenuAdvertiseMenu\" active"));
    manager.Update();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 1);
}

TEST_F(RootEventTest, TheCurrentScreenIsUpdatedOnlyOnceActive) {
    root->Enter();
    ASSERT_EQ(root->IsReady(), 1); // running, but the menu screen is only in state 2
    EXPECT_EQ(menu->GetState(), EventState::Ready);
    root->Update();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 0);
    root->Activate();
    root->Update();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 1);
}

TEST_F(RootEventTest, RequestCodesSelectTheirScreenAndEvent) {
    struct Case {
        int32_t code;
        const char* screen;
        const char* leaf;
    };
    const Case cases[] = {
        {6, "EventMenuScreen", "EventMenuAdvertiseMenu"}, // the title: the title menu
        {8, "EventMenuScreen", "EventMenuOrvicardLoad"},
        {9, "EventMenuScreen", "EventMenuVersus"},
        {10, "EventBattleScreen", "EventBattleMain"},
        {11, "EventGameOverScreen", "EventByeBye"},
        {13, "EventMenuScreen", "EventMenuCardRegist"},
        {15, "EventMenuScreen", "EventMenuTitleOrvicardLoad"},
        {16, "EventMenuScreen", "EventMenuAdvertiseMenu"}, // the main menu: the title menu
        {17, "EventMenuScreen", "EventMenuMissionSelect"},
        {18, "EventMenuScreen", "EventMenuStadium"},
        {22, "EventInterruptScreen", "EventInterruptPlatformError"},
    };
    Start();
    for (const Case& item : cases) {
        Switch(10); // from the battle screen, so every target is another screen (10 itself: the same one)
        ASSERT_EQ(CurrentScreen(), "EventBattleScreen");
        Switch(item.code);
        EXPECT_FALSE(root->IsSwitching()) << item.code;
        EXPECT_EQ(CurrentScreen(), item.screen) << item.code;
        EXPECT_EQ(CurrentLeaf(), item.leaf) << item.code;
        EXPECT_EQ(leaves[item.leaf]->GetState(), EventState::Active) << item.code;
        EXPECT_TRUE(root->CanRoute(item.code)) << item.code;
    }
}

TEST_F(RootEventTest, RequestsWithoutTargetLeaveTheCurrentScreenRunning) {
    Start();
    for (int32_t code : {0, 1, 2, 3, 4, 5, 7, 12, 14, 19, 20, 21}) {
        Testing::ClearEventLog();
        log.clear();
        if (code != 12 && code != 20) {
            EXPECT_FALSE(root->CanRoute(code)) << code;
        }
        root->OnNotify(code);
        EXPECT_FALSE(root->IsSwitching()) << code;
        EXPECT_EQ(CurrentLeaf(), "EventMenuAdvertiseMenu") << code;
        EXPECT_EQ(IndexOf(log, "EventMenuAdvertiseMenu.RequestLeave"), -1) << code;
        EXPECT_TRUE(EventLogHas("keeps running")) << code;
    }
    Frame();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->GetState(), EventState::Active);
    EXPECT_GE(leaves["EventMenuAdvertiseMenu"]->updates, 1);
    EXPECT_FALSE(root->CanRoute(23));
    EXPECT_FALSE(root->CanRoute(24));
    EXPECT_FALSE(root->CanRoute(-1));
}

TEST_F(RootEventTest, RequestsAfterBattleUseTheNextMenuChoice) {
    struct Case {
        int32_t code;
        uint32_t index;
        const char* leaf;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {12, 8, "EventMenuMissionSelect", {"SelectMenuAfterBattle"}},
        {12, 31, "EventMenuAdvertiseMenu", {"SelectMenuAfterBattle"}},
        {20, 2, "EventMenuCardRegist", {"BeginNewPlay", "SelectMenuAfterBattleReset"}},
        {20, 31, "EventMenuAdvertiseMenu", {"BeginNewPlay", "SelectMenuAfterBattleReset"}},
    };
    Start();
    for (const Case& item : cases) {
        Switch(10);
        services.afterBattle = item.index;
        services.afterReset = item.index;
        services.calls.clear();
        Switch(item.code);
        EXPECT_EQ(services.calls, item.calls) << item.code << "/" << item.index;
        EXPECT_EQ(CurrentScreen(), "EventMenuScreen") << item.code << "/" << item.index;
        EXPECT_EQ(CurrentLeaf(), item.leaf) << item.code << "/" << item.index;
    }
}

TEST_F(RootEventTest, TheRouteCheckMakesNoNextMenuChoice) {
    Start();
    services.testMode = true;
    EXPECT_TRUE(root->CanRoute(12));
    EXPECT_TRUE(root->CanRoute(20));
    EXPECT_TRUE(root->CanRoute(6));
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(root->IsLogoShown());
}

TEST_F(RootEventTest, TheLogoIsChosenOnceAndOnlyInTestMode) {
    Start();
    Switch(10);
    Switch(6);
    EXPECT_FALSE(root->IsLogoShown());
    services.testMode = true;
    Switch(10);
    Switch(6);
    EXPECT_TRUE(root->IsLogoShown());
    EXPECT_EQ(CurrentLeaf(), "EventMenuAdvertiseMenu");
}

TEST_F(RootEventTest, AMenuLeafLeavesForTheBattleThroughAnExitSwitch) {
    Start();
    auto& title = leaves["EventMenuAdvertiseMenu"];
    auto& main = leaves["EventBattleMain"];
    main->ready = false;
    title->Broadcast(4);
    EXPECT_EQ(log, (CallLog{"EventBattleMain.Enter", "EventMenuAdvertiseMenu.RequestLeave"}));
    EXPECT_EQ(menu->GetSwitchKind(), SwitchKind::Exit);
    EXPECT_TRUE(root->IsSwitching());
    Frame(2);
    EXPECT_EQ(title->updates, 2); // the leaving leaf keeps being updated
    EXPECT_FALSE(root->IsLeaveDone());
    title->Broadcast(81);
    Frame();
    EXPECT_TRUE(root->IsLeaveDone()); // the menu screen finished its exit and sent 23
    EXPECT_TRUE(title->GetListeners().empty());
    EXPECT_EQ(menu->GetState(), EventState::Leaving);
    main->ready = true;
    log.clear();
    Frame();
    EXPECT_EQ(log, (CallLog{"Release:4", "EventMenuAdvertiseMenu.Terminate", "EventBattleMain.Activate"}));
    EXPECT_EQ(menu->GetState(), EventState::Terminated);
    EXPECT_EQ(battle->GetState(), EventState::Active);
    EXPECT_EQ(root->GetState(), EventState::Active);
    EXPECT_FALSE(root->IsSwitching());
    Frame();
    EXPECT_EQ(main->updates, 1);
}

TEST_F(RootEventTest, AnExitWithoutTargetNeverStartsAndTheLeafIsNotAskedToLeave) {
    Start();
    leaves["EventMenuAdvertiseMenu"]->Broadcast(44); // the debug tutorial battle is not registered
    EXPECT_FALSE(menu->IsSwitching());
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(EventLogHas("\"EventMenuScreen\": request 19 has no target"));
    Frame();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 1);
}

TEST_F(RootEventTest, Code23WhileIdleLetsTheNextSwitchCompleteOnReadiness) {
    Start();
    root->OnNotify(23);
    EXPECT_TRUE(root->IsLeaveDone());
    root->OnNotify(11);
    Frame();
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_EQ(CurrentLeaf(), "EventByeBye");
    EXPECT_EQ(menu->GetState(), EventState::Terminated);
}

TEST_F(RootEventTest, ARequestDuringASwitchIsHeldUntilTheSwitchCompletes) {
    Start();
    root->OnNotify(11); // to the goodbye screen; the menu screen has not finished leaving
    root->OnNotify(17); // a second request meanwhile
    EXPECT_EQ(root->HeldRootRequestCount(), 1u);
    EXPECT_EQ(CurrentScreen(), "EventGameOverScreen");
    Frame();
    EXPECT_TRUE(root->IsSwitching());
    root->OnNotify(23);
    log.clear();
    Frame();
    // The first switch completed (the menu screen terminated), then the held request started.
    EXPECT_EQ(log, (CallLog{"Release:4", "EventMenuAdvertiseMenu.Terminate", "EventByeBye.Activate",
                            "Load:5:resource/sound/menu/CueSheet_BBMENUVOICE_PLUS",
                            "Load:0:resource/sound/CueSheet_BGMmenu", "Load:4:resource/sound/menu/CueSheet_BBMENUSE",
                            "EventMenuMissionSelect.Enter", "EventByeBye.RequestLeave"}));
    EXPECT_EQ(root->HeldRootRequestCount(), 0u);
    root->OnNotify(23);
    Frame();
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_EQ(CurrentLeaf(), "EventMenuMissionSelect");
    EXPECT_EQ(gameOver->GetState(), EventState::Terminated);
    EXPECT_EQ(leaves["EventByeBye"]->GetState(), EventState::Terminated);
}

TEST_F(RootEventTest, ARequestForTheCurrentScreenReentersIt) {
    Start();
    root->OnNotify(13);
    EXPECT_EQ(log,
              (CallLog{"EventMenuAdvertiseMenu.RequestLeave", "Release:4", "EventMenuAdvertiseMenu.Terminate",
                       "Load:5:resource/sound/menu/CueSheet_BBMENUVOICE_PLUS", "Load:0:resource/sound/CueSheet_BGMmenu",
                       "Load:4:resource/sound/menu/CueSheet_BBMENUSE", "EventMenuCardRegist.Enter"}));
    EXPECT_EQ(menu->GetState(), EventState::Entered);
    EXPECT_EQ(root->GetPreviousIndex(), -1);
    log.clear();
    Frame(); // nothing else is leaving: the switch completes on readiness
    EXPECT_EQ(log, (CallLog{"EventMenuCardRegist.Activate"}));
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_EQ(menu->GetState(), EventState::Active);
    Frame();
    EXPECT_EQ(leaves["EventMenuCardRegist"]->updates, 1);
}

TEST_F(RootEventTest, AnErrorForcesTheInterruptScreenWithoutWaiting) {
    Start();
    services.systemState = 2;
    services.error = true;
    Frame();
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_EQ(CurrentLeaf(), "EventInterruptPlatformError");
    EXPECT_EQ(leaves["EventInterruptPlatformError"]->GetState(), EventState::Active);
    EXPECT_EQ(menu->GetState(), EventState::Terminated);
    EXPECT_EQ(services.systemState, 5);
    EXPECT_TRUE(services.interruptFlag);
    // State 5 no longer fires the check.
    log.clear();
    Frame();
    EXPECT_EQ(IndexOf(log, "EventInterruptPlatformError.Enter"), -1);
    // The test button after the error: its event is not registered, so nothing switches.
    services.testButton = true;
    Frame();
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_FALSE(root->IsLeaveDone());
    EXPECT_EQ(CurrentLeaf(), "EventInterruptPlatformError");
    EXPECT_EQ(services.systemState, 4);
    EXPECT_FALSE(services.interruptFlag);
    EXPECT_TRUE(EventLogHas("no event \"EventInterruptPlatformTestmode\""));
}

TEST_F(RootEventTest, NoErrorOrAnotherStateNeverInterrupts) {
    Start();
    for (int32_t state : {0, 1, 4, 5}) {
        services.systemState = state;
        services.error = true;
        Frame();
        EXPECT_EQ(CurrentScreen(), "EventMenuScreen") << state;
    }
    services.systemState = 3;
    services.error = false;
    services.testButton = true;
    services.interruptFlag = false;
    Frame();
    EXPECT_EQ(CurrentScreen(), "EventMenuScreen");
    EXPECT_EQ(services.systemState, 3);
}

TEST_F(RootEventTest, AnInterruptDuringASwitchIsHeldAndStillForcesLeaveDone) {
    Start();
    leaves["EventBattleMain"]->ready = false;
    root->OnNotify(10);
    services.error = true;
    Frame();
    EXPECT_EQ(root->HeldRootRequestCount(), 1u);
    EXPECT_EQ(services.systemState, 5);
    EXPECT_EQ(CurrentScreen(), "EventBattleScreen");
    leaves["EventBattleMain"]->ready = true;
    root->OnNotify(23);
    Frame();
    // The battle switch completed, then the held interrupt started with leave done forced.
    EXPECT_EQ(menu->GetState(), EventState::Terminated);
    EXPECT_EQ(battle->GetState(), EventState::Leaving);
    EXPECT_EQ(CurrentScreen(), "EventInterruptScreen");
    EXPECT_TRUE(root->IsLeaveDone());
    EXPECT_EQ(root->HeldRootRequestCount(), 0u);
    // It completes as soon as the interrupt screen is ready, without a 23 from the battle screen.
    Frame();
    EXPECT_FALSE(root->IsSwitching());
    EXPECT_EQ(battle->GetState(), EventState::Terminated);
    EXPECT_EQ(CurrentLeaf(), "EventInterruptPlatformError");
    EXPECT_EQ(leaves["EventInterruptPlatformError"]->GetState(), EventState::Active);
}

TEST_F(RootEventTest, TerminateEndsEveryScreenAndReleasesTheMenuSprites) {
    Start();
    manager.Reset();
    EXPECT_NE(IndexOf(log, "EventMenuAdvertiseMenu.RequestLeave"), -1);
    EXPECT_NE(IndexOf(log, "EventMenuAdvertiseMenu.Terminate"), -1);
    EXPECT_NE(IndexOf(log, "EventBattleMain.Terminate"), -1);
    EXPECT_NE(IndexOf(log, "EventByeBye.Terminate"), -1);
    EXPECT_NE(IndexOf(log, "EventInterruptPlatformError.Terminate"), -1);
    EXPECT_EQ(services.calls, std::vector<std::string>{"ReleaseMenuSprites"});
    for (const auto& screen : {std::shared_ptr<Event>(menu), std::shared_ptr<Event>(battle),
                               std::shared_ptr<Event>(gameOver), std::shared_ptr<Event>(interrupt)}) {
        EXPECT_EQ(screen->GetState(), EventState::Terminated) << screen->GetName();
    }
    EXPECT_TRUE(registry->empty());
}

TEST_F(RootEventTest, CodesOutsideTheRequestsAreIgnored) {
    Start();
    for (int32_t code : {-1, 24, 81, 1000}) {
        root->OnNotify(code);
        EXPECT_FALSE(root->IsSwitching()) << code;
        EXPECT_FALSE(root->IsLeaveDone()) << code;
    }
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace Vantor::System::Event
