#include "game/spine/event/ScreenEvent.h"

#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::EventLogHas;
using Testing::EventOwner;
using Testing::IndexOf;
using Testing::RecordingLeaf;
using Testing::RecordingListener;
using Testing::RecordingRouter;
using Testing::StandardScreen;

// A listener that removes itself from the event it listens to when told a code.
class SelfRemovingListener : public Listener {
public:
    explicit SelfRemovingListener(Event* event) : event(event) {}
    void OnNotify(int32_t code) override {
        codes.push_back(code);
        event->RemoveListener(this);
    }
    Event* event;
    std::vector<int32_t> codes;
};

TEST(EventListeners, AddListenerKeepsOneEntryPerListener) {
    RecordingLeaf leaf("Leaf", nullptr);
    RecordingListener first;
    RecordingListener second;
    leaf.AddListener(&first);
    leaf.AddListener(&second);
    leaf.AddListener(&first);
    EXPECT_EQ(leaf.GetListeners(), (std::vector<Listener*>{&first, &second}));
}

TEST(EventListeners, RemoveListenerKeepsOrderAndIgnoresAbsent) {
    RecordingLeaf leaf("Leaf", nullptr);
    RecordingListener a, b, c, absent;
    leaf.AddListener(&a);
    leaf.AddListener(&b);
    leaf.AddListener(&c);
    leaf.RemoveListener(&absent);
    EXPECT_EQ(leaf.GetListeners(), (std::vector<Listener*>{&a, &b, &c}));
    leaf.RemoveListener(&b);
    EXPECT_EQ(leaf.GetListeners(), (std::vector<Listener*>{&a, &c}));
}

TEST(EventListeners, BroadcastWithoutListenersReturnsZero) {
    RecordingLeaf leaf("Leaf", nullptr);
    EXPECT_EQ(leaf.Broadcast(7), 0u);
}

TEST(EventListeners, BroadcastToleratesAListenerRemovingItself) {
    RecordingLeaf leaf("Leaf", nullptr);
    SelfRemovingListener leaving(&leaf);
    RecordingListener staying;
    leaf.AddListener(&leaving);
    leaf.AddListener(&staying);
    EXPECT_EQ(leaf.Broadcast(5), 1u);
    EXPECT_EQ(leaving.codes, std::vector<int32_t>{5});
    // The staying listener moved down into the removed slot and was skipped in that broadcast,
    // exactly as the index walk with a re-read size gives; the next broadcast reaches it.
    EXPECT_EQ(leaf.Broadcast(6), 1u);
    EXPECT_EQ(staying.codes, std::vector<int32_t>{6});
}

TEST(EventListeners, LeafEventHasNoChildrenAndIgnoresHandOver) {
    EventOwner owner;
    auto leaf = owner.Make<RecordingLeaf>("Leaf", nullptr);
    auto other = owner.Make<RecordingLeaf>("Other", nullptr);
    LeafEvent& base = *leaf;
    base.AddChild(other);
    EXPECT_EQ(base.ChildCount(), 0);
    EXPECT_EQ(base.FindChild("Other"), -1);
    EXPECT_EQ(base.GetChild(0), nullptr);
    EXPECT_EQ(other.use_count(), 2); // the weak reference given to AddChild was not kept as an owner
    EXPECT_EQ(leaf->GetState(), EventState::Idle);
}

class ScreenEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ClearEventLog();
        screen = owner.Make<StandardScreen>("Screen");
        first = owner.Make<RecordingLeaf>("First", &log);
        second = owner.Make<RecordingLeaf>("Second", &log);
        third = owner.Make<RecordingLeaf>("Third", &log);
        screen->AddChild(first);
        screen->AddChild(second);
        screen->AddChild(third);
        screen->changes = {{0, "First"}, {1, "Second"}, {2, "Third"}, {9, "Unknown"}};
        screen->exits = {{5, 50}};
        screen->AddListener(&parent);
    }

    // Enters the screen and runs it until its first child is active.
    void StartOnFirst() {
        screen->Enter();
        ASSERT_EQ(screen->IsReady(), 1);
        screen->Activate();
        log.clear();
    }

    EventOwner owner;
    CallLog log;
    std::shared_ptr<StandardScreen> screen;
    std::shared_ptr<RecordingLeaf> first, second, third;
    RecordingRouter parent;
};

