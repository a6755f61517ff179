#include "engine/graphics/EffectNode.h"

#include "engine/graphics/Emitter.h"
#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/SpriteRenderer.h"
#include "tools/LayoutFileWriter.h"

#include <gtest/gtest.h>

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/SpriteMaterial.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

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

// What the recording emitters of one test saw.
struct EffectNodeTestLog {
    int32_t updates = 0;
    int32_t draws = 0;
    int32_t rewinds = 0;
    int32_t refreshes = 0;
    int64_t speed = -1;
    std::vector<uint32_t> userValuesSeen;
    bool finished = true;
};

class EffectNodeTestEmitter final : public Emitter {
public:
    explicit EffectNodeTestEmitter(EffectNodeTestLog* log) : m_log(log) {}

    static Emitter* Make(const uint8_t*, int32_t, void* context) {
        void* item = TakeEmitter();
        return item != nullptr ? new (item) EffectNodeTestEmitter(static_cast<EffectNodeTestLog*>(context)) : nullptr;
    }

    const SpriteMaterial& GetDrawState() const override { return material; }
    const SpriteVertex* GetVertices() const override { return vertices; }
    bool DrawsItself() const override { return true; }
    void DrawSelf(Kestra::EmDrawContext&) override { ++m_log->draws; }
    int64_t GetFirstKey() const override { return 0; }
    int64_t GetSecondKey() const override { return 0; }
    void Release() override {
        this->~EffectNodeTestEmitter();
        SpriteRenderer::GetInstance().GetEmitterPool().Give(this);
    }
    int32_t GetKind() const override { return 9; }
    void Rewind() override { ++m_log->rewinds; }
    void Update() override {
        ++m_log->updates;
        m_log->userValuesSeen.push_back(m_userValue);
    }
    void SetContext(void*) override {}
    void SetTechnique(int32_t, int32_t) override {}
    void AdvanceClock(int64_t) override {}
    void SetClock(int64_t) override {}
    void SetClockSpeed(int64_t value) override { m_log->speed = value; }
    bool IsDrawable() const override { return true; }
    bool IsFinished() const override { return m_log->finished; }
    void Refresh() override { ++m_log->refreshes; }
    float GetRate() const override { return 2.0f; }
    uint32_t GetUserValue() const override { return m_userValue; }
    void SetUserData(uint32_t value, void*) override { m_userValue = value; }
    Emitter* Clone() const override { return Make(nullptr, 0, m_log); }

    SpriteMaterial material;
    SpriteVertex vertices[4];

private:
    EffectNodeTestLog* m_log;
    uint32_t m_userValue = 0;
};

// 0 -> {1, 2}; every scene carries an emitter.
std::vector<uint8_t> EffectNodeTestEmitterLayout() {
    ::Velk::Tools::LayoutFileSpec spec;
    spec.nodes.resize(1);
    spec.nodes[0].name = "emitter";
    spec.scenes = {{"root", 0, 0, {1, 2}}, {"left", 0, 0, {}}, {"right", 0, 0, {}}};
    return ::Velk::Tools::WriteLayoutFile(spec);
}

class EffectNodeEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const SpritePoolSizes sizes{8, 5, 8, 16, 8, 4};
        SpriteRenderer::GetInstance().Initialize(&sizes);
        SetEmitterCreator(&EffectNodeTestEmitter::Make);
        m_layout = EffectNodeTestEmitterLayout();
        ASSERT_TRUE(LayoutFile::CheckLayoutFile(m_layout.data(), m_layout.size(), nullptr));
    }
    void TearDown() override {
        SetEmitterCreator(nullptr);
        SpriteRenderer::GetInstance().Finalize();
    }

    std::vector<uint8_t> m_layout;
    EffectNodeTestLog m_log;
};

