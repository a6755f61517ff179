#include "game/resource/GlobalRandom.h"
#include "game/resource/RepeatStepper.h"
#include "game/resource/RouletteCarryover.h"
#include "game/resource/SharedEffectGroup.h"

#include "engine/core/RandomGenerator.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/EffectNode.h"
#include "engine/graphics/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

// The steps (1-based) at which a stepper reports a change, up to `steps`.
std::vector<int> SharedObjectsChangeSteps(RepeatStepper& stepper, int steps) {
    std::vector<int> changes;
    for (int step = 1; step <= steps; ++step) {
        stepper.Step();
        if (stepper.changed != 0) {
            changes.push_back(step);
        }
    }
    return changes;
}

TEST(RepeatStepperTest, ReportsTheFirstChangeAtTheStartTimeAndThenEveryDelayPlusOne) {
    RepeatStepper stepper;
    EXPECT_EQ(0.0f, stepper.Step()); // inactive
    stepper.Start(1.0f);
    EXPECT_EQ((std::vector<int>{31, 36, 41, 46}), SharedObjectsChangeSteps(stepper, 48));
    stepper.paused = 1;
    const float value = stepper.value;
    EXPECT_EQ(value, stepper.Step());
    stepper.Stop();
    EXPECT_EQ(value, stepper.Step());
}

TEST(RepeatStepperTest, ARampSlowsTheFirstChangesAndALengthOfZeroNeverDivides) {
    RepeatStepper stepper;
    stepper.Start(1.0f);
    stepper.startRate = stepper.rate = 0.25f;
    stepper.rampStart = 60.0f;
    stepper.rampLength = 60.0f;
    const std::vector<int> changes = SharedObjectsChangeSteps(stepper, 140);
    ASSERT_FALSE(changes.empty());
    EXPECT_GT(changes[0], 31); // a quarter step per step: the integer part moves later
    EXPECT_EQ(1.0f, stepper.rate);
    // From step 120 on one change per step plus the delay.
    std::vector<int> late;
    for (int step : changes) {
        if (step > 121) {
            late.push_back(step);
        }
    }
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ(5, late[1] - late[0]);

    RepeatStepper sudden;
    sudden.Start(1.0f);
    sudden.startRate = sudden.rate = 0.5f;
    sudden.rampStart = 40.0f; // length 0: the end rate from step 40 on
    for (int i = 0; i < 39; ++i) {
        sudden.Step();
    }
    EXPECT_EQ(0.5f, sudden.rate);
    sudden.Step();
    EXPECT_EQ(1.0f, sudden.rate);
}

class SharedObjectsQueuedItem final : public SpriteDrawItem {
public:
    const SpriteMaterial& GetDrawState() const override { return m_material; }
    const SpriteVertex* GetVertices() const override { return m_vertices; }
    bool DrawsItself() const override { return false; }
    void DrawSelf(Kestra::EmDrawContext&) override {}
    int64_t GetFirstKey() const override { return 0; }
    int64_t GetSecondKey() const override { return 0; }

private:
    SpriteMaterial m_material;
    SpriteVertex m_vertices[4];
};

TEST(SharedGameObjectsTest, GlobalRandomCarryoverAndTheSharedGroup) {
    RandomGenerator** slot = GetGlobalRandom();
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(slot, GetGlobalRandom());
    CreateGlobalRandom();
    RandomGenerator* first = *slot;
    ASSERT_NE(nullptr, first);
    CreateGlobalRandom(); // replaces the generator
    EXPECT_NE(nullptr, *slot);

    EXPECT_EQ(nullptr, RouletteCarryover::GetInstance());
    {
        RouletteCarryover carryover;
        EXPECT_EQ(&carryover, RouletteCarryover::GetInstance());
        EXPECT_EQ(-1, carryover.lastResult);
        EXPECT_EQ(100, carryover.chance);
    }
    EXPECT_EQ(nullptr, RouletteCarryover::GetInstance());

    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    renderer.Initialize(nullptr);
    {
        SharedEffectGroup shared;
        EXPECT_EQ(&shared, SharedEffectGroup::GetInstance());
        std::vector<uint64_t> packets(1 << 14, 0);
        std::vector<CommandBlockEntry> blocks(64);
        auto writer = std::make_unique<FixedCommandWriter>();
        writer->SetBuffers(packets.data(), blocks.data());
        FixedCommandWriter* recording = writer.get();
        Kestra::EmDrawContext context;
        context.commandContext.AttachWriter(std::move(writer));
        SharedObjectsQueuedItem queued;
        ASSERT_TRUE(renderer.AddItem(&queued));
        shared.Draw(context); // no group yet: draws nothing, the queued sprite stays queued
        EXPECT_EQ(1, renderer.GetItemCount());
        EXPECT_EQ(packets.data(), recording->PacketPosition());
        ASSERT_TRUE(shared.CreateGroup());
        EXPECT_EQ(2, renderer.GetListNodePool().GetInUseCount());
        shared.Draw(context); // flushes what was queued
        EXPECT_EQ(0, renderer.GetItemCount());
        EXPECT_EQ(0, shared.GetGroup()->Count());
        EXPECT_NE(packets.data(), recording->PacketPosition());
        context.commandContext.Release();
    }
    EXPECT_EQ(nullptr, SharedEffectGroup::GetInstance());
    EXPECT_EQ(0, renderer.GetListNodePool().GetInUseCount()); // the group went with its holder
    renderer.Finalize();
}

} // namespace
} // namespace Vantor::Velk