TEST_F(ScreenEventTest, AFreshScreenEntersItsFirstChild) {
    screen->Enter();
    EXPECT_EQ(log, (CallLog{"First.Enter"}));
    EXPECT_EQ(first->GetState(), EventState::Entered);
    EXPECT_EQ(first->GetListeners(), (std::vector<Listener*>{static_cast<Listener*>(screen.get())}));
    EXPECT_FALSE(screen->IsRunning());
    EXPECT_EQ(screen->IsReady(), 1);
    EXPECT_EQ(first->GetState(), EventState::Ready);
    EXPECT_TRUE(screen->IsRunning());
}

TEST_F(ScreenEventTest, FindChildOfAnUnknownNameInsertsItAndKeepsGivingMinusOne) {
    EXPECT_EQ(screen->NameMapValue("Later"), -100);
    EXPECT_EQ(screen->FindChild("Later"), -1);
    EXPECT_EQ(screen->NameMapValue("Later"), 0);
    EXPECT_EQ(screen->FindChild("Later"), -1);
    auto later = owner.Make<RecordingLeaf>("Later", &log);
    screen->AddChild(later);
    EXPECT_EQ(screen->FindChild("Later"), 3);
}

TEST_F(ScreenEventTest, TheLaterOfTwoSameNamedChildrenWinsTheName) {
    auto again = owner.Make<RecordingLeaf>("First", &log);
    screen->AddChild(again);
    EXPECT_EQ(screen->FindChild("First"), 3);
    EXPECT_EQ(screen->GetChild(0), first);
    EXPECT_EQ(screen->GetChild(3), again);
    EXPECT_EQ(screen->ChildCount(), 4);
}

TEST_F(ScreenEventTest, GetChildOutOfRangeOrExpiredIsEmpty) {
    EXPECT_EQ(screen->GetChild(-1), nullptr);
    EXPECT_EQ(screen->GetChild(3), nullptr);
    auto gone = std::make_shared<RecordingLeaf>("Gone", &log);
    screen->AddChild(gone);
    gone.reset();
    EXPECT_EQ(screen->GetChild(3), nullptr);
    EXPECT_EQ(screen->ChildCount(), 4);
}

TEST_F(ScreenEventTest, ClearChildrenForgetsChildrenAndNames) {
    screen->ClearChildren();
    EXPECT_EQ(screen->ChildCount(), 0);
    EXPECT_EQ(screen->NameMapValue("First"), -100);
    EXPECT_EQ(screen->GetChild(0), nullptr);
    EXPECT_EQ(screen->FindChild("First"), -1);
}

TEST_F(ScreenEventTest, AScreenWithoutCurrentChildIsNotReady) {
    screen->SetSubIndex(-1);
    screen->Enter();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(screen->IsReady(), 0);
    screen->SetSubIndex(7);
    EXPECT_EQ(screen->IsReady(), 0);
}

