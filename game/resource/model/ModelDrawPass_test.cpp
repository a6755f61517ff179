#include "game/resource/model/ModelDrawPass.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MotionPlayer.h"
#include "game/resource/form/track/BgModel.h"
#include "game/resource/model/BgAnimator.h"
#include "tools/MotionSetImageWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

struct DrawRecord {
    uintptr_t mesh;
    float worldX;
    uint32_t flags;
    MaterialSet* materials;
};
std::vector<DrawRecord> g_draws;

void RecordMesh(Kestra::EmDrawContext& context, MeshInstance* mesh, const ModelDrawPass& /*pass*/) {
    g_draws.push_back({reinterpret_cast<uintptr_t>(mesh), context.viewState.world.m[3][0], context.modelDrawFlags,
                       context.currentMaterialSet});
}

MeshInstance* FakeMesh(uintptr_t id) {
    return reinterpret_cast<MeshInstance*>(id);
}

Matrix44 Translation(float x) {
    Matrix44 m = Matrix44::Identity();
    m.m[3][0] = x;
    return m;
}

class ModelDrawPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_draws.clear();
        ModelDrawPass::meshDrawer = &RecordMesh;
        // Node 0 has no mesh group; node 1 group 0 (bone 1); node 2 group 1 (bone 5, beyond the palette).
        m_model.nodes = {-1, 0, 1};
        m_model.groups = {{1, {FakeMesh(0x10), nullptr, FakeMesh(0x20)}}, {5, {FakeMesh(0x30)}}};
        m_bones[0] = Translation(100.0f);
        m_bones[1] = Translation(10.0f);
    }
    void TearDown() override { ModelDrawPass::meshDrawer = nullptr; }

    Kestra::EmDrawContext m_context;
    ModelSubModel m_model;
    Matrix44 m_bones[2];
};

TEST_F(ModelDrawPassTest, RigidAndSkinnedPassesPlaceTheGroups) {
    ModelDrawPass pass;
    ModelDrawPass::Begin(pass, m_context, Translation(1.0f), 2, m_bones, nullptr);
    ASSERT_EQ(1, pass.Prepare(m_model));
    EXPECT_EQ(1, DrawModelNode(0, pass)); // no mesh group: nothing drawn
    EXPECT_TRUE(g_draws.empty());
    EXPECT_EQ(1, DrawModelNode(1, pass));
    EXPECT_EQ(1, DrawModelNode(2, pass));
    ASSERT_EQ(3u, g_draws.size());
    EXPECT_EQ(0x10u, g_draws[0].mesh);
    EXPECT_FLOAT_EQ(11.0f, g_draws[0].worldX); // bone 1 x world
    EXPECT_EQ(0x20u, g_draws[1].mesh);          // the absent mesh is skipped
    EXPECT_FLOAT_EQ(1.0f, g_draws[2].worldX);   // bone 5 is beyond the palette: the world alone
    EXPECT_EQ(0, m_context.worldFromPose);

    g_draws.clear();
    const int skin = 0;
    DrawSubModel(m_context, m_model, Translation(3.0f), 2, m_bones, &skin);
    ASSERT_EQ(3u, g_draws.size());
    for (const DrawRecord& draw : g_draws) {
        EXPECT_FLOAT_EQ(3.0f, draw.worldX); // skinned: the world for every node
    }
    EXPECT_EQ(1, m_context.worldFromPose);
}

TEST_F(ModelDrawPassTest, OverrideFlagsComeBackAfterEveryPass) {
    MaterialSet* own = reinterpret_cast<MaterialSet*>(0x40);
    const struct {
        uint32_t before;
        MaterialSet* subModelSet;
        uint32_t during;
    } cases[] = {
        {ModelDrawFlag::kExternalMaterials, own, ModelDrawFlag::kExternalMaterials},
        {ModelDrawFlag::kExternalMaterials, nullptr, 0},
        {ModelDrawFlag::kBindTextures, own, 0}, // the sub-model has no texture pack
        {0, own, 0},
        {ModelDrawFlag::kExternalMaterials | ModelDrawFlag::kBindTextures | ModelDrawFlag::kCull, own,
         ModelDrawFlag::kExternalMaterials | ModelDrawFlag::kCull},
    };
    for (const auto& c : cases) {
        g_draws.clear();
        m_context.modelDrawFlags = c.before;
        m_context.currentMaterialSet = nullptr;
        m_model.materials = c.subModelSet;
        DrawSubModel(m_context, m_model, Translation(0.0f), 2, m_bones, nullptr);
        ASSERT_FALSE(g_draws.empty());
        EXPECT_EQ(c.during, g_draws[0].flags) << c.before;
        EXPECT_EQ(c.before, m_context.modelDrawFlags) << c.before;
        if ((c.before & ModelDrawFlag::kExternalMaterials) != 0) {
            EXPECT_EQ(c.subModelSet, g_draws[0].materials);
        }
    }
}

