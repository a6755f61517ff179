#include "game/spine/event/InterruptScreen.h"

#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::EventOwner;
using Testing::RecordingLeaf;
using Testing::RecordingRouter;

class InterruptScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ClearEventLog();
        root.codes.clear();
        screen = owner.Make<EventInterruptScreen>("EventInterruptScreen");
        leaf = owner.Make<RecordingLeaf>("EventInterruptPlatformError", &log);
        screen->AddChild(leaf);
        screen->AddListener(&root);
        screen->Enter();
        screen->IsReady();
        screen->Activate();
        log.clear();
    }

    EventOwner owner;
    CallLog log;
    RecordingRouter root;
    std::shared_ptr<EventInterruptScreen> screen;
    std::shared_ptr<RecordingLeaf> leaf;
};

TEST_F(InterruptScreenTest, CodesTranslateIntoRequestsAndLeaveDone) {
    struct Case {
        int32_t code;
        int32_t request;
    };
    for (const Case& item : {Case{0, 1}, Case{1, 2}}) {
        SetUp();
        root.routable = {1, 2};
        leaf->Broadcast(item.code);
        leaf->Broadcast(2); // the leaf sends its request and done leaving in one frame
        EXPECT_EQ(root.codes, std::vector<int32_t>{item.request}) << item.code;
        EXPECT_TRUE(screen->IsLeaveDone());
        screen->Update();
        EXPECT_EQ(root.codes, (std::vector<int32_t>{item.request, 23})) << item.code;
    }
}

TEST_F(InterruptScreenTest, RequestsTheRootCannotRouteStartNothing) {
    root.routable = {};
    leaf->Broadcast(1);
    EXPECT_TRUE(root.codes.empty());
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_TRUE(Testing::EventLogHas("\"EventInterruptScreen\": request 2 has no target"));
    screen->Update();
    EXPECT_EQ(leaf->updates, 1);
}

TEST_F(InterruptScreenTest, OtherCodesAreIgnored) {
    root.routable = {1, 2};
    for (int32_t code : {-1, 3, 4, 81}) {
        leaf->Broadcast(code);
    }
    EXPECT_TRUE(root.codes.empty());
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_FALSE(screen->IsLeaveDone());
}

} // namespace
} // namespace Vantor::System::Event