TEST_F(ScreenEventTest, ChangeSwitchRunsTheHandShakeFrameByFrame) {
    StartOnFirst();
    second->ready = false;
    // Frame n: the first leaf asks for the second and reports done leaving.
    first->onUpdate = [](RecordingLeaf& leaf) {
        leaf.onUpdate = nullptr;
        leaf.Broadcast(1);
        leaf.Broadcast(4);
    };
    screen->Update();
    EXPECT_EQ(log, (CallLog{"Second.Enter", "First.RequestLeave"}));
    EXPECT_EQ(second->GetState(), EventState::Entered);
    EXPECT_EQ(first->GetState(), EventState::Leaving);
    EXPECT_TRUE(screen->IsSwitching());
    EXPECT_EQ(screen->GetSwitchKind(), SwitchKind::Change);
    EXPECT_TRUE(screen->IsLeaveDone());
    // Frames n+1..: the old leaf is updated, the new one only polled.
    screen->Update();
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(second->updates, 0);
    EXPECT_TRUE(screen->IsSwitching());
    second->ready = true;
    log.clear();
    screen->Update();
    EXPECT_EQ(log, (CallLog{"First.Terminate", "Second.Activate"}));
    EXPECT_EQ(first->GetState(), EventState::Terminated);
    EXPECT_TRUE(first->GetListeners().empty());
    EXPECT_EQ(second->GetState(), EventState::Active);
    EXPECT_EQ(screen->GetState(), EventState::Active);
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(screen->GetPreviousIndex(), -1);
    EXPECT_EQ(screen->GetCurrentIndex(), 1);
    // From the next frame the new leaf is updated.
    screen->Update();
    EXPECT_EQ(second->updates, 1);
    EXPECT_TRUE(EventLogHas("\"Screen\": child \"Second\" active"));
}

TEST_F(ScreenEventTest, ASwitchWaitsForLeaveDone) {
    StartOnFirst();
    first->Broadcast(1);
    for (int frame = 0; frame < 3; ++frame) {
        screen->Update();
    }
    EXPECT_TRUE(screen->IsSwitching());
    EXPECT_EQ(first->GetState(), EventState::Leaving);
    first->Broadcast(4);
    screen->Update();
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(first->GetState(), EventState::Terminated);
}

TEST_F(ScreenEventTest, EarlyLeaveDoneLetsTheNextSwitchCompleteAtOnce) {
    StartOnFirst();
    first->Broadcast(4); // done leaving before anyone asked
    EXPECT_TRUE(screen->IsLeaveDone());
    screen->Update();
    EXPECT_TRUE(screen->IsLeaveDone());
    first->Broadcast(1);
    screen->Update();
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(second->GetState(), EventState::Active);
}

TEST_F(ScreenEventTest, AnUnregisteredChildNeverStarts) {
    StartOnFirst();
    first->Broadcast(9);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(screen->GetCurrentIndex(), 0);
    EXPECT_EQ(screen->GetPreviousIndex(), -1);
    EXPECT_TRUE(EventLogHas("\"Screen\": no child \"Unknown\""));
    screen->Update();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(first->GetState(), EventState::Active);
}

TEST_F(ScreenEventTest, ASwitchToTheCurrentChildReentersIt) {
    StartOnFirst();
    first->Broadcast(0);
    EXPECT_EQ(log, (CallLog{"First.RequestLeave", "First.Terminate", "First.Enter"}));
    EXPECT_EQ(first->GetState(), EventState::Entered);
    EXPECT_EQ(first->GetListeners().size(), 1u);
    EXPECT_EQ(screen->GetPreviousIndex(), -1);
    EXPECT_TRUE(screen->IsSwitching());
    first->Broadcast(4);
    log.clear();
    screen->Update();
    EXPECT_EQ(log, (CallLog{"First.Activate"}));
    EXPECT_EQ(first->GetState(), EventState::Active);
    EXPECT_FALSE(screen->IsSwitching());
    screen->Update();
    EXPECT_EQ(first->updates, 1);
}

TEST_F(ScreenEventTest, ARequestDuringASwitchIsHeldAndCarriedOutAfterIt) {
    StartOnFirst();
    second->ready = false;
    first->onUpdate = [](RecordingLeaf& leaf) { leaf.Broadcast(2); };
    first->Broadcast(1);
    first->Broadcast(4);
    screen->Update(); // the leaving first leaf asks for the third meanwhile
    EXPECT_EQ(screen->GetHeldRequests().size(), 1u);
    EXPECT_EQ(third->GetState(), EventState::Idle);
    EXPECT_EQ(first->GetState(), EventState::Leaving);
    first->onUpdate = nullptr;
    second->ready = true;
    log.clear();
    screen->Update();
    // The first switch completed (first terminated, second activated), then the held one started.
    EXPECT_EQ(log, (CallLog{"First.Terminate", "Second.Activate", "Third.Enter", "Second.RequestLeave"}));
    EXPECT_TRUE(screen->GetHeldRequests().empty());
    EXPECT_TRUE(screen->IsSwitching());
    EXPECT_EQ(screen->GetCurrentIndex(), 2);
    second->Broadcast(4);
    screen->Update();
    EXPECT_EQ(second->GetState(), EventState::Terminated);
    EXPECT_EQ(third->GetState(), EventState::Active);
    EXPECT_TRUE(EventLogHas("held until the switch in progress completes"));
}

