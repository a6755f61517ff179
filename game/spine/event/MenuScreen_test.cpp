#include "game/spine/event/MenuScreen.h"

#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::EventLogHas;
using Testing::EventOwner;
using Testing::RecordingLeaf;
using Testing::RecordingRouter;

class RecordingSheets : public MenuSoundSheets {
public:
    explicit RecordingSheets(CallLog* log) : log(log) {}
    void LoadCueSheet(int32_t sheet, const std::string& path) override {
        log->push_back("Load:" + std::to_string(sheet) + ":" + path);
    }
    void ReleaseCueSheet(int32_t sheet) override { log->push_back("Release:" + std::to_string(sheet)); }
    CallLog* log;
};

class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ClearEventLog();
        root.codes.clear();
        log.clear();
        menu = owner.Make<EventMenuScreen>("EventMenuScreen");
        menu->SetSoundSheets(&sheets);
        for (const char* name :
             {"EventMenuAdvertiseMenu", "EventMenuCardRegist", "EventMenuOption", "EventMenuMissionSelect"}) {
            auto leaf = owner.Make<RecordingLeaf>(name, &log);
            menu->AddChild(leaf);
            leaves[name] = leaf;
        }
        menu->AddListener(&root);
        root.routable = {10, 11};
    }

    // Enters the menu screen and runs it until its first child is active.
    void Start() {
        menu->Enter();
        ASSERT_EQ(menu->IsReady(), 1);
        menu->Activate();
        log.clear();
    }

    std::string Current() {
        std::shared_ptr<Event> child = menu->GetChild(menu->GetCurrentIndex());
        return child ? child->GetName() : std::string();
    }

    EventOwner owner;
    CallLog log;
    RecordingSheets sheets{&log};
    std::shared_ptr<EventMenuScreen> menu;
    std::map<std::string, std::shared_ptr<RecordingLeaf>> leaves;
    RecordingRouter root;
};

TEST_F(MenuScreenTest, EnterLoadsTheCueSheetsThenEntersTheFirstChild) {
    menu->Enter();
    EXPECT_EQ(log,
              (CallLog{"Load:5:resource/sound/menu/CueSheet_BBMENUVOICE_PLUS", "Load:0:resource/sound/CueSheet_BGMmenu",
                       "Load:4:resource/sound/menu/CueSheet_BBMENUSE", "EventMenuAdvertiseMenu.Enter"}));
}

TEST_F(MenuScreenTest, TerminateReleasesTheSeSheetBeforeTheChild) {
    Start();
    menu->Terminate();
    EXPECT_EQ(log, (CallLog{"Release:4", "EventMenuAdvertiseMenu.Terminate"}));
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->GetState(), EventState::Terminated);
}

TEST_F(MenuScreenTest, AMenuIndexSwitchesChildrenWithTheHandOver) {
    Start();
    int32_t record = 32;
    leaves["EventMenuAdvertiseMenu"]->offered = &record;
    leaves["EventMenuOption"]->ready = false;
    leaves["EventMenuAdvertiseMenu"]->Broadcast(79);
    leaves["EventMenuAdvertiseMenu"]->Broadcast(81);
    EXPECT_EQ(log,
              (CallLog{"EventMenuOption.SetHandOver", "EventMenuOption.Enter", "EventMenuAdvertiseMenu.RequestLeave"}));
    EXPECT_EQ(leaves["EventMenuOption"]->received, &record);
    EXPECT_TRUE(root.codes.empty());
    menu->Update();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 1);
    EXPECT_TRUE(menu->IsSwitching());
    leaves["EventMenuOption"]->ready = true;
    log.clear();
    menu->Update();
    EXPECT_EQ(log, (CallLog{"EventMenuAdvertiseMenu.Terminate", "EventMenuOption.Activate"}));
    EXPECT_EQ(Current(), "EventMenuOption");
    EXPECT_FALSE(menu->IsSwitching());
    menu->Update();
    EXPECT_EQ(leaves["EventMenuOption"]->updates, 1);
}

TEST_F(MenuScreenTest, AChildAskingForItselfIsRestartedWithoutHandOver) {
    Start();
    int32_t record = 1;
    leaves["EventMenuAdvertiseMenu"]->offered = &record;
    leaves["EventMenuAdvertiseMenu"]->Broadcast(32);
    EXPECT_EQ(log, (CallLog{"EventMenuAdvertiseMenu.RequestLeave", "EventMenuAdvertiseMenu.Terminate",
                            "EventMenuAdvertiseMenu.Enter"}));
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->received, nullptr);
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->GetListeners().size(), 1u);
    EXPECT_EQ(menu->GetPreviousIndex(), -1);
    menu->Update(); // ready, but it has not reported done leaving yet
    EXPECT_TRUE(menu->IsSwitching());
    leaves["EventMenuAdvertiseMenu"]->Broadcast(81);
    log.clear();
    menu->Update();
    EXPECT_EQ(log, (CallLog{"EventMenuAdvertiseMenu.Activate"}));
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->GetState(), EventState::Active);
    EXPECT_FALSE(menu->IsSwitching());
}