std::vector<uint8_t> OneMotion(uint32_t frames) {
    ::Velk::Tools::MotionSetImageWriter writer;
    writer.nodes.push_back({"ROOT"});
    ::Velk::Tools::MotionSetMotion motion;
    motion.frameCount = frames;
    ::Velk::Tools::MotionSetTrack track;
    ::Velk::Tools::MotionSetChannel channel;
    channel.frames = {0};
    channel.values = {{0.0f, 0.0f, 0.0f, 1.0f}};
    track.channels.push_back(channel);
    motion.tracks.push_back(track);
    writer.motions.push_back(motion);
    return writer.Write();
}

TEST_F(ModelDrawPassTest, BackgroundAnimatorAnswersForAGoneBackgroundAndMissingPlayers) {
    const std::vector<uint8_t> image = OneMotion(30);
    auto background = std::make_shared<BgModel>();
    MotionPlayer* raw = MotionPlayer::Create(image.data(), image.size());
    ASSERT_NE(nullptr, raw);
    raw->SetMotion(0);
    background->motions.push_back(std::shared_ptr<MotionPlayer>(raw, MotionPlayer::Destroy));
    background->world = Translation(7.0f);
    BgGroup group;
    group.selected = "A";
    group.transform = Translation(8.0f); // no instance: the animator leaves it as it is
    group.patterns["A"] = BgGroupEntry{-1, std::make_shared<ModelSubModel>(m_model)};
    group.patterns["B"] = BgGroupEntry{0, nullptr};
    background->groups["hair"] = group;
    background->mainModels["base"] = std::make_shared<ModelSubModel>(m_model);
    background->mainModels["unbuilt"] = nullptr;

    BgAnimatorHolder holder(background);
    BgAnimator& animator = *holder.animator;
    EXPECT_EQ(-1, animator.Step()); // motion index -1: no player, nothing posed
    EXPECT_EQ(0, animator.SetFrame(4.0f));
    EXPECT_FLOAT_EQ(0.0f, raw->GetFrame());
    animator.motionIndex = 0;
    EXPECT_EQ(0, animator.SetFrame(4.0f));
    EXPECT_EQ(0, animator.Step());
    EXPECT_FLOAT_EQ(5.0f, raw->GetFrame());
    EXPECT_FLOAT_EQ(raw->GetEndFrame(), animator.GetEndFrame(0));
    EXPECT_FLOAT_EQ(-1.0f, animator.GetEndFrame(1)); // beyond the motion list
    EXPECT_EQ(nullptr, animator.ApplyMotion(3));

    animator.DrawMainModels(m_context); // the built main model only
    EXPECT_EQ(3u, g_draws.size());
    g_draws.clear();
    animator.DrawGroupModels(m_context);
    ASSERT_EQ(3u, g_draws.size());
    EXPECT_FLOAT_EQ(8.0f, g_draws[0].worldX); // the group transform; no palette without an instance

    background.reset(); // the animator does not keep it alive
    EXPECT_EQ(-1, animator.Step());
    EXPECT_EQ(-1, animator.SetFrame(1.0f));
    EXPECT_FLOAT_EQ(-1.0f, animator.GetEndFrame(0));
    g_draws.clear();
    animator.DrawMainModels(m_context);
    animator.DrawGroupModels(m_context);
    EXPECT_TRUE(g_draws.empty());
}

} // namespace
} // namespace Vantor::Velk
