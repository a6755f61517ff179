#pragma once
// Writes model images in the layout engine/graphics/ModelImage.h describes: a skeleton of named
// bones with local matrices, and groups of mesh groups (sub-groups of meshes with submeshes and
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
    uint16_t value16 = 0;
    uint32_t value32 = 0;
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

class ModelImageWriter {
public:
    std::vector<ModelImageBone> bones;
    std::array<uint32_t, 2> identifiers = {0, 0};
    std::vector<uint32_t> extraTable;
    int16_t capacity = 0;
    std::vector<ModelImageGroup> groups;

    // The whole image.
    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
