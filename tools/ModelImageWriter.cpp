#include "tools/ModelImageWriter.h"

#include "engine/graphics/ModelImage.h"
#include "tools/ImageBuffer.h"

#include <algorithm>
#include <cstring>

namespace Velk::Tools {

namespace {

namespace ModelLayout = Vantor::ModelImage;

using ModelImageBuffer = ImageBuffer;

uint32_t WriteImageSubmesh(ModelImageBuffer& out, const ModelImageSubmesh& submesh) {
    const size_t size = ModelLayout::kSubmeshIndices + 2 * (submesh.indices.size() + submesh.bones.size());
    const uint32_t at = out.Reserve(size);
    out.PutBytes(at, submesh.material.data(), std::min<size_t>(submesh.material.size(), ModelLayout::kMaterialNameBytes - 1));
    out.Put<int16_t>(at + ModelLayout::kSubmeshTextureTable, submesh.textureTable);
    out.Put<uint16_t>(at + ModelLayout::kSubmeshBoneCount, static_cast<uint16_t>(submesh.bones.size()));
    out.Put<uint32_t>(at + ModelLayout::kSubmeshIndexCount, static_cast<uint32_t>(submesh.indices.size()));
    out.PutBytes(at + ModelLayout::kSubmeshIndices, submesh.indices.data(), 2 * submesh.indices.size());
    out.PutBytes(at + ModelLayout::kSubmeshIndices + 2 * static_cast<uint32_t>(submesh.indices.size()), submesh.bones.data(),
                 2 * submesh.bones.size());
    return at;
}

uint32_t WriteImageMesh(ModelImageBuffer& out, const ModelImageMesh& mesh) {
    const uint32_t at = out.Reserve(ModelLayout::kMeshRecordBytes);
    out.Put<uint16_t>(at, mesh.formatValue);
    out.Put<uint16_t>(at + 2, mesh.primitiveType);
    out.Put<uint32_t>(at + 4, mesh.vertexCount);
    out.Put<uint32_t>(at + 8, mesh.stride);
    out.PutBytes(at + ModelLayout::kMeshBounds, mesh.bounds.data(), sizeof(float) * mesh.bounds.size());
    out.Put<int16_t>(at + ModelLayout::kMeshSubmeshCount, static_cast<int16_t>(mesh.submeshes.size()));
    out.Put<int16_t>(at + ModelLayout::kMeshBuiltInMaterial, mesh.builtInMaterial);
    out.Put<uint16_t>(at + ModelLayout::kMeshTextureTablesFlag, mesh.textureTablesFlag ? 1 : 0);
    out.Put<uint16_t>(at + ModelLayout::kMeshTextureTableCount, static_cast<uint16_t>(mesh.textureTables.size()));
    const uint32_t submeshTable = out.Reserve(4 * mesh.submeshes.size());
    const uint32_t textureTables = out.Reserve(4 * mesh.textureTables.size());
    out.Put<uint32_t>(at + ModelLayout::kMeshSubmeshTable, submeshTable - at);
    out.Put<uint32_t>(at + ModelLayout::kMeshTextureTables, textureTables - at);
    for (size_t t = 0; t < mesh.textureTables.size(); ++t) {
        const auto& entries = mesh.textureTables[t];
        const uint32_t table = out.Reserve(ModelLayout::kTextureTableHeaderBytes + ModelLayout::kTextureEntryBytes * entries.size());
        out.Put<uint16_t>(table, static_cast<uint16_t>(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k) {
            const uint32_t entry = table + ModelLayout::kTextureTableHeaderBytes + ModelLayout::kTextureEntryBytes * static_cast<uint32_t>(k);
            out.Put<uint8_t>(entry, entries[k].flags);
            out.Put<uint8_t>(entry + 1, entries[k].textureIndex);
            out.Put<uint8_t>(entry + 2, entries[k].addressByte);
            out.Put<uint8_t>(entry + 3, entries[k].filterByte);
            out.Put<float>(entry + 4, entries[k].valueA);
            out.Put<float>(entry + 8, entries[k].valueB);
        }
        out.Put<uint32_t>(textureTables + 4 * static_cast<uint32_t>(t), table - at);
    }
    for (size_t i = 0; i < mesh.submeshes.size(); ++i) {
        out.Put<uint32_t>(submeshTable + 4 * static_cast<uint32_t>(i), WriteImageSubmesh(out, mesh.submeshes[i]) - at);
    }
    return at;
}

uint32_t WriteImageMeshGroup(ModelImageBuffer& out, const ModelImageMeshGroup& group) {
    const uint32_t at = out.Reserve(ModelLayout::kMeshGroupHeaderBytes + 4 * group.subGroups.size());
    out.Put<int16_t>(at, static_cast<int16_t>(group.subGroups.size()));
    for (size_t s = 0; s < group.subGroups.size(); ++s) {
        const ModelImageSubGroup& subGroup = group.subGroups[s];
        const uint32_t sub = out.Reserve(ModelLayout::kSubGroupHeaderBytes + 4 * subGroup.meshes.size());
        out.Put<int16_t>(sub, static_cast<int16_t>(subGroup.meshes.size()));
        out.Put<int16_t>(sub + 2, subGroup.bone);
        for (size_t m = 0; m < subGroup.meshes.size(); ++m) {
            out.Put<uint32_t>(sub + ModelLayout::kSubGroupHeaderBytes + 4 * static_cast<uint32_t>(m),
                              WriteImageMesh(out, subGroup.meshes[m]) - sub);
        }
        out.Put<uint32_t>(at + ModelLayout::kMeshGroupHeaderBytes + 4 * static_cast<uint32_t>(s), sub - at);
    }
    return at;
}

} // namespace

uint32_t WriteSkeletonBlock(ImageBuffer& out, const ModelSkeletonDescription& skeleton) {
    const auto& bones = skeleton.bones;
    const uint32_t block = out.Reserve(ModelLayout::kSkeletonBytes);
    out.Put<int16_t>(block + ModelLayout::kSkeletonBoneCount, static_cast<int16_t>(bones.size()));
    out.Put<int16_t>(block + ModelLayout::kSkeletonIkCount, static_cast<int16_t>(skeleton.ikRecords.size()));
    out.Put<int16_t>(block + ModelLayout::kSkeletonKeptBone, skeleton.keptBone);
    out.Put<uint32_t>(block + ModelLayout::kSkeletonIdentifiers, skeleton.identifiers[0]);
    out.Put<uint32_t>(block + ModelLayout::kSkeletonIdentifiers + 4, skeleton.identifiers[1]);
    const uint32_t records = out.Reserve(ModelLayout::kBoneRecordBytes * bones.size());
    out.Put<uint32_t>(block + ModelLayout::kSkeletonBoneRecords, records - block);
    const uint32_t names = skeleton.names ? out.Reserve(4 * bones.size()) : 0;
    if (skeleton.names) {
        out.Put<uint32_t>(block + ModelLayout::kSkeletonNameTable, names - block);
    }
    for (size_t b = 0; b < bones.size(); ++b) {
        const ModelImageBone& bone = bones[b];
        const uint32_t record = records + ModelLayout::kBoneRecordBytes * static_cast<uint32_t>(b);
        out.Put<int16_t>(record, bone.parent);
        for (size_t l = 0; l < bone.links.size(); ++l) {
            out.Put<int16_t>(record + 2 + 2 * static_cast<uint32_t>(l), bone.links[l]);
        }
        out.PutBytes(record + 8, bone.bytes.data(), 2);
        out.Put<uint16_t>(record + ModelLayout::kBoneFlags, bone.value16);
        out.Put<uint32_t>(record + ModelLayout::kBoneLength, bone.value32);
        out.PutBytes(record + ModelLayout::kBoneMatrixOffset, bone.matrix.data(), sizeof(float) * 16);
        if (skeleton.names) {
            const uint32_t name = out.Reserve(bone.name.size() + 1);
            out.PutBytes(name, bone.name.data(), bone.name.size());
            out.Put<uint32_t>(names + 4 * static_cast<uint32_t>(b), name - block);
        }
    }
    if (!skeleton.skinningMatrices.empty()) {
        const uint32_t table = out.Reserve(ModelLayout::kSkinningMatrixBytes * skeleton.skinningMatrices.size());
        for (size_t m = 0; m < skeleton.skinningMatrices.size(); ++m) {
            out.PutBytes(table + ModelLayout::kSkinningMatrixBytes * static_cast<uint32_t>(m),
                         skeleton.skinningMatrices[m].data(), ModelLayout::kSkinningMatrixBytes);
        }
        out.Put<uint32_t>(block + ModelLayout::kSkeletonSkinningMatrices, table - block);
    }
    if (skeleton.boneTable) {
        const uint32_t table = out.Reserve(8 * (bones.size() + 1));
        out.Put<uint32_t>(block + ModelLayout::kSkeletonBoneTable, table - block);
    }
    if (!skeleton.ikRecords.empty()) {
        const uint32_t first = out.Reserve(0);
        out.Put<uint32_t>(block + ModelLayout::kSkeletonFirstIk, first - block);
        for (const ModelImageIkRecord& ik : skeleton.ikRecords) {
            const uint32_t bytes = ik.kind == ModelLayout::kIkKindChain        ? ModelLayout::kIkChainBytes
                                   : ik.kind == ModelLayout::kIkKindConstraint ? ModelLayout::kIkConstraintBytes
                                                                          : ModelLayout::kIkHeaderBytes;
            const uint32_t at = out.Reserve(bytes, 4);
            out.Put<uint16_t>(at, ik.kind);
            out.Put<uint16_t>(at + 2, ik.size != 0 ? ik.size : static_cast<uint16_t>(bytes));
            if (ik.kind == ModelLayout::kIkKindChain || ik.kind == ModelLayout::kIkKindConstraint) {
                out.Put<uint8_t>(at + 4, ik.solver);
                out.Put<uint8_t>(at + 5, ik.flags);
                const size_t boneCount = ik.kind == ModelLayout::kIkKindChain ? 5 : 3;
                for (size_t k = 0; k < boneCount; ++k) {
                    out.Put<int16_t>(at + 6 + 2 * static_cast<uint32_t>(k), ik.bones[k]);
                }
            }
            if (ik.kind == ModelLayout::kIkKindConstraint) {
                out.PutBytes(at + 12, ik.weights.data(), sizeof(float) * 3);
            }
        }
    }
    return block;
}

std::vector<uint8_t> ModelImageWriter::Write() const {
    ModelImageBuffer out;
    const uint32_t header = out.Reserve(32);
    out.PutBytes(header, ModelLayout::kMagic, sizeof(ModelLayout::kMagic));
    out.Put<uint16_t>(header + ModelLayout::kMarkerOffset, ModelLayout::kMarker);
    out.Put<uint32_t>(header + ModelLayout::kSkeletonSectionOffset, WriteSkeletonBlock(out, *this));

    const uint32_t section = out.Reserve(ModelLayout::kGroupSectionHeaderBytes + 4 * groups.size());
    out.Put<uint32_t>(header + ModelLayout::kGroupSectionOffset, section);
    out.Put<int16_t>(section, static_cast<int16_t>(groups.size()));
    out.Put<int16_t>(section + 2, capacity);
    for (size_t g = 0; g < groups.size(); ++g) {
        const ModelImageGroup& group = groups[g];
        const uint32_t entry = out.Reserve(ModelLayout::kGroupEntryHeaderBytes + 4 * group.subObjects.size());
        out.Put<int16_t>(entry, static_cast<int16_t>(group.subObjects.size()));
        for (size_t i = 0; i < group.subObjects.size(); ++i) {
            if (group.subObjects[i].has_value()) {
                out.Put<uint32_t>(entry + ModelLayout::kGroupEntryHeaderBytes + 4 * static_cast<uint32_t>(i),
                                  WriteImageMeshGroup(out, *group.subObjects[i]) - entry);
            }
        }
        out.Put<uint32_t>(section + ModelLayout::kGroupSectionHeaderBytes + 4 * static_cast<uint32_t>(g), entry - section);
    }
    return out.Finish();
}

} // namespace Velk::Tools