TEST_F(MenuScreenTest, TitleAndMainMenuIndexesLeadToTheTitleMenu) {
    for (int32_t code : {3, 1, 31}) {
        SetUp();
        Start();
        menu->OnNotify(2); // leave the title menu for the card registration first
        menu->OnNotify(81);
        menu->Update();
        ASSERT_EQ(Current(), "EventMenuCardRegist");
        log.clear();
        leaves["EventMenuCardRegist"]->Broadcast(code);
        leaves["EventMenuCardRegist"]->Broadcast(81);
        EXPECT_EQ(log, (CallLog{"EventMenuAdvertiseMenu.SetHandOver", "EventMenuAdvertiseMenu.Enter",
                                "EventMenuCardRegist.RequestLeave"}))
            << code;
        EXPECT_TRUE(root.codes.empty()) << code; // a change of child, not a root request
        menu->Update();
        EXPECT_EQ(Current(), "EventMenuAdvertiseMenu") << code;
        EXPECT_FALSE(menu->IsSwitching()) << code;
    }
}

TEST_F(MenuScreenTest, LeaveIndexesExitWithTheirRequests) {
    struct Case {
        int32_t code;
        int32_t request;
    };
    for (const Case& item : {Case{4, 10}, Case{5, 11}}) {
        SetUp();
        Start();
        leaves["EventMenuAdvertiseMenu"]->Broadcast(item.code);
        EXPECT_EQ(root.codes, std::vector<int32_t>{item.request}) << item.code;
        EXPECT_EQ(menu->GetSwitchKind(), SwitchKind::Exit);
        menu->Update();
        menu->Update();
        EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 2);
        EXPECT_EQ(root.codes, std::vector<int32_t>{item.request});
        leaves["EventMenuAdvertiseMenu"]->Broadcast(81);
        menu->Update();
        EXPECT_EQ(root.codes, (std::vector<int32_t>{item.request, 23})) << item.code;
        EXPECT_FALSE(menu->IsSwitching());
    }
}

TEST_F(MenuScreenTest, IndexesWithoutTargetStartNothing) {
    Start();
    // 44: the debug tutorial battle the root cannot route; 22: an entry not registered here;
    // 0: an entry not held; 82 and more: no entry.
    for (int32_t code : {44, 22, 0, 82, 200, -5}) {
        leaves["EventMenuAdvertiseMenu"]->Broadcast(code);
        EXPECT_FALSE(menu->IsSwitching()) << code;
        EXPECT_EQ(Current(), "EventMenuAdvertiseMenu") << code;
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(root.codes.empty());
    EXPECT_TRUE(EventLogHas("\"EventMenuScreen\": no child \"EventMenuAeonRoulette\""));
    EXPECT_TRUE(EventLogHas("\"EventMenuScreen\": request 19 has no target"));
    menu->Update();
    EXPECT_EQ(leaves["EventMenuAdvertiseMenu"]->updates, 1);
}

TEST_F(MenuScreenTest, AnIndexDuringASwitchIsHeldAndCarriedOutAfterIt) {
    Start();
    leaves["EventMenuCardRegist"]->ready = false;
    leaves["EventMenuAdvertiseMenu"]->Broadcast(2);
    leaves["EventMenuAdvertiseMenu"]->Broadcast(8); // a second index in the same frame
    leaves["EventMenuAdvertiseMenu"]->Broadcast(81);
    EXPECT_EQ(menu->GetHeldRequests(), std::deque<int32_t>{8});
    leaves["EventMenuCardRegist"]->ready = true;
    log.clear();
    menu->Update();
    EXPECT_EQ(log, (CallLog{"EventMenuAdvertiseMenu.Terminate", "EventMenuCardRegist.Activate",
                            "EventMenuMissionSelect.SetHandOver", "EventMenuMissionSelect.Enter",
                            "EventMenuCardRegist.RequestLeave"}));
    leaves["EventMenuCardRegist"]->Broadcast(81);
    menu->Update();
    EXPECT_EQ(Current(), "EventMenuMissionSelect");
    EXPECT_EQ(leaves["EventMenuCardRegist"]->GetState(), EventState::Terminated);
}

} // namespace
} // namespace Vantor::System::Event
