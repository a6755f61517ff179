#include "game/spine/event/EventManager.h"

#include "engine/core/Heap.h"
#include "game/spine/event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantor::System::Event {
namespace {

using Testing::CallLog;
using Testing::RecordingLeaf;

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = std::make_shared<EventRegistry>();
        auto made = std::make_shared<RecordingLeaf>("EventRoot", &log);
        root = made;
        (*registry)["EventRoot"] = std::move(made);
    }

    CallLog log;
    std::shared_ptr<EventRegistry> registry;
    std::weak_ptr<RecordingLeaf> root;
};

TEST_F(EventManagerTest, PoliciesEnterWaitThenRunEveryFrame) {
    EventManager manager;
    root.lock()->ready = false;
    manager.SetRoot(registry);
    EXPECT_TRUE(manager.HasRunner());
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::Enter));

    manager.Update();
    EXPECT_EQ(log, (CallLog{"EventRoot.Enter"}));
    EXPECT_EQ(root.lock()->GetState(), EventState::Entered);
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::WaitReady));

    manager.Update();
    manager.Update();
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::WaitReady));
    EXPECT_EQ(root.lock()->GetState(), EventState::Entered);

    root.lock()->ready = true;
    manager.Update();
    EXPECT_EQ(log, (CallLog{"EventRoot.Enter", "EventRoot.Activate"}));
    EXPECT_EQ(root.lock()->GetState(), EventState::Active);
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::Run));
    EXPECT_EQ(root.lock()->updates, 0);

    for (int frame = 0; frame < 5; ++frame) {
        manager.Update();
    }
    EXPECT_EQ(root.lock()->updates, 5);
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::Run));
}

TEST_F(EventManagerTest, ResetTerminatesTheRootAndEmptiesTheRegistry) {
    EventManager manager;
    manager.SetRoot(registry);
    manager.Update();
    manager.Update();
    log.clear();
    manager.Reset();
    EXPECT_EQ(log, (CallLog{"EventRoot.RequestLeave", "EventRoot.Terminate"}));
    EXPECT_EQ(manager.GetPolicyKind(), -1);
    EXPECT_FALSE(manager.HasRunner());
    EXPECT_TRUE(registry->empty());
    EXPECT_TRUE(root.expired()); // the registry held the only owning reference
    manager.Update();            // no policy: nothing happens
}

TEST_F(EventManagerTest, ResetWithoutRootLeavesNoPolicy) {
    EventManager manager;
    manager.SetPolicy(static_cast<int32_t>(EventPolicyKind::Run));
    manager.Reset();
    EXPECT_EQ(manager.GetPolicyKind(), -1);
    EXPECT_FALSE(manager.HasRunner());
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, SetPolicyOutsideTheKindsRemovesThePolicy) {
    EventManager manager;
    manager.SetRoot(registry);
    for (int32_t kind : {0, 1, 2, 3}) {
        manager.SetPolicy(kind);
        EXPECT_EQ(manager.GetPolicyKind(), kind);
    }
    for (int32_t kind : {-1, 4, 100}) {
        manager.SetPolicy(2);
        manager.SetPolicy(kind);
        EXPECT_EQ(manager.GetPolicyKind(), -1) << kind;
    }
    manager.Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, TerminatePolicyHandsOverToEnter) {
    EventManager manager;
    manager.SetRoot(registry);
    manager.SetPolicy(static_cast<int32_t>(EventPolicyKind::Terminate));
    manager.Update();
    EXPECT_EQ(log, (CallLog{"EventRoot.RequestLeave", "EventRoot.Terminate"}));
    EXPECT_EQ(root.lock()->GetState(), EventState::Terminated);
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::Enter));
}

TEST_F(EventManagerTest, ANewRootReleasesTheEarlierRunnerWhichEmptiesItsRegistry) {
    EventManager manager;
    manager.SetRoot(registry);
    auto second = std::make_shared<EventRegistry>();
    (*second)["EventRoot"] = std::make_shared<RecordingLeaf>("EventRoot", &log);
    manager.SetRoot(second);
    EXPECT_TRUE(registry->empty());
    EXPECT_EQ(second->size(), 1u);
    manager.Update();
    EXPECT_EQ(log, (CallLog{"EventRoot.Enter"}));
}

TEST_F(EventManagerTest, AManagerWithoutHolderDoesNothing) {
    HeapFaults::FailNextAllocations(1);
    EventManager manager;
    manager.SetRoot(registry);
    manager.Update();
    manager.SetPolicy(0);
    manager.Update();
    manager.Reset();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.GetPolicyKind(), -1);
    EXPECT_FALSE(manager.HasRunner());
    EXPECT_EQ(registry->size(), 1u);
}

TEST_F(EventManagerTest, AFailedPolicyAllocationLeavesNoPolicy) {
    EventManager manager;
    manager.SetRoot(registry);
    HeapFaults::FailNextAllocations(1);
    manager.SetPolicy(static_cast<int32_t>(EventPolicyKind::Run));
    EXPECT_EQ(manager.GetPolicyKind(), -1);
    manager.Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, AGoneRegistryMakesTheStepsDoNothing) {
    EventManager manager;
    manager.SetRoot(registry);
    registry.reset();
    manager.Update();
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::WaitReady));
    manager.Update();
    EXPECT_EQ(manager.GetPolicyKind(), static_cast<int32_t>(EventPolicyKind::WaitReady));
    manager.Reset();
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace Vantor::System::Event
