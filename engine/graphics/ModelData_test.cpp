#include "engine/graphics/ModelData.h"

#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/ModelImage.h"
#include "tools/ModelImageWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::ModelImageBone;
using Velk::Tools::ModelImageIkRecord;
using Velk::Tools::ModelImageMesh;
using Velk::Tools::ModelImageMeshGroup;
using Velk::Tools::ModelImageWriter;

struct ModelDataBlock {
    std::vector<uint8_t> image;
    std::unique_ptr<uint8_t[], void (*)(void*)> memory{nullptr, std::free};
    ModelData* data = nullptr;
};

// The image copied to 16-byte aligned memory, and its data built.
std::unique_ptr<ModelDataBlock> BuildModelDataOf(const std::vector<uint8_t>& bytes) {
    auto block = std::make_unique<ModelDataBlock>();
    block->image = bytes;
    const uint64_t size = ModelData::ComputeSize(block->image.data(), block->image.size());
    if (size == 0) {
        return block;
    }
    block->memory.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (size + 15) & ~uint64_t{15})));
    block->data = ModelData::Build(block->memory.get(), block->image.data(), block->image.size());
    return block;
}

ModelImageBone TranslatedBone(const char* name, int16_t parent, float x, float y, float z) {
    ModelImageBone bone;
    bone.name = name;
    bone.parent = parent;
    bone.matrix[12] = x;
    bone.matrix[13] = y;
    bone.matrix[14] = z;
    return bone;
}

ModelImageWriter TwoBoneModel() {
    ModelImageWriter writer;
    writer.bones.push_back(TranslatedBone("root", -1, 1.0f, 2.0f, 3.0f));
    ModelImageBone child = TranslatedBone("arm", 0, 10.0f, 0.0f, 0.0f);
    // 90 degrees about z: x -> y.
    child.matrix[0] = 0.0f;
    child.matrix[1] = 1.0f;
    child.matrix[4] = -1.0f;
    child.matrix[5] = 0.0f;
    child.bytes = {7, 9};
    child.value16 = 0x1234;
    child.value32 = 0xCAFEF00Du;
    child.links = {2, 3, 4};
    writer.bones.push_back(child);
    writer.identifiers = {0x11, 0x22};
    return writer;
}

TEST(ModelDataTest, NodeRecordsAndBindPoseWorldMatrices) {
    auto block = BuildModelDataOf(TwoBoneModel().Write());
    ASSERT_NE(nullptr, block->data);
    const ModelData& data = *block->data;
    EXPECT_EQ(2, data.boneCount);
    EXPECT_EQ(0, data.groupCount);
    EXPECT_EQ(ModelData::kDefaultCapacity, data.capacity);
    EXPECT_EQ(1, data.referenceCount.load());
    EXPECT_EQ(nullptr, data.next);
    EXPECT_EQ(0x11u, data.identifiers[0]);
    EXPECT_EQ(0x22u, data.identifiers[1]);
    EXPECT_STREQ("arm", data.GetBoneName(1));
    EXPECT_STREQ("", data.GetBoneName(2));

    const ModelNodeRecord& root = data.nodes[0];
    EXPECT_EQ(-1, root.links[0]);
    EXPECT_EQ(-1, root.links[3]);
    EXPECT_EQ(0x8000, root.value16);
    EXPECT_EQ((Vector4{0, 0, 0, 1}), root.translation);
    EXPECT_EQ(1.0f, root.rotation.w);

    const ModelNodeRecord& arm = data.nodes[2];
    EXPECT_EQ(0, arm.links[0]);
    EXPECT_EQ(4, arm.links[3]);
    EXPECT_EQ(9, arm.bytes[1]);
    EXPECT_EQ(0x1234, arm.value16);
    EXPECT_EQ(0xCAFEF00Du, arm.value32);
    EXPECT_EQ((Vector4{10, 0, 0, 1}), arm.translation);
    EXPECT_NEAR(0.70710678f, arm.rotation.z, 1e-5f);
    EXPECT_NEAR(0.70710678f, arm.rotation.w, 1e-5f);

    // The root keeps its local matrix; the child is local x parent's world.
    EXPECT_EQ(1.0f, data.worldMatrices[0].m[3][0]);
    EXPECT_EQ(3.0f, data.worldMatrices[0].m[3][2]);
    EXPECT_FLOAT_EQ(11.0f, data.worldMatrices[1].m[3][0]);
    EXPECT_FLOAT_EQ(2.0f, data.worldMatrices[1].m[3][1]);
    EXPECT_FLOAT_EQ(1.0f, data.worldMatrices[1].m[0][1]);
}

