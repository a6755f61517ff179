#include "game/spine/event/GoodbyeScreen.h"

#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::EventOwner;
using Testing::RecordingLeaf;
using Testing::RecordingRouter;

// A parent that records, with each request it is told, whether the mission selection had been
// cleared by then.
class ClearingRouter : public RecordingRouter {
public:
    void OnNotify(int32_t code) override {
        RecordingRouter::OnNotify(code);
        clearedWhenTold.push_back(*cleared);
    }
    bool* cleared = nullptr;
    std::vector<bool> clearedWhenTold;
};

class GoodbyeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = owner.Make<EventGameOverScreen>("EventGameOverScreen");
        byeBye = owner.Make<RecordingLeaf>("EventByeBye", &log);
        afterBonus = owner.Make<RecordingLeaf>("EventByeByeAfterBonus", &log);
        screen->AddChild(byeBye);
        screen->AddChild(afterBonus);
        screen->SetClearMissionSelection([this] { cleared = true; });
        root.cleared = &cleared;
        root.routable = {16, 17};
        screen->AddListener(&root);
        screen->Enter();
        screen->IsReady();
        screen->Activate();
        log.clear();
    }

    EventOwner owner;
    CallLog log;
    bool cleared = false;
    ClearingRouter root;
    std::shared_ptr<EventGameOverScreen> screen;
    std::shared_ptr<RecordingLeaf> byeBye, afterBonus;
};

TEST_F(GoodbyeScreenTest, CodesZeroAndOneChangeTheLeaf) {
    byeBye->Broadcast(1);
    byeBye->Broadcast(4);
    EXPECT_EQ(log, (CallLog{"EventByeByeAfterBonus.Enter", "EventByeBye.RequestLeave"}));
    screen->Update();
    EXPECT_EQ(afterBonus->GetState(), EventState::Active);
    afterBonus->Broadcast(0);
    afterBonus->Broadcast(4);
    screen->Update();
    EXPECT_EQ(byeBye->GetState(), EventState::Active);
    EXPECT_EQ(afterBonus->GetState(), EventState::Terminated);
    EXPECT_TRUE(root.codes.empty());
}

TEST_F(GoodbyeScreenTest, MainMenuLeavesWithoutClearing) {
    byeBye->Broadcast(2);
    EXPECT_EQ(root.codes, std::vector<int32_t>{16});
    EXPECT_FALSE(cleared);
    EXPECT_EQ(screen->GetSwitchKind(), SwitchKind::Exit);
}

TEST_F(GoodbyeScreenTest, MissionSelectClearsTheSelectionBeforeTheRequest) {
    byeBye->Broadcast(3);
    EXPECT_EQ(root.codes, std::vector<int32_t>{17});
    EXPECT_EQ(root.clearedWhenTold, std::vector<bool>{true});
    byeBye->Broadcast(4);
    screen->Update();
    EXPECT_EQ(root.codes, (std::vector<int32_t>{17, 23}));
}

TEST_F(GoodbyeScreenTest, AnUnroutableMissionSelectChangesNothing) {
    root.routable = {};
    byeBye->Broadcast(3);
    EXPECT_FALSE(cleared);
    EXPECT_TRUE(root.codes.empty());
    EXPECT_FALSE(screen->IsSwitching());
}

TEST_F(GoodbyeScreenTest, OtherCodesAreIgnored) {
    for (int32_t code : {-1, 5, 6, 23, 81}) {
        byeBye->Broadcast(code);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(root.codes.empty());
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_FALSE(screen->IsLeaveDone());
}

} // namespace
} // namespace Vantor::System::Event
