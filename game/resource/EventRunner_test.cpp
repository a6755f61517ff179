#include "game/resource/EventRunner.h"

#include "engine/core/Heap.h"
#include "game/spine/event/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

// A root double that records its life-cycle calls and answers IsReady with `ready`.
class RecordingRoot : public Event {
public:
    explicit RecordingRoot(std::vector<std::string>* log) : Event("EventRoot"), log(log) {}
    void AddChild(std::weak_ptr<Event>) override {}
    int64_t ChildCount() const override { return 0; }
    int32_t FindChild(const std::string&) override { return -1; }
    std::shared_ptr<Event> GetChild(int32_t) override { return {}; }
    void SetSubIndex(int32_t) override {}
    void Enter() override { log->push_back("Enter"); }
    void Activate() override { log->push_back("Activate:" + std::to_string(static_cast<int>(GetState()))); }
    void RequestLeave() override { log->push_back("RequestLeave"); }
    void Terminate() override { log->push_back("Terminate:" + std::to_string(static_cast<int>(GetState()))); }
    void Update() override { log->push_back("Update"); }
    int32_t IsReady() override { return ready; }
    int32_t ready = 0;
    std::vector<std::string>* log;
};

class EventRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = std::make_shared<EventRegistry>();
        auto made = std::make_shared<RecordingRoot>(&log);
        root = made;
        (*registry)["EventRoot"] = made;
    }
    std::vector<std::string> log;
    std::shared_ptr<EventRegistry> registry;
    std::weak_ptr<RecordingRoot> root;
};

TEST_F(EventRunnerTest, DrivesTheRootAndWritesItsState) {
    EventRunner runner(registry);
    runner.EnterRoot();
    EXPECT_EQ(root.lock()->GetState(), EventState::Entered);
    EXPECT_EQ(runner.PollRootReady(), 0);
    EXPECT_EQ(root.lock()->GetState(), EventState::Entered);
    root.lock()->ready = 1;
    EXPECT_EQ(runner.PollRootReady(), 1);
    EXPECT_EQ(root.lock()->GetState(), EventState::Active);
    runner.UpdateRoot();
    runner.TerminateRoot();
    EXPECT_EQ(root.lock()->GetState(), EventState::Terminated);
    // Activate runs in state 2 (ready); Terminate after the leave request (state 4).
    EXPECT_EQ(log, (std::vector<std::string>{"Enter", "Activate:2", "Update", "RequestLeave", "Terminate:4"}));
}

TEST_F(EventRunnerTest, AnyOtherReadyValueIsReturnedWithoutActivating) {
    EventRunner runner(registry);
    root.lock()->ready = 2;
    EXPECT_EQ(runner.PollRootReady(), 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventRunnerTest, AMissingRootIsInsertedEmptyAndNothingHappens) {
    registry->erase("EventRoot");
    EventRunner runner(registry);
    runner.EnterRoot();
    EXPECT_EQ(runner.PollRootReady(), 0);
    runner.UpdateRoot();
    runner.TerminateRoot();
    ASSERT_EQ(registry->count("EventRoot"), 1u);
    EXPECT_EQ(registry->at("EventRoot"), nullptr);
}

TEST_F(EventRunnerTest, AGoneRegistryMakesEveryOperationDoNothing) {
    auto runner = std::make_unique<EventRunner>(registry);
    auto keep = registry->at("EventRoot");
    registry.reset();
    runner->EnterRoot();
    EXPECT_EQ(runner->PollRootReady(), 0);
    runner->UpdateRoot();
    runner->TerminateRoot();
    runner.reset();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keep->GetState(), EventState::Idle);
}

TEST_F(EventRunnerTest, DestructionEmptiesTheRegistryAndDestroysItsEvents) {
    (*registry)["Other"] = std::make_shared<RecordingRoot>(&log);
    { EventRunner runner(registry); }
    EXPECT_TRUE(registry->empty());
    EXPECT_TRUE(root.expired());
}

TEST_F(EventRunnerTest, ARunnerWithoutHolderDoesNothing) {
    HeapFaults::FailNextAllocations(1);
    {
        EventRunner runner(registry);
        root.lock()->ready = 1;
        runner.EnterRoot();
        EXPECT_EQ(runner.PollRootReady(), 0);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(registry->size(), 1u);
}

} // namespace
} // namespace Vantor::System::Event
