#include "engine/graphics/MeshInstance.h"

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/ModelData.h"
#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/PoseBuffer.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TexturePack.h"
#include "tools/ModelImageWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::ModelImageMesh;
using Velk::Tools::ModelImageMeshGroup;
using Velk::Tools::ModelImageWriter;

using MeshTestPacket = RecordedPacket;

std::vector<MeshTestPacket> MeshTestPackets(const RecordingDrawContext& recording) {
    return ReadRecordedPackets(recording);
}

std::vector<MeshTestPacket> MeshTestPacketsOf(const std::vector<MeshTestPacket>& packets, PacketOpcode opcode) {
    return RecordedPacketsOf(packets, opcode);
}

// A model image, its data and one mesh group instance of its first mesh group, in aligned blocks.
class MeshTestModel {
public:
    explicit MeshTestModel(const ModelImageWriter& writer) : m_image(writer.Write()) {
        const uint64_t size = ModelData::ComputeSize(m_image.data(), m_image.size());
        m_data.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (size + 15) & ~uint64_t{15})));
        data = ModelData::Build(m_data.get(), m_image.data(), m_image.size());
        if (data == nullptr || data->GetMeshGroupCount() == 0) {
            return;
        }
        const ModelGroupObject* object = data->GetMeshGroup(0);
        const uint64_t instanceSize = MeshGroupInstance::ComputeSize(*object);
        m_instance.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (instanceSize + 15) & ~uint64_t{15})));
        group = MeshGroupInstance::Construct(m_instance.get(), object, 0);
    }
    ~MeshTestModel() {
        if (group != nullptr) {
            group->ReleaseSamplers();
        }
    }
    MeshInstance& Mesh(int32_t subGroup = 0) { return *group->subGroups[subGroup]->meshes[0]; }

    ModelData* data = nullptr;
    MeshGroupInstance* group = nullptr;

private:
    std::vector<uint8_t> m_image;
    std::unique_ptr<uint8_t[], void (*)(void*)> m_data{nullptr, std::free};
    std::unique_ptr<uint8_t[], void (*)(void*)> m_instance{nullptr, std::free};
};

struct PoseDeleter {
    void operator()(PoseBuffer* pose) const { PoseBuffer::Destroy(pose); }
};
using MeshTestPose = std::unique_ptr<PoseBuffer, PoseDeleter>;

MeshTestPose MakeMeshTestPose(uint32_t bones, uint32_t groups, uint32_t materials, int32_t selection, bool skinned) {
    MeshTestPose pose(PoseBuffer::Create(bones, groups, materials, nullptr));
    pose->InstanceTransform() = Matrix44::Identity();
    for (uint32_t b = 0; b < bones; ++b) {
        pose->BoneMatrices()[b] = Matrix44::Identity();
        pose->SkinningMatrices()[b] = Matrix44::Identity();
    }
    for (uint32_t g = 0; g < groups; ++g) {
        pose->Selection()[g] = selection;
    }
    pose->SetSkinned(skinned ? 1 : 0);
    return pose;
}

ModelImageMesh MeshTestMesh(const char* material, uint32_t indices, std::vector<uint16_t> bones) {
    ModelImageMesh mesh;
    mesh.formatValue = 0x77;
    mesh.vertexCount = 40;
    mesh.stride = 32;
    mesh.textureTables.push_back({{0, 0, 0x21, 0x20, 0.5f, 0.25f}, {0, 1, 0x00, 0x11, 2.0f, 3.0f}});
    Velk::Tools::ModelImageSubmesh submesh;
    submesh.material = material;
    submesh.textureTable = 0;
    submesh.indices.assign(indices, 0);
    submesh.bones = std::move(bones);
    mesh.submeshes.push_back(submesh);
    return mesh;
}

// A model of 30 bones with one mesh group of two variants (sub-groups bound to bones 2 and 3).
ModelImageWriter MeshTestWriter(const ModelImageMesh& mesh) {
    ModelImageWriter writer;
    for (int b = 0; b < 30; ++b) {
        Velk::Tools::ModelImageBone bone;
        bone.name = "bone" + std::to_string(b);
        writer.bones.push_back(bone);
    }
    ModelImageMeshGroup meshGroup;
    meshGroup.subGroups.push_back({2, {mesh}});
    meshGroup.subGroups.push_back({3, {mesh}});
    writer.groups.push_back({{meshGroup}});
    return writer;
}

class MeshInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        RenderManagerParams params;
        params.flags = 2; // packet mode
        params.textureTableSize = 4;
        params.samplerPoolSize = 6;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        RenderManager::GetInstance().Initialize(params);
        MeshInstance::MaterialChangeCounter().store(0);
    }
    void TearDown() override {
        RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
        m_device.Destroy();
    }

    int32_t SamplersInUse() { return SamplerStatePool::GetInstance()->GetUsed(); }

    PublishedTestDevice m_device;
    GpuObjectManager m_objects;
};

TEST_F(MeshInstanceTest, SubmeshesBindTheLastMaterialOfTheirNameAndKeepSamplersPerSlot) {
    const int32_t before = SamplersInUse();
    {
        ModelImageMesh mesh = MeshTestMesh("Skin", 3, {});
        mesh.submeshes.push_back({"eyes", -1, {0, 1, 2}, {}});
        MeshTestModel model(MeshTestWriter(mesh));
        ASSERT_NE(nullptr, model.group);
        MeshInstance& instance = model.Mesh();
        ASSERT_EQ(2, instance.submeshCount);
        EXPECT_EQ(-1, instance.materialIndices[0]);
        ASSERT_EQ(2, instance.bindings[0].slotCount);
        EXPECT_EQ(0, instance.bindings[1].slotCount);
        EXPECT_EQ(nullptr, instance.bindings[1].withoutMaterial);
        SamplerStatePool& pool = *SamplerStatePool::GetInstance();
        // Address 0x21 / filter 0x20 and address 0x00 / filter 0x11 describe different states.
        for (int32_t k = 0; k < 2; ++k) {
            EXPECT_NE(GpuHandle::kNone, instance.bindings[0].withoutMaterial[k]);
            EXPECT_EQ(GpuHandle::kNone, instance.bindings[0].withMaterial[k]);
        }
        EXPECT_NE(pool.Resolve(instance.bindings[0].withoutMaterial[0]),
                  pool.Resolve(instance.bindings[0].withoutMaterial[1]));

        std::unique_ptr<MaterialSet, void (*)(MaterialSet*)> set(MaterialSet::Create(), MaterialSet::Release);
        set->AddSlot("skin", -1);
        set->AddSlot("Other", -1);
        set->AddSlot("SKIN", -1);
        Material& chosen = *set->GetMaterial(2);
        chosen.renderState.filterMask = 0x2; // slot 1 takes the material's filters
        model.group->BindMaterials(set.get());
        EXPECT_EQ(2, instance.materialIndices[0]);
        EXPECT_EQ(-1, instance.materialIndices[1]);
        EXPECT_EQ(0x77u, chosen.inheritedValue);
        EXPECT_EQ(0u, set->GetMaterial(0)->inheritedValue);
        EXPECT_EQ(&chosen, instance.bindings[0].material);
        EXPECT_NE(GpuHandle::kNone, instance.bindings[0].withMaterial[0]);
        EXPECT_NE(GpuHandle::kNone, instance.bindings[0].withMaterial[1]);

        // Drawing with the set rebinds the mesh when the bound material's version moved, but only
        // while the material change counter is above 0.
        RecordingDrawContext recording(4096);
        recording.draw.currentMaterialSet = set.get();
        recording.draw.modelDrawFlags = ModelDrawFlag::kExternalMaterials;
        chosen.renderState.changeCounter = 5;
        instance.RefreshMaterials(recording.draw);
        EXPECT_EQ(0u, instance.bindings[0].materialVersion);
        MeshInstance::MaterialChangeCounter().store(1);
        instance.RefreshMaterials(recording.draw);
        EXPECT_EQ(5u, instance.bindings[0].materialVersion);
        MeshInstance::MaterialChangeCounter().store(0);

        model.group->BindMaterials(nullptr);
        EXPECT_EQ(-1, instance.materialIndices[0]);
        EXPECT_EQ(nullptr, instance.bindings[0].material);
    }
    // ReleaseSamplers (the model's destruction) gives back every handle of both arrays.
    EXPECT_EQ(before, SamplersInUse());
}