TEST(ModelDataTest, GroupsBuildTheirMeshGroupObjects) {
    ModelImageWriter writer = TwoBoneModel();
    writer.capacity = 12;
    ModelImageMesh mesh;
    mesh.formatValue = 0x55;
    mesh.primitiveType = 1;
    mesh.textureTables.push_back({{0, 2, 0x21, 0x20, 0.5f, 0.25f}});
    mesh.submeshes.push_back({"skin", 0, {0, 1, 2, 3}, {1, 0}});
    mesh.submeshes.push_back({"eyes", -1, {4, 5, 6}, {}});
    ModelImageMeshGroup meshGroup;
    meshGroup.subGroups.push_back({1, {mesh}});
    meshGroup.subGroups.push_back({0, {}});
    writer.groups.push_back({{meshGroup, std::nullopt, meshGroup}});
    writer.groups.push_back({});

    auto block = BuildModelDataOf(writer.Write());
    ASSERT_NE(nullptr, block->data);
    const ModelData& data = *block->data;
    EXPECT_EQ(12, data.capacity);
    ASSERT_EQ(2, data.groupCount);
    ASSERT_EQ(3, data.groups[0]->count);
    EXPECT_EQ(nullptr, data.groups[0]->subObjects[1]);
    EXPECT_EQ(0, data.groups[1]->count);
    EXPECT_EQ(2, data.GetMeshGroupCount());
    EXPECT_EQ(data.groups[0]->subObjects[2], data.GetMeshGroup(1));

    const ModelGroupObject* object = data.groups[0]->subObjects[0];
    ASSERT_NE(nullptr, object);
    ASSERT_EQ(2, object->subGroupCount);
    EXPECT_EQ(1, object->subGroups[0]->boneIndex);
    EXPECT_EQ(0, object->subGroups[1]->meshCount);
    const MeshResource& read = *object->subGroups[0]->meshes[0];
    EXPECT_EQ(0x55, read.vertexData.formatValue);
    EXPECT_EQ(1, read.vertexData.primitiveType);
    EXPECT_EQ(0xFFFFFFFFu, read.vertexData.vertexBufferHandle);
    ASSERT_EQ(2, read.submeshCount);
    EXPECT_STREQ("skin", read.submeshes[0].materialName);
    EXPECT_EQ(4u, read.submeshes[0].indexCount);
    ASSERT_EQ(2u, read.submeshes[0].boneCount);
    EXPECT_EQ(1, read.submeshes[0].bones[0]);
    ASSERT_NE(nullptr, read.submeshes[0].textureTable);
    EXPECT_EQ(0x21, read.submeshes[0].textureTable->entries[0].addressByte);
    EXPECT_EQ(0.25f, read.submeshes[0].textureTable->entries[0].valueB);
    EXPECT_EQ(nullptr, read.submeshes[1].textureTable);
    EXPECT_EQ(6, read.submeshes[1].indices[2]);
}

