#include "engine/effect/LayoutNode.h"

#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/SpriteRenderer.h"
#include "tools/LayoutFileWriter.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

class LayoutNodeTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteRenderer::GetInstance().Initialize(nullptr); }
    void TearDown() override { SpriteRenderer::GetInstance().Finalize(); }

    // One node: a linear position track with keys at 0, 10, 20 (x = 0, 10, 20), the given length and
    // loop flag; the scale track gives an angle.
    std::vector<uint8_t> MakeLayout(int16_t length, bool loop, float angle = 0.0f,
                                    std::array<float, 4> rect = {-1, -1, 1, 1}) {
        ::Velk::Tools::LayoutFileSpec spec;
        ::Velk::Tools::LayoutNodeSpec node;
        node.length = length;
        node.rect = rect;
        node.position = ::Velk::Tools::MakeLayoutTrack(length, loop, {0, 10, 20});
        for (size_t i = 0; i < node.position->keys.size(); ++i) {
            node.position->keys[i].interpolation = 1;
            node.position->keys[i].value[0] = 10.0f * static_cast<float>(i);
        }
        node.scale = ::Velk::Tools::MakeLayoutTrack(length, loop, {0});
        node.scale->keys[0].value = {1, 1, 1, 1, angle, 0, 0, 0};
        spec.nodes.push_back(node);
        spec.scenes.push_back({"scene", 0, 0, {}});
        return ::Velk::Tools::WriteLayoutFile(spec);
    }

    LayoutNode* Load(const std::vector<uint8_t>& layout) {
        EXPECT_TRUE(LayoutFile::CheckLayoutFile(layout.data(), layout.size(), nullptr));
        LayoutNode* node = LayoutNode::Take();
        EXPECT_EQ(node->Load(0, layout.data()), 0);
        return node;
    }
};

TEST_F(LayoutNodeTest, LoadRefusesIndexesOutsideTheTable) {
    const std::vector<uint8_t> layout = MakeLayout(30, true);
    LayoutNode* node = LayoutNode::Take();
    EXPECT_EQ(node->Load(1, layout.data()), -4);
    EXPECT_EQ(node->Load(-1, layout.data()), -4);
    EXPECT_EQ(node->Load(0, nullptr), -4); // no current file yet
    EXPECT_EQ(node->Load(0, layout.data()), 0);
    EXPECT_NE(node->GetStateWord() & (1u << 16), 0u); // track 0 present
    node->Release();
    EXPECT_EQ(SpriteRenderer::GetInstance().GetEmitterPool().GetInUseCount(), 0);
}

TEST_F(LayoutNodeTest, LoopingTrackBlendsTowardTheFirstKeyAndWraps) {
    const std::vector<uint8_t> layout = MakeLayout(30, true);
    LayoutNode* node = Load(layout);
    node->SetClock(int64_t{24} << 32);
    node->Update(); // + 1 frame: 25, between the key at 20 and the first key (over the rest of the length)
    EXPECT_EQ(node->GetTrack(0).keyIndex, 2);
    EXPECT_FLOAT_EQ(node->GetPosition()[0], 20.0f + (0.0f - 20.0f) * 0.5f);
    node->SetClock(int64_t{30} << 32);
    node->Update(); // 31 wraps to 1
    EXPECT_EQ(node->GetTrack(0).time, int64_t{1} << 32);
    EXPECT_EQ(node->GetTrack(0).loopCount, 1);
    EXPECT_EQ(node->GetTrack(0).keyIndex, 0);

    node->SetClockSpeed(-(int64_t{2} << 32));
    node->Update(); // -1: lands on the length, one pass fewer
    EXPECT_EQ(node->GetTrack(0).time, int64_t{30} << 32);
    EXPECT_EQ(node->GetTrack(0).loopCount, 0);
    node->Release();
}

TEST_F(LayoutNodeTest, TracksWithoutLoopStopAtTheirLength) {
    const std::vector<uint8_t> layout = MakeLayout(30, false);
    LayoutNode* node = Load(layout);
    node->SetClockSpeed(int64_t{1} << 31); // half a frame per step
    node->Update();
    EXPECT_EQ(node->GetTrack(0).time, int64_t{1} << 31);
    EXPECT_FALSE(node->IsFinished());
    node->SetClock(int64_t{40} << 32);
    node->Update();
    EXPECT_EQ(node->GetTrack(0).time, int64_t{30} << 32);
    EXPECT_EQ(node->GetTrack(0).loopCount, 1);
    node->Update();
    EXPECT_TRUE(node->IsFinished());
    node->SetNodeFlags(LayoutNodeFlag::kRewind, true);
    node->Update(); // every time moves back by the node length
    EXPECT_FALSE(node->IsFinished());
    node->SetNodeFlags(LayoutNodeFlag::kPaused, true);
    EXPECT_TRUE(node->IsFinished());
    node->Release();
}

TEST_F(LayoutNodeTest, ALoopingTrackOfLengthZeroDoesNotDivide) {
    const std::vector<uint8_t> layout = MakeLayout(0, true);
    LayoutNode* node = Load(layout);
    node->Update();
    EXPECT_EQ(node->GetTrack(0).time, 0);
    EXPECT_EQ(node->GetTrack(0).loopCount, 1);
    EXPECT_FLOAT_EQ(node->GetPosition()[0], 0.0f); // held at time 0
    node->Release();
}

TEST_F(LayoutNodeTest, QuadFollowsRectangleAngleAndCurrentTransform) {
    const std::vector<uint8_t> turned = MakeLayout(30, false, 90.0f, {0, 0, 10, 0});
    LayoutNode* node = Load(turned);
    EXPECT_TRUE(node->IsDrawable());
    // Angle 90 turns the corner offset (10, 0) into (0, 10).
    EXPECT_NEAR(node->GetQuad()[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(node->GetQuad()[1].y, 10.0f, 1e-4f);
    EXPECT_EQ(node->GetTechniqueId(0), SpriteRenderer::GetInstance().GetTechnique(0));
    node->Release();

    const std::vector<uint8_t> empty = MakeLayout(30, false, 0.0f, {0, 0, 0, 0});
    LayoutNode* nothing = Load(empty);
    EXPECT_FALSE(nothing->IsDrawable());
    nothing->Release();
}

} // namespace
} // namespace Vantor