TEST_F(MeshInstanceTest, TheSelectionValuePicksTheVariant) {
    MeshTestModel model(MeshTestWriter(MeshTestMesh("m", 6, {})));
    ASSERT_NE(nullptr, model.group);
    struct Case {
        int32_t selection;
        int draws;
        float boneX; // the world matrix comes from the variant's bone
    };
    const Case cases[] = {{-1, 0, 0.0f}, {0, 1, 2.0f}, {1, 1, 3.0f}, {7, 1, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        RecordingDrawContext recording(4096);
        MeshTestPose current = MakeMeshTestPose(30, 1, 0, c.selection, false);
        MeshTestPose previous = MakeMeshTestPose(30, 1, 0, c.selection, false);
        for (uint32_t b = 0; b < 30; ++b) {
            current->BoneMatrices()[b].m[3][0] = static_cast<float>(b);
        }
        const PosePair poses{current.get(), previous.get()};
        model.group->Draw(&recording.draw, &poses);
        const auto draws = MeshTestPacketsOf(MeshTestPackets(recording), PacketOpcode::DrawIndexed);
        ASSERT_EQ(static_cast<size_t>(c.draws), draws.size());
        if (c.draws != 0) {
            EXPECT_EQ(c.boneX, recording.draw.viewState.world.m[3][0]);
            EXPECT_EQ(4u, draws[0].words[0]); // triangle list
            EXPECT_EQ(2u, draws[0].words[1]); // 6 indices / 3
            EXPECT_EQ(0, recording.draw.worldFromPose);
        }
    }
}

TEST_F(MeshInstanceTest, SkinnedPalettesUploadThreeRowsPerBone) {
    std::vector<uint16_t> palette24(24);
    for (uint16_t j = 0; j < 24; ++j) {
        palette24[j] = j;
    }
    std::vector<uint16_t> palette25(25, 1);
    struct Case {
        const char* what;
        std::vector<uint16_t> palette;
        uint32_t flags;
        uint32_t previousBones;
        size_t uploads;
        int draws;
    };
    const Case cases[] = {
        {"24 bones", palette24, 0, 30, 24, 1},
        {"24 bones and the previous pose", palette24, ModelDrawFlag::kPreviousPose, 30, 48, 1},
        {"25 bones", palette25, 0, 30, 0, 0},
        {"a bone beyond the previous pose", palette24, ModelDrawFlag::kPreviousPose, 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelImageMesh mesh = MeshTestMesh("m", 5, c.palette);
        mesh.primitiveType = 1;
        MeshTestModel model(MeshTestWriter(mesh));
        ASSERT_NE(nullptr, model.group);
        RecordingDrawContext recording(8192);
        recording.draw.modelDrawFlags = c.flags | ModelDrawFlag::kCull;
        MeshTestPose current = MakeMeshTestPose(30, 1, 0, 0, true);
        MeshTestPose previous = MakeMeshTestPose(c.previousBones, 1, 0, 0, true);
        current->InstanceTransform().m[3][1] = 5.0f;
        previous->InstanceTransform().m[3][1] = 6.0f;
        const PosePair poses{current.get(), previous.get()};
        model.group->Draw(&recording.draw, &poses);
        const auto packets = MeshTestPackets(recording);
        const auto uploads = MeshTestPacketsOf(packets, PacketOpcode::SetVertexConstantsFrom);
        ASSERT_EQ(c.uploads, uploads.size());
        for (size_t u = 0; u < uploads.size(); ++u) {
            const uint32_t j = static_cast<uint32_t>(c.flags != 0 ? u / 2 : u);
            const bool previousRow = c.flags != 0 && u % 2 == 1;
            const uint32_t reg = (previousRow ? 171 : 99) + 3 * j;
            EXPECT_EQ((uint64_t{reg} << 16) | 3, uploads[u].words[0]);
            PoseBuffer& pose = previousRow ? *previous : *current;
            EXPECT_EQ(reinterpret_cast<uint64_t>(&pose.SkinningMatrices()[c.palette[j]]), uploads[u].words[1]);
        }
        const auto draws = MeshTestPacketsOf(packets, PacketOpcode::DrawIndexed);
        ASSERT_EQ(static_cast<size_t>(c.draws), draws.size());
        if (c.draws != 0) {
            EXPECT_EQ(5u, draws[0].words[0]); // triangle strip, never culled when skinned
            EXPECT_EQ(3u, draws[0].words[1]);
            EXPECT_EQ(5.0f, recording.draw.viewState.world.m[3][1]);
            EXPECT_EQ(1, recording.draw.worldFromPose);
        }
        if (c.flags != 0 && c.draws != 0) {
            EXPECT_EQ(6.0f, recording.draw.viewState.previousWorld.m[3][1]);
        }
    }
}

TEST_F(MeshInstanceTest, MaterialRecordsOverrideTheParametersTheirMaskNames) {
    MeshTestModel model(MeshTestWriter(MeshTestMesh("lit", 3, {})));
    ASSERT_NE(nullptr, model.group);
    std::unique_ptr<MaterialSet, void (*)(MaterialSet*)> set(MaterialSet::Create(), MaterialSet::Release);
    set->AddSlot("unused", -1);
    set->AddSlot("lit", -1);
    model.group->BindMaterials(set.get());

    RecordingDrawContext recording(4096);
    recording.draw.currentMaterialSet = set.get();
    recording.draw.modelDrawFlags = ModelDrawFlag::kExternalMaterials;
    for (Vector4& parameter : recording.draw.materialParameters) {
        parameter = {9, 9, 9, 9};
    }
    MeshTestPose current = MakeMeshTestPose(30, 1, 2, 0, false);
    MeshTestPose previous = MakeMeshTestPose(30, 1, 2, 0, false);
    PoseMaterialRecord& record = current->Materials()[1];
    record.overrideMask = 0b101;
    for (int k = 0; k < 8; ++k) {
        record.vectors[k][0] = static_cast<float>(k + 1);
    }
    const PosePair poses{current.get(), previous.get()};
    model.group->Draw(&recording.draw, &poses);
    EXPECT_EQ(1, recording.draw.materialParametersOverride);
    for (int k = 0; k < 8; ++k) {
        const float expected = k == 0 ? 1.0f : (k == 2 ? 3.0f : 0.0f);
        EXPECT_EQ(expected, recording.draw.materialParameters[k].x) << k;
    }

    // A hidden material skips the submesh; a two-sided one draws twice, first with cull mode 1.
    set->GetMaterial(1)->renderState.flags = MaterialFlag::kHidden;
    RecordingDrawContext hidden(4096);
    hidden.draw.currentMaterialSet = set.get();
    hidden.draw.modelDrawFlags = ModelDrawFlag::kExternalMaterials;
    model.group->Draw(&hidden.draw, &poses);
    EXPECT_TRUE(MeshTestPacketsOf(MeshTestPackets(hidden), PacketOpcode::DrawIndexed).empty());

    set->GetMaterial(1)->renderState.flags = MaterialFlag::kBackFace | MaterialFlag::kTwoSidedRender;
    RecordingDrawContext twice(4096);
    twice.draw.currentMaterialSet = set.get();
    twice.draw.modelDrawFlags = ModelDrawFlag::kExternalMaterials;
    model.group->Draw(&twice.draw, &poses);
    // {opcode, first word} of the cull and draw packets, in order.
    std::vector<std::pair<uint32_t, uint64_t>> order;
    const uint32_t cull = static_cast<uint32_t>(PacketOpcode::SetCullMode);
    const uint32_t draw = static_cast<uint32_t>(PacketOpcode::DrawIndexed);
    for (const MeshTestPacket& packet : MeshTestPackets(twice)) {
        if (packet.opcode == draw || packet.opcode == cull) {
            order.emplace_back(packet.opcode, packet.words[0]);
        }
    }
    size_t first = 0;
    while (first < order.size() && order[first].first != draw) {
        ++first;
    }
    ASSERT_GE(first, 1u);
    ASSERT_GE(order.size(), first + 3);
    const uint64_t held = static_cast<uint64_t>(twice.draw.commandContext.GetState().cullMode);
    EXPECT_EQ(std::make_pair(cull, uint64_t{1}), order[first - 1]);
    EXPECT_EQ(std::make_pair(cull, held), order[first + 1]);
    EXPECT_EQ(draw, order[first + 2].first);
}

TEST_F(MeshInstanceTest, RigidPosesAreCulledAgainstTheViewAndCombineThePreviousTransform) {
    ModelImageMesh mesh = MeshTestMesh("m", 3, {});
    mesh.bounds = {0, 0, 0, 0, -1, -1, -1, 0, 1, 1, 1, 0};
    MeshTestModel model(MeshTestWriter(mesh));
    ASSERT_NE(nullptr, model.group);
    struct Case {
        float z;
        bool skinned;
        int draws;
    };
    const Case cases[] = {{10.0f, false, 1}, {-50.0f, false, 0}, {500.0f, false, 0}, {-50.0f, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        RecordingDrawContext recording(4096);
        recording.draw.viewState.view = Matrix44::Identity();
        recording.draw.viewSettings.frustum.SetPerspective(1.0f, 16.0f / 9.0f, 1.0f, 100.0f);
        recording.draw.modelDrawFlags = ModelDrawFlag::kCull | ModelDrawFlag::kPreviousPose;
        MeshTestPose current = MakeMeshTestPose(30, 1, 0, 0, c.skinned);
        MeshTestPose previous = MakeMeshTestPose(30, 1, 0, 0, c.skinned);
        current->InstanceTransform().m[3][2] = c.z;
        current->BoneMatrices()[2].m[3][0] = 0.5f;
        previous->InstanceTransform().m[3][1] = 7.0f;
        const PosePair poses{current.get(), previous.get()};
        model.group->Draw(&recording.draw, &poses);
        EXPECT_EQ(static_cast<size_t>(c.draws),
                  MeshTestPacketsOf(MeshTestPackets(recording), PacketOpcode::DrawIndexed).size());
        if (!c.skinned) {
            // Previous world = the current pose's bone matrix x the previous instance transform.
            EXPECT_EQ(0.5f, recording.draw.viewState.previousWorld.m[3][0]);
            EXPECT_EQ(7.0f, recording.draw.viewState.previousWorld.m[3][1]);
        }
    }
}

TEST_F(MeshInstanceTest, TexturesBindTheirSlotsAndTheTableValues) {
    MeshTestModel model(MeshTestWriter(MeshTestMesh("m", 3, {})));
    ASSERT_NE(nullptr, model.group);
    RecordingDrawContext recording(4096);
    TexturePack* pack = TexturePack::Create();
    recording.draw.currentTexturePack = pack;
    recording.draw.modelDrawFlags = ModelDrawFlag::kBindTextures;
    MeshTestPose current = MakeMeshTestPose(30, 1, 0, 0, false);
    const PosePair poses{current.get(), current.get()};
    model.group->Draw(&recording.draw, &poses);
    const auto packets = MeshTestPackets(recording);
    EXPECT_EQ(2u, MeshTestPacketsOf(packets, PacketOpcode::SetSampler).size());
    std::vector<MeshTestPacket> values;
    for (const MeshTestPacket& packet : MeshTestPacketsOf(packets, PacketOpcode::SetVertexConstant)) {
        if (packet.words[0] == 41 || packet.words[0] == 42) {
            values.push_back(packet);
        }
    }
    ASSERT_EQ(2u, values.size());
    float first[4];
    EXPECT_EQ(41u, values[0].words[0]);
    std::memcpy(first, &values[0].words[3], sizeof(first));
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 2.0f, 3.0f}), std::vector<float>(first, first + 4));
    float second[4];
    std::memcpy(second, &values[1].words[3], sizeof(second));
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}), std::vector<float>(second, second + 4));
    TexturePack::Destroy(pack);
}

} // namespace
} // namespace Vantor