// Every size the image gives is checked: the image is cut short at many points, and a few fields
// are turned into offsets or counts that reach outside it.
TEST(ModelDataTest, ImagesReachingOutsideThemselvesAreRefused) {
    ModelImageWriter writer = TwoBoneModel();
    writer.skinningMatrices.resize(2);
    writer.ikRecords.push_back({0, 2, 0, {0, 1, -1, -1, -1}});
    ModelImageMesh mesh;
    mesh.textureTables.push_back({{0, 0, 0, 0, 1, 1}});
    mesh.submeshes.push_back({"m", 0, {0, 1, 2}, {0}});
    ModelImageMeshGroup meshGroup;
    meshGroup.subGroups.push_back({0, {mesh}});
    writer.groups.push_back({{meshGroup}});
    const std::vector<uint8_t> whole = writer.Write();
    ASSERT_NE(0u, ModelData::ComputeSize(whole.data(), whole.size()));
    for (size_t cut = 0; cut < whole.size(); cut += 8) {
        // The last bytes are padding only when the final record ends earlier; every cut before the
        // last record's end is refused.
        std::vector<uint8_t> shorter(whole.begin(), whole.begin() + static_cast<long>(cut));
        const uint64_t size = ModelData::ComputeSize(shorter.data(), shorter.size());
        if (size != 0) {
            EXPECT_GE(cut + 16, whole.size()) << "cut at " << cut;
        }
    }

    uint32_t skeleton = 0;
    std::memcpy(&skeleton, whole.data() + ModelImage::kSkeletonSectionOffset, 4);
    struct Patch {
        const char* what;
        uint64_t at;
        uint32_t value;
        int bytes;
    };
    const Patch patches[] = {
        {"skeleton section", ModelImage::kSkeletonSectionOffset, 0x7FFFFFF0u, 4},
        {"bone count", skeleton + ModelImage::kSkeletonBoneCount, 0x7FFF, 2},
        {"negative bone count", skeleton + ModelImage::kSkeletonBoneCount, 0xFFFF, 2},
        {"name table", skeleton + ModelImage::kSkeletonNameTable, 0xFFFFFFF0u, 4},
        {"skinning matrices", skeleton + ModelImage::kSkeletonSkinningMatrices, 0x100000u, 4},
        {"per-bone table", skeleton + ModelImage::kSkeletonBoneTable, 0x100000u, 4},
        {"first inverse-kinematics record", skeleton + ModelImage::kSkeletonFirstIk, 0x100000u, 4},
        {"negative inverse-kinematics count", skeleton + ModelImage::kSkeletonIkCount, 0xFFFF, 2},
        {"group section", ModelImage::kGroupSectionOffset, 0xFFFFFFFFu, 4},
    };
    for (const Patch& patch : patches) {
        std::vector<uint8_t> image = whole;
        std::memcpy(image.data() + patch.at, &patch.value, static_cast<size_t>(patch.bytes));
        EXPECT_EQ(0u, ModelData::ComputeSize(image.data(), image.size())) << patch.what;
        EXPECT_EQ(nullptr, ModelData::Build(image.data(), image.data(), image.size())) << patch.what;
    }
}

TEST(ModelDataTest, SkeletonBlockFieldsAreRead) {
    ModelImageWriter writer = TwoBoneModel();
    writer.keptBone = 1;
    writer.boneTable = true;
    writer.skinningMatrices.resize(2);
    writer.skinningMatrices[1][12] = 5.0f;
    ModelImageIkRecord constraint;
    constraint.kind = 1;
    constraint.bones = {1, 0, -1, -1, -1};
    writer.ikRecords = {ModelImageIkRecord{}, ModelImageIkRecord{7}, constraint};
    auto block = BuildModelDataOf(writer.Write());
    ASSERT_NE(nullptr, block->data);
    const ModelData& data = *block->data;
    EXPECT_EQ(1, data.keptBone);
    EXPECT_TRUE(data.hasBoneTable);
    EXPECT_EQ(3, data.ikCount);
    ASSERT_NE(nullptr, data.firstIkRecord);
    ASSERT_NE(nullptr, data.skinningMatrices);
    float x = 0.0f;
    std::memcpy(&x, data.skinningMatrices + ModelImage::kSkinningMatrixBytes + 48, 4);
    EXPECT_EQ(5.0f, x);

    auto bare = BuildModelDataOf(TwoBoneModel().Write());
    ASSERT_NE(nullptr, bare->data);
    EXPECT_EQ(-1, bare->data->keptBone);
    EXPECT_FALSE(bare->data->hasBoneTable);
    EXPECT_EQ(nullptr, bare->data->skinningMatrices);
    EXPECT_EQ(nullptr, bare->data->firstIkRecord);
}

