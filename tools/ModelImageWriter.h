#pragma once
// Writes model images in the layout engine/graphics/ModelImage.h describes: a skeleton of named
// bones with local matrices (the same block animation images carry), and groups of mesh groups (sub-groups of meshes with submeshes and
// texture tables). Vertex data is described (format value, primitive type, counts), not carried:
// the buffers are made by whoever loads the model. Little-endian; every record 16-byte aligned.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

struct ModelImageBone {
    std::string name;
    int16_t parent = -1;
    std::array<int16_t, 3> links = {-1, -1, -1};
    std::array<uint8_t, 2> bytes = {0, 0};
    uint16_t value16 = 0; // the bone flags
    uint32_t value32 = 0; // the bone length's bits
    // Row by row, translation in the fourth row.
    std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct ModelImageTextureEntry {
    uint8_t flags = 0;
    uint8_t textureIndex = 0;
    uint8_t addressByte = 0;
    uint8_t filterByte = 0;
    float valueA = 1.0f;
    float valueB = 1.0f;
};

struct ModelImageSubmesh {
    std::string material; // at most 31 characters
    int16_t textureTable = -1;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> bones; // the skinning palette
};

struct ModelImageMesh {
    uint16_t formatValue = 0;
    uint16_t primitiveType = 0; // 0 list, 1 strip
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    // Centre, minimum corner, maximum corner (x, y, z, w each).
    std::array<float, 12> bounds = {0, 0, 0, 1, -1, -1, -1, 0, 1, 1, 1, 0};
    int16_t builtInMaterial = -1;
    bool textureTablesFlag = true;
    std::vector<std::vector<ModelImageTextureEntry>> textureTables;
    std::vector<ModelImageSubmesh> submeshes;
};

struct ModelImageSubGroup {
    int16_t bone = -1;
    std::vector<ModelImageMesh> meshes;
};

struct ModelImageMeshGroup {
    std::vector<ModelImageSubGroup> subGroups;
};

struct ModelImageGroup {
    std::vector<std::optional<ModelImageMeshGroup>> subObjects; // nullopt: no sub-object there
};

// One chained inverse-kinematics record. Kind 0 writes solver, flags and the five bones (16
// bytes); kind 1 writes flags, the first three bones and the three weights (24 bytes); any other
// kind only its header. `size` 0 writes the record's own size.
struct ModelImageIkRecord {
    uint16_t kind = 0;
    uint8_t solver = 0;
    uint8_t flags = 0;
    std::array<int16_t, 5> bones = {-1, -1, -1, -1, -1};
    std::array<float, 3> weights = {0, 0, 0};
    uint16_t size = 0;
};

// The skeleton block shared by model and animation images.
struct ModelSkeletonDescription {
    std::vector<ModelImageBone> bones;
    std::array<uint32_t, 2> identifiers = {0, 0};
    std::vector<std::array<float, 16>> skinningMatrices; // empty: no table; else one per bone
    bool boneTable = false;                              // writes an 8-byte-per-bone table
    int16_t keptBone = -1;
    std::vector<ModelImageIkRecord> ikRecords;
    bool names = true; // false: no name table
};

class ImageBuffer;

// Writes the block (and its tables behind it) into `out`; returns the block's offset.
uint32_t WriteSkeletonBlock(ImageBuffer& out, const ModelSkeletonDescription& skeleton);

class ModelImageWriter : public ModelSkeletonDescription {
public:
    int16_t capacity = 0;
    std::vector<ModelImageGroup> groups;

    // The whole image.
    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
