#pragma once
// Mesh group objects: one group sub-object of a model image, built in place behind the model data
// (ModelData::Build) as a tree of resolved records — sub-groups, their meshes, each mesh's
// submeshes and texture tables — pointing into the image, which must outlive it. Everything the
// drawing reads is checked against the image's size while building. Built once per model image;
// read-only afterwards, by any thread.

#include "engine/graphics/ViewState.h"

#include <cstdint>

namespace Vantor {

// One entry of a texture table.
struct MeshTextureEntry {
    uint8_t flags;
    uint8_t textureIndex;
    uint8_t addressByte; // high nibble U, low nibble V
    uint8_t filterByte;  // low nibble the first filter value, high nibble the second
    float valueA;
    float valueB;
};
static_assert(sizeof(MeshTextureEntry) == 12);

struct MeshTextureTable {
    uint32_t count = 0;
    const MeshTextureEntry* entries = nullptr; // count entries, inside the image
};

struct SubmeshResource {
    const char* materialName = "";
    const MeshTextureTable* textureTable = nullptr; // null: the submesh has no textures
    int32_t textureTableIndex = -1;
    uint32_t indexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t boneCount = 0;
    const uint16_t* bones = nullptr; // the skinning palette: bone indices of the pose buffers
    uint32_t bufferHandle = 0xFFFFFFFFu; // index buffer table handle (GpuHandle::kNone until loaded)
};

struct MeshVertexData {
    uint16_t formatValue = 0;
    uint16_t primitiveType = 0; // 0 triangle list, 1 triangle strip
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    uint32_t vertexBufferHandle = 0xFFFFFFFFu; // vertex buffer table handle (GpuHandle::kNone until loaded)
};

struct MeshResource {
    MeshVertexData vertexData;
    ViewBounds bounds;
    int32_t submeshCount = 0;
    SubmeshResource* submeshes = nullptr;
    int32_t textureTableCount = 0;
    MeshTextureTable* textureTables = nullptr;
    int32_t builtInMaterial = -1;
    int32_t hasTextureTables = 0;
};

struct SubGroupResource {
    int32_t boneIndex = -1; // the bone whose matrix places rigid meshes
    int32_t meshCount = 0;
    MeshResource** meshes = nullptr;
};

class ModelGroupObject {
public:
    // Bytes the object built from the mesh group record at `record` needs (16-byte multiple), the
    // record lying `offset` bytes into an image of `imageBytes`; 0 (logged) when any count, offset,
    // name or table of the record reaches outside the image.
    static uint64_t ComputeSize(const uint8_t* image, uint64_t imageBytes, uint64_t offset);
    // Builds the object at `memory` (16-byte aligned, ComputeSize bytes); null (logged) for the
    // records ComputeSize refuses. Buffer handles start as GpuHandle::kNone.
    static ModelGroupObject* Construct(void* memory, const uint8_t* image, uint64_t imageBytes, uint64_t offset);

    int32_t subGroupCount = 0;
    SubGroupResource** subGroups = nullptr;
};

} // namespace Vantor