// The header names the format: an old "VMDL" image, another magic or a wrong marker are refused.
TEST(ModelDataTest, HeadersOtherThanTheModelMagicAndMarkerAreRefused) {
    const std::vector<uint8_t> whole = TwoBoneModel().Write();
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        bool accepted;
    };
    const Case cases[] = {
        {"model image", {'#', 'E', 'M', 'O', 0xFE, 0xFF}, true},
        {"old header", {'V', 'M', 'D', 'L', 1, 0}, false},
        {"material set magic", {'#', 'E', 'M', 'M', 0xFE, 0xFF}, false},
        {"marker 0xFFFF", {'#', 'E', 'M', 'O', 0xFF, 0xFF}, false},
        {"marker swapped", {'#', 'E', 'M', 'O', 0xFF, 0xFE}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = whole;
        std::copy(c.head.begin(), c.head.end(), image.begin());
        EXPECT_EQ(c.accepted, ModelData::ComputeSize(image.data(), image.size()) != 0) << c.what;
    }
}

// A chained record whose size field sends the next record past the image is refused; a record of
// an unknown kind needs only its header.
TEST(ModelDataTest, ChainedInverseKinematicsRecordsMustStayInside) {
    struct Case {
        const char* what;
        std::vector<ModelImageIkRecord> records;
        bool accepted;
    };
    ModelImageIkRecord far;
    far.size = 0x7000;
    const Case cases[] = {
        {"chain and constraint", {ModelImageIkRecord{0}, ModelImageIkRecord{1}}, true},
        {"unknown kind", {ModelImageIkRecord{9}}, true},
        {"last record's size reaches past the image", {ModelImageIkRecord{0}, far}, true},
        {"a record's size sends the next past the image", {far, ModelImageIkRecord{0}}, false},
    };
    for (const Case& c : cases) {
        ModelImageWriter writer = TwoBoneModel();
        writer.ikRecords = c.records;
        const std::vector<uint8_t> image = writer.Write();
        EXPECT_EQ(c.accepted, ModelData::ComputeSize(image.data(), image.size()) != 0) << c.what;
    }
}

TEST(ModelDataTest, ParentsMustComeBeforeTheirBones) {
    const int16_t parents[][2] = {{-1, 0}, {-1, -1}, {-1, 1}, {0, 0}, {1, -1}};
    const bool accepted[] = {true, true, false, false, false};
    for (size_t c = 0; c < std::size(parents); ++c) {
        ModelImageWriter writer;
        writer.bones.push_back(TranslatedBone("a", parents[c][0], 0, 0, 0));
        writer.bones.push_back(TranslatedBone("b", parents[c][1], 0, 0, 0));
        const std::vector<uint8_t> image = writer.Write();
        EXPECT_EQ(accepted[c], ModelData::ComputeSize(image.data(), image.size()) != 0) << "case " << c;
    }
}

// Submesh fields that name something the mesh does not have refuse the whole image.
TEST(ModelDataTest, SubmeshesNamingMissingTablesOrUnendedNamesAreRefused) {
    ModelImageWriter writer = TwoBoneModel();
    ModelImageMesh mesh;
    mesh.textureTables.push_back({{0, 0, 0, 0, 1, 1}});
    mesh.submeshes.push_back({"findme", 0, {0, 1, 2}, {0}});
    ModelImageMeshGroup meshGroup;
    meshGroup.subGroups.push_back({0, {mesh}});
    writer.groups.push_back({{meshGroup}});
    const std::vector<uint8_t> whole = writer.Write();
    const std::string marker = "findme";
    const auto found = std::search(whole.begin(), whole.end(), marker.begin(), marker.end());
    ASSERT_NE(whole.end(), found);
    const size_t submesh = static_cast<size_t>(found - whole.begin());
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"table index 0", submesh + ModelImage::kSubmeshTextureTable, {0, 0}, true},
        {"no table", submesh + ModelImage::kSubmeshTextureTable, {0xFF, 0xFF}, true},
        {"table index past the tables", submesh + ModelImage::kSubmeshTextureTable, {1, 0}, false},
        {"name without its end", submesh, std::vector<uint8_t>(ModelImage::kMaterialNameBytes, 'x'), false},
        {"palette past the image", submesh + ModelImage::kSubmeshBoneCount, {0xFF, 0xFF}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = whole;
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + static_cast<long>(c.at));
        EXPECT_EQ(c.accepted, ModelData::ComputeSize(image.data(), image.size()) != 0) << c.what;
    }
}

} // namespace
} // namespace Vantor