TEST_F(ScreenEventTest, ExitSwitchKeepsUpdatingTheChildUntilDoneThenReports23) {
    parent.routable = {50};
    StartOnFirst();
    first->Broadcast(5);
    EXPECT_EQ(parent.codes, std::vector<int32_t>{50});
    EXPECT_EQ(screen->GetSwitchKind(), SwitchKind::Exit);
    EXPECT_TRUE(screen->IsSwitching());
    screen->Update();
    screen->Update();
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(parent.codes, std::vector<int32_t>{50});
    first->Broadcast(4);
    screen->Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{50, 23}));
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(screen->GetSwitchKind(), SwitchKind::None);
    EXPECT_TRUE(first->GetListeners().empty());
    EXPECT_EQ(screen->GetCurrentIndex(), 0);
    EXPECT_TRUE(log.empty()); // the child stays current and is terminated with the screen
}

TEST_F(ScreenEventTest, AnExitWithoutRouteNeverStarts) {
    parent.routable = {};
    StartOnFirst();
    first->Broadcast(5);
    EXPECT_TRUE(parent.codes.empty());
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(screen->GetSwitchKind(), SwitchKind::None);
    EXPECT_TRUE(log.empty()); // the leaf was not asked to leave
    EXPECT_TRUE(EventLogHas("\"Screen\": request 50 has no target"));
    screen->Update();
    EXPECT_EQ(first->updates, 1);
}

TEST_F(ScreenEventTest, TerminateDuringAChangeAlsoTerminatesTheLeavingChild) {
    StartOnFirst();
    second->ready = false;
    first->Broadcast(1);
    screen->Terminate();
    EXPECT_EQ(first->GetState(), EventState::Terminated);
    EXPECT_EQ(second->GetState(), EventState::Terminated);
    EXPECT_TRUE(first->GetListeners().empty());
    EXPECT_TRUE(second->GetListeners().empty());
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(screen->GetPreviousIndex(), -1);
    // Entered again, the screen starts from a clean state on its current child.
    log.clear();
    second->ready = true;
    screen->Enter();
    EXPECT_EQ(log, (CallLog{"Second.Enter"}));
    EXPECT_EQ(screen->IsReady(), 1);
}

TEST_F(ScreenEventTest, TerminateDuringAnExitClearsTheSwitchForTheNextVisit) {
    parent.routable = {50};
    StartOnFirst();
    first->Broadcast(5);
    first->Broadcast(2); // held: the screen is leaving
    ASSERT_EQ(screen->GetSwitchKind(), SwitchKind::Exit);
    screen->Terminate(); // the parent did not wait for the exit to finish
    EXPECT_EQ(first->GetState(), EventState::Terminated);
    EXPECT_FALSE(screen->IsSwitching());
    EXPECT_EQ(screen->GetSwitchKind(), SwitchKind::None);
    EXPECT_TRUE(screen->GetHeldRequests().empty());
    EXPECT_EQ(third->GetState(), EventState::Idle);
    screen->Enter();
    ASSERT_EQ(screen->IsReady(), 1);
    screen->Activate();
    screen->Update();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(parent.codes, std::vector<int32_t>{50}); // no stale 23
}

TEST_F(ScreenEventTest, FinishSwitchDoesNothingWhileSwitching) {
    StartOnFirst();
    first->Broadcast(1);
    screen->FinishSwitch();
    EXPECT_EQ(first->GetState(), EventState::Leaving);
    EXPECT_EQ(IndexOf(log, "First.Terminate"), -1);
}

} // namespace
} // namespace Vantor::System::Event
