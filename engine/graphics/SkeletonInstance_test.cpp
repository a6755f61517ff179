#include "engine/graphics/SkeletonInstance.h"

#include "engine/core/model/ModelInstanceRegistries.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/PartSet.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/MotionPlayer.h"
#include "tools/MotionSetImageWriter.h"
#include "tools/SkeletonImageWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::GeometryIndexListSpec;
using Velk::Tools::GeometryMeshSpec;
using Velk::Tools::GeometryPartSpec;
using Velk::Tools::GeometrySpec;
using Velk::Tools::SkeletonImageConstraint;
using Velk::Tools::SkeletonImageLocator;
using Velk::Tools::SkeletonImageNode;
using Velk::Tools::SkeletonImageTransform;
using Velk::Tools::SkeletonImageWriter;

struct InstanceDeleter {
    void operator()(SkeletonInstance* instance) const { SkeletonInstance::Delete(instance); }
};
using InstancePtr = std::unique_ptr<SkeletonInstance, InstanceDeleter>;

SkeletonImageTransform At(float x, float y, float z) {
    SkeletonImageTransform transform;
    transform.translation = {x, y, z, 1};
    return transform;
}

// Ten nodes: 0 root, 1 and 2 under 0, 3 under 1, 4 under 3, the rest under the root.
SkeletonImageWriter TenNodes() {
    SkeletonImageWriter writer;
    const int16_t parents[10] = {-1, 0, 0, 1, 3, 0, 0, 0, 0, 0};
    for (int16_t i = 0; i < 10; ++i) {
        writer.nodes.push_back({"n" + std::to_string(i), parents[i], At(static_cast<float>(i), 0, 0)});
    }
    return writer;
}

class SkeletonInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        RenderManagerParams params;
        params.textureTableSize = 4;
        params.samplerPoolSize = 4;
        params.vertexBufferTableSize = 8;
        params.indexBufferTableSize = 8;
        RenderManager::GetInstance().Initialize(params);
    }
    void TearDown() override {
        RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
        m_device.Destroy();
    }
    InstancePtr Create(const SkeletonImageWriter& writer) {
        m_images.push_back(writer.Write());
        return InstancePtr(SkeletonInstance::Create(m_images.back().data(), m_images.back().size()));
    }

    PublishedTestDevice m_device;
    GpuObjectManager m_objects;
    ModelInstanceRegistries m_registries;
    std::vector<std::vector<uint8_t>> m_images;
};

void ExpectLanes(const float (&actual)[4], std::array<float, 4> expected, float tolerance = 1e-5f) {
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_NEAR(expected[static_cast<size_t>(lane)], actual[lane], tolerance) << "lane " << lane;
    }
}

TEST(ComposeTransformTest, PlacesTheLocalTransformUnderTheParent) {
    const float s = std::sqrt(0.5f);
    BoneTransform parent;
    std::memcpy(parent.position, std::array<float, 4>{1, 2, 3, 1}.data(), 16);
    std::memcpy(parent.rotation, std::array<float, 4>{0, 0, s, s}.data(), 16); // 90 degrees about z
    std::memcpy(parent.scale, std::array<float, 4>{2, 3, 4, 1}.data(), 16);
    BoneTransform local;
    std::memcpy(local.position, std::array<float, 4>{1, 0, 0, 0}.data(), 16);
    std::memcpy(local.scale, std::array<float, 4>{0.5f, 1, 1, 2}.data(), 16);

    const BoneTransform world = ComposeTransform(parent, local);
    ExpectLanes(world.position, {1, 4, 3, 1}); // (2, 0, 0) turned onto y
    // An identity local rotation keeps the parent's bit for bit.
    EXPECT_EQ(0, std::memcmp(world.rotation, parent.rotation, 16));
    ExpectLanes(world.scale, {1, 3, 4, 2});

    // A zero local translation keeps the parent's position; a turned local rotation composes.
    std::memset(local.position, 0, 16);
    std::memcpy(local.rotation, std::array<float, 4>{0, 0, s, s}.data(), 16);
    const BoneTransform turned = ComposeTransform(parent, local);
    EXPECT_EQ(0, std::memcmp(turned.position, parent.position, 16));
    ExpectLanes(turned.rotation, {0, 0, 1, 0});
}

