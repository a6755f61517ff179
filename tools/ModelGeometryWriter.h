#pragma once
// Writers of model geometry blocks (groups of meshes of parts with vertex data and index lists, in
// the older or the newer part layout chosen by the version) and of mesh-set blocks, for tests.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct GeometryIndexListSpec {
    std::vector<uint32_t> indices; // written 16-bit up to 65,535 indices, 32-bit above
    std::vector<std::string> names;
};

struct GeometryPartSpec {
    std::array<uint8_t, 48> data{};
    uint32_t formatId = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    std::vector<uint8_t> vertices; // vertexCount x stride bytes
    std::string name;
    uint8_t byteA = 0;
    std::vector<std::array<uint8_t, 12>> entries;
    std::vector<GeometryIndexListSpec> indexLists;
};

struct GeometryMeshSpec {
    std::array<uint8_t, 48> data{};
    std::string name;
    std::vector<GeometryPartSpec> parts;
};

struct GeometryGroupSpec {
    std::string name;
    std::vector<GeometryMeshSpec> meshes;
};

struct GeometrySpec {
    uint16_t major = 1;
    uint16_t minor = 1;
    std::vector<GeometryGroupSpec> groups;
};

std::vector<uint8_t> WriteModelGeometry(const GeometrySpec& spec);

struct MeshSetIndexListSpec {
    std::vector<uint16_t> indices;
    uint16_t paletteSize = 0;
};

struct MeshSetElementSpec {
    uint16_t formatId = 0;
    uint16_t countB = 0;
    uint16_t vertexCount = 0;
    uint16_t stride = 0;
    std::vector<uint8_t> vertices;
    std::vector<MeshSetIndexListSpec> indexLists;
};

std::vector<uint8_t> WriteMeshSet(const std::vector<MeshSetElementSpec>& elements);

} // namespace Velk::Tools