TEST_F(EffectNodeEmitterTest, TreesThatCannotBeCompletedAreGivenBackWhole) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    EffectNode* first = EffectNode::Create(m_layout.data(), 0, &m_log);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3, m_log.refreshes); // each emitter refreshed once made
    // Two nodes left: a second tree of three cannot be completed, nor can a clone.
    EXPECT_EQ(nullptr, EffectNode::Create(m_layout.data(), 0, &m_log));
    EXPECT_EQ(3, renderer.GetNodePool().GetInUseCount());
    EXPECT_EQ(3, renderer.GetEmitterPool().GetInUseCount());
    EXPECT_EQ(nullptr, first->Clone());
    EXPECT_EQ(3, renderer.GetNodePool().GetInUseCount());
    EXPECT_EQ(3, renderer.GetEmitterPool().GetInUseCount());

    EffectNode* leaf = first->FindDescendant("right");
    ASSERT_NE(nullptr, leaf);
    EffectNode* copy = leaf->Clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("right", copy->GetName());
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_NE(nullptr, copy->GetEmitter());
    EXPECT_EQ(first->GetChild(0), first->FindChild("left"));
    EXPECT_EQ(nullptr, first->FindChild("emitter"));
    copy->Release();
    first->Release();
    EXPECT_EQ(0, renderer.GetNodePool().GetInUseCount());
    EXPECT_EQ(0, renderer.GetEmitterPool().GetInUseCount());
}

TEST_F(EffectNodeEmitterTest, ADelayedEntryIsDrawnOnceItsClockReachesTheDelay) {
    EffectNode* tree = EffectNode::Create(m_layout.data(), 1, &m_log);
    ASSERT_NE(nullptr, tree);
    EffectNodeGroup* group = CreateEffectNodeGroup();
    ASSERT_NE(nullptr, group);
    group->Add(tree, 1, 0, 2.0f);
    std::vector<uint64_t> packets(1 << 14, 0);
    std::vector<CommandBlockEntry> blocks(64);
    auto writer = std::make_unique<FixedCommandWriter>();
    writer->SetBuffers(packets.data(), blocks.data());
    Kestra::EmDrawContext context;
    context.commandContext.AttachWriter(std::move(writer));
    const int32_t expectedDraws[] = {0, 1, 2, 3};
    const int32_t expectedUpdates[] = {0, 0, 1, 2};
    for (int step = 0; step < 4; ++step) {
        group->Update(1, 0);
        group->DrawEntries(context, 1, 0, 0);
        EXPECT_EQ(expectedDraws[step], m_log.draws) << step;
        EXPECT_EQ(expectedUpdates[step], m_log.updates) << step;
    }
    m_log.finished = false;
    EXPECT_EQ(0, group->AllFinished(1, 0));
    EXPECT_EQ(1, group->AllFinished(2, 0)); // nothing selected
    context.commandContext.Release();
    group->Delete();
    tree->Release();
}

TEST_F(EffectNodeEmitterTest, UpdatesHandTheUserValueDownForOneUpdate) {
    EffectNode* root = EffectNode::Create(m_layout.data(), 0, &m_log);
    ASSERT_NE(nullptr, root);
    int marker = 0;
    root->SetUserData(7, &marker);
    root->GetChild(1)->SetUserData(3, nullptr);
    root->Update();
    // The root's emitter gets 1, the left child 7 (its own is 0), the right child keeps its 3;
    // emitters of the children see 1 from their node.
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1}), m_log.userValuesSeen);
    EXPECT_EQ(0u, root->GetChild(0)->GetUserValue());
    EXPECT_EQ(3u, root->GetChild(1)->GetUserValue());
    EXPECT_EQ(0u, root->GetEmitter()->GetUserValue());

    root->SetClockSpeedDivisor(0); // ignored
    EXPECT_EQ(-1, m_log.speed);
    root->SetClockSpeedDivisor(4); // rate 2 / 4
    EXPECT_EQ(int64_t{1} << 31, m_log.speed);
    root->SetClockSpeedFloat(std::nanf(""));
    EXPECT_EQ(0, m_log.speed);

    root->ChangeFlags(EffectNodeFlag::kHidden, true);
    root->GetTransform()->x = 5.0f;
    const int32_t refreshes = m_log.refreshes;
    root->Rewind();
    EXPECT_EQ(0u, root->GetFlags());
    EXPECT_EQ(0.0f, root->GetTransform()->x);
    EXPECT_EQ(3, m_log.rewinds);
    EXPECT_EQ(refreshes + 3, m_log.refreshes);
    root->Release();
}

} // namespace
} // namespace Vantor