TEST_F(SkeletonInstanceTest, StartsFromTheRestPoseWithWorldMatricesAndSkinning) {
    SkeletonImageWriter writer = TenNodes();
    for (int i = 0; i < 10; ++i) {
        writer.inverseBind.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -static_cast<float>(i), 0, 0, 1});
    }
    writer.locators.push_back({"n4", "grip", At(0, 1, 0)});
    writer.locators.push_back({"missing", "", At(0, 0, 0)});
    InstancePtr instance = Create(writer);
    ASSERT_NE(nullptr, instance);
    ASSERT_EQ(10u, instance->GetNodeCount());
    // Node 4 sits under 3 under 1 under 0: x = 0 + 1 + 3 + 4.
    ExpectLanes(instance->WorldPose(4).position, {8, 0, 0, 1});
    ExpectLanes(instance->WorldPose(0).position, {0, 0, 0, 1}); // the root: world = local
    EXPECT_EQ(8.0f, instance->NodeMatrices()[4].m[3][0]);
    EXPECT_EQ(Matrix44::Identity(), instance->NodeMatrices()[-1]);
    ASSERT_NE(nullptr, instance->SkinningMatrices());
    // Inverse bind (-4, 0, 0) times the node matrix (8, 0, 0): a translation of 4, transposed.
    EXPECT_EQ(4.0f, instance->SkinningMatrices()[4].m[0][3]);
    ASSERT_EQ(2, instance->GetLocators().GetCount());
    EXPECT_EQ(4, instance->GetLocators().Get(0)->bone);
    EXPECT_EQ(-1, instance->GetLocators().Get(1)->bone);

    SkeletonImageWriter empty;
    empty.skeleton = false;
    InstancePtr none = Create(empty);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->GetNodeCount());
    EXPECT_EQ(nullptr, none->NodeMatrices());
}

TEST_F(SkeletonInstanceTest, RefusesCutImagesAndLinksThatRunBackwards) {
    SkeletonImageWriter writer = TenNodes();
    const std::vector<uint8_t> whole = writer.Write();
    writer.nodes[2].parent = 5; // a parent after its node
    EXPECT_EQ(nullptr, Create(writer));
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    EXPECT_EQ(nullptr, SkeletonInstance::Create(cut.data(), cut.size()));
    EXPECT_EQ(nullptr, SkeletonInstance::Create(nullptr, 0));
}

TEST_F(SkeletonInstanceTest, WorldUpdatesReachTheSubtreeOnly) {
    InstancePtr instance = Create(TenNodes());
    ASSERT_NE(nullptr, instance);
    instance->LocalPose(1).position[1] = 5.0f;
    instance->LocalPose(2).position[1] = 7.0f;
    instance->UpdateWorldFrom(1);
    EXPECT_EQ(5.0f, instance->WorldPose(1).position[1]);
    EXPECT_EQ(5.0f, instance->WorldPose(4).position[1]); // under 3 under 1
    EXPECT_EQ(0.0f, instance->WorldPose(2).position[1]); // a sibling of 1: not reached
    instance->UpdateWorld();
    EXPECT_EQ(7.0f, instance->WorldPose(2).position[1]);
}

TEST_F(SkeletonInstanceTest, ConstraintsBlendTheirSourcesOrFollowTheParent) {
    struct Case {
        uint8_t flags;
        float weight;
        std::array<float, 4> position;
        std::array<float, 4> scale;
    };
    // Target 9 (rest x 9 under the root with scale 3), sources 5 (x 5, scale 1) and 6 (x 6).
    const Case cases[] = {
        {7, 0.0f, {5, 0, 0, 1}, {1, 1, 1, 1}}, // weight 0: source A
        {7, 1.0f, {6, 0, 0, 1}, {2, 2, 2, 1}}, // weight 1: source B
        {7, 0.5f, {5.5f, 0, 0, 1}, {1.5f, 1.5f, 1.5f, 1}},
        {0, 0.5f, {27, 0, 0, 1}, {3, 3, 3, 1}}, // flags 0: from the parent, its scale alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " " << c.weight);
        SkeletonImageWriter writer = TenNodes();
        writer.nodes[0].rest.scale = {3, 3, 3, 1};
        writer.nodes[5].rest.scale = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1};
        writer.nodes[6].rest.scale = {2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1};
        writer.nodes[5].rest.translation = {5.0f / 3.0f, 0, 0, 1};
        writer.nodes[6].rest.translation = {2, 0, 0, 1};
        writer.nodes[9].rest.scale = {5, 5, 5, 1}; // the local scale a constraint ignores
        writer.constraints.push_back({c.flags, 9, 5, 6, {c.weight, c.weight, c.weight}});
        InstancePtr instance = Create(writer);
        ASSERT_NE(nullptr, instance);
        ExpectLanes(instance->WorldPose(9).position, c.position, 1e-4f);
        ExpectLanes(instance->WorldPose(9).scale, c.scale, 1e-5f);
    }
}

