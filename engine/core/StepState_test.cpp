#include "engine/core/StepState.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(StepStateTest, FreshStateIsAtStepZeroAndUnlinked) {
    std::shared_ptr<StepState> state = StepState::Create();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->baseStep, 0);
    EXPECT_EQ(state->currentStep, 0);
    EXPECT_TRUE(state->link.expired());
    state->SetStep(state->currentStep + 1);
    EXPECT_EQ(state->currentStep, 1);
}

TEST(StepStateTest, SettingAStepResetsTheWholeChainToTheirBases) {
    auto a = StepState::Create();
    auto b = StepState::Create();
    auto c = StepState::Create();
    c->baseStep = 2;
    a->link = b;
    b->link = c;
    b->SetStep(7); // also puts c at its base
    c->SetStep(9);
    EXPECT_EQ(b->currentStep, 7);
    EXPECT_EQ(c->currentStep, 9);

    a->SetStep(5);
    EXPECT_EQ(a->currentStep, 5);
    EXPECT_EQ(b->currentStep, 0);
    EXPECT_EQ(c->currentStep, 2);

    b->SetStep(3);
    c->SetStep(4);
    a->SetStep(5); // the same step again still resets the chain
    EXPECT_EQ(b->currentStep, 0);
    EXPECT_EQ(c->currentStep, 2);
}

TEST(StepStateTest, ReleasedLinkTargetIsIgnored) {
    auto a = StepState::Create();
    auto b = StepState::Create();
    a->link = b;
    std::weak_ptr<StepState> watch = b;
    b.reset();
    EXPECT_TRUE(watch.expired()); // the link did not keep it alive
    a->SetStep(4);
    EXPECT_EQ(a->currentStep, 4);
}

TEST(StepStateTest, CreateAnswersEmptyWhenTheHeapIsExhausted) {
    HeapFaults::FailNextAllocations(1);
    EXPECT_FALSE(StepState::Create());
    EXPECT_TRUE(StepState::Create());
}

} // namespace
} // namespace Vantor
