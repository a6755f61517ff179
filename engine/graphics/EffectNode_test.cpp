#include "engine/graphics/EffectNode.h"

#include "engine/graphics/Emitter.h"
#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/SpriteRenderer.h"
#include "tools/LayoutFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor {
namespace {

// A tree: 0 -> {1, 2}, 2 -> {3}; names "n0".."n3", the last padded beyond 32 characters apart.
std::vector<uint8_t> EffectNodeTestLayout() {
    ::Velk::Tools::LayoutFileSpec spec;
    spec.scenes = {{"n0", 0, -1, {1, 2}}, {"n1", 0, -1, {}}, {"n2", 0x10000, -1, {3}}, {"n3", 0, -1, {}}};
    return ::Velk::Tools::WriteLayoutFile(spec);
}

class EffectNodeTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteRenderer::GetInstance().Initialize(nullptr); }
    void TearDown() override { SpriteRenderer::GetInstance().Finalize(); }
};

TEST_F(EffectNodeTest, CreateBuildsTheTreeFromThePoolAndReleaseReturnsIt) {
    const std::vector<uint8_t> layout = EffectNodeTestLayout();
    ASSERT_TRUE(LayoutFile::CheckLayoutFile(layout.data(), layout.size(), nullptr));
    EXPECT_EQ(EffectNode::Create(layout.data(), 4, nullptr), nullptr);
    EXPECT_EQ(EffectNode::Create(layout.data(), -1, nullptr), nullptr);
    EXPECT_EQ(SpriteRenderer::GetInstance().GetNodePool().GetInUseCount(), 0);
    EffectNode* root = EffectNode::Create(layout.data(), 0, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(SpriteRenderer::GetInstance().GetNodePool().GetInUseCount(), 4);
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_STREQ(root->GetChild(1)->GetName(), "n2");
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_EQ(root->GetChild(1)->GetFirstChild()->GetParent(), root->GetChild(1));
    EXPECT_EQ(root->GetChild(1)->GetFlags(), 0x10000u);
    EXPECT_EQ(root->IsFinished(), 1); // no emitters anywhere
    root->Release();
    EXPECT_EQ(SpriteRenderer::GetInstance().GetNodePool().GetInUseCount(), 0);
}

TEST_F(EffectNodeTest, GroupSelectsEntriesAndWaitsForTheirDelay) {
    const std::vector<uint8_t> layout = EffectNodeTestLayout();
    EffectNode* a = EffectNode::Create(layout.data(), 1, nullptr);
    EffectNode* b = EffectNode::Create(layout.data(), 3, nullptr);
    EffectNodeGroup* group = EffectNodeGroup::Create();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->AllFinished(1, 0), 1); // no entries selected
    group->Add(a, 0, 0, 2.0f);
    group->Add(a, 1, 2, 0.0f); // already present: not added twice
    group->Add(b, 6, 0, 0.0f);
    EXPECT_EQ(group->Count(), 2);
    EXPECT_EQ(group->Contains(b), 1);

    struct SelectCase {
        uint32_t entryMask;
        uint32_t mask;
        int32_t mode;
        bool selected;
    };
    const SelectCase cases[] = {{6, 2, 0, true}, {6, 1, 0, false}, {6, 7, 1, true}, {6, 2, 1, false},
                                {0, 0, 1, true}, {6, 6, 2, true},  {6, 7, 2, false}, {6, 0, 3, true},
                                {6, 6, 4, false}};
    for (const SelectCase& c : cases) {
        EXPECT_EQ(EffectNodeGroup::Selects(c.entryMask, c.mask, c.mode), c.selected)
            << c.entryMask << " " << c.mask << " " << c.mode;
    }
    group->Update(0, 1); // entry of mask 0: its clock runs toward the 2.0 delay
    group->Update(0, 1);
    group->Remove(0, 1); // exactly the entries whose mask is 0
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(group->Contains(a), 0);
    const int32_t listNodes = SpriteRenderer::GetInstance().GetListNodePool().GetInUseCount();
    EXPECT_EQ(listNodes, 3); // two sentinels and one entry
    group->Delete();
    EXPECT_EQ(SpriteRenderer::GetInstance().GetListNodePool().GetInUseCount(), 0);
    a->Release();
    b->Release();
}

} // namespace
} // namespace Vantor