TEST_F(SkeletonInstanceTest, AttachedSetsBindTheirPalettesAndSkinningTouchesOnlyUsedNodes) {
    SkeletonImageWriter writer = TenNodes();
    for (int i = 0; i < 10; ++i) {
        writer.inverseBind.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }
    GeometrySpec parts;
    GeometryPartSpec part;
    part.name = "skin";
    part.indexLists.push_back(GeometryIndexListSpec{{}, {"n3", "n7", "nowhere"}});
    parts.groups.push_back({"body", {GeometryMeshSpec{{}, "n2", {part}}}});
    writer.parts = parts;
    InstancePtr instance = Create(writer);
    ASSERT_NE(nullptr, instance);
    PartSet* set = instance->FindAttachment(0);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(0, set->slot);
    const PartSetMesh& mesh = set->groups[0].meshes[0];
    EXPECT_EQ(2, mesh.nodeIndex);
    const PartSetBatch& batch = mesh.submeshes[0].batches[0];
    ASSERT_EQ(3u, batch.paletteSize);
    EXPECT_EQ(3, batch.palette[0]);
    EXPECT_EQ(7, batch.palette[1]);
    EXPECT_EQ(-1, batch.palette[2]);
    std::vector<uint8_t> used(10, 0);
    used[3] = used[7] = 1;
    EXPECT_EQ(used, instance->GetUsedNodes());

    for (uint32_t node = 0; node < 10; ++node) {
        instance->LocalPose(static_cast<int32_t>(node)).position[2] = 1.0f;
    }
    instance->UpdateWorld();
    instance->UpdateMatrices();
    std::vector<Matrix44> before(instance->SkinningMatrices(), instance->SkinningMatrices() + 10);
    instance->UpdateSkinning(0);
    for (uint32_t node = 0; node < 10; ++node) {
        EXPECT_EQ(used[node] != 0, instance->SkinningMatrices()[node] != before[node]) << node;
    }

    // Attaching the same set again: 1 at its slot, 0 elsewhere; detaching an empty slot: 0.
    EXPECT_EQ(1, instance->Attach(set, 0, 1));
    EXPECT_EQ(0, instance->Attach(set, 3, 0));
    EXPECT_EQ(nullptr, instance->FindAttachment(3));
    EXPECT_EQ(0, instance->Detach(3));
    EXPECT_EQ(0, instance->Attach(nullptr, 1, 0));
    EXPECT_EQ(1, instance->Detach(0));
    EXPECT_EQ(nullptr, instance->FindAttachment(0));
    EXPECT_EQ(std::vector<uint8_t>(10, 0), instance->GetUsedNodes());
}

TEST_F(SkeletonInstanceTest, MotionPosesCopyIntoTheLocalTransformsByNodeName) {
    InstancePtr instance = Create(TenNodes());
    ASSERT_NE(nullptr, instance);
    Velk::Tools::MotionSetImageWriter motions;
    motions.identifiers = {9, 9};
    for (const char* name : {"N4", "n1", "elsewhere"}) {
        Velk::Tools::MotionSetNode node;
        node.name = name;
        motions.nodes.push_back(node);
    }
    Velk::Tools::MotionSetMotion motion;
    motion.frameCount = 2;
    Velk::Tools::MotionSetChannel move;
    move.type = 0;
    move.frames = {0};
    move.values = {{5, 5, 5, 1}};
    Velk::Tools::MotionSetChannel turn = move;
    turn.type = 1;
    turn.values = {{0, 0, 1, 0}};
    motion.tracks.push_back({0, {move}});
    motion.tracks.push_back({1, {turn}});
    motions.motions = {motion};
    const std::vector<uint8_t> image = motions.Write();
    std::unique_ptr<MotionPlayer, void (*)(MotionPlayer*)> player(MotionPlayer::Create(image.data(), image.size()),
                                                                  MotionPlayer::Destroy);
    ASSERT_NE(nullptr, player);
    player->SetMotion(0);
    ASSERT_EQ(1, player->Apply());

    instance->LocalPose(4).rotation[2] = 0.5f; // not driven: back to the rest rotation
    instance->LocalPose(2).position[1] = 3.0f; // not in the motion set: kept
    CopyMotionPose(player.get(), *instance);
    ExpectLanes(instance->LocalPose(4).position, {5, 5, 5, 1});
    ExpectLanes(instance->LocalPose(4).rotation, {0, 0, 0, 1});
    ExpectLanes(instance->LocalPose(1).rotation, {0, 0, 1, 0});
    ExpectLanes(instance->LocalPose(1).position, {1, 0, 0, 1}); // the rest translation
    EXPECT_EQ(3.0f, instance->LocalPose(2).position[1]);
    CopyMotionPose(nullptr, *instance); // nothing without a player
}

} // namespace
} // namespace Vantor
