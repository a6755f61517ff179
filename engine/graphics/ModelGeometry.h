#pragma once
// Model geometry instances: the relocatable geometry block of a model resource (groups of meshes of
// parts with vertex data and index lists, records linked by 32-bit offsets) copied into one runtime
// block with real pointers and copied names, every vertex array given a vertex-buffer handle and
// every index list an index-buffer handle of the render manager's tables, and every part its vertex
// format's position in the vertex format list. The block is checked whole against its size before
// anything is made: a bad block makes nothing. Instances are counted and may sit in a registry.

#include "engine/core/RecursiveLock.h"
#include "engine/graphics/D3DResourceCreators.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace Vantor {

class IndexBufferTable;
class VertexBufferTable;

// The buffer tables instances take their handles from (the render manager's by default).
struct GeometryBuffers {
    VertexBufferTable* vertices = nullptr;
    IndexBufferTable* indices = nullptr;

    static GeometryBuffers FromRenderManager();
};

struct GeometryIndexList {
    uint32_t indexCount = 0;
    uint32_t nameCount = 0;
    uint32_t handle = 0xFFFFFFFFu; // index buffer, -1 without indices
    const char** names = nullptr;
    BufferDescription description; // what the index buffer was made from
};

struct GeometryPart {
    uint8_t data[48] = {};
    uint32_t formatId = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint8_t byteA = 0;
    uint8_t entryCount = 0;
    uint16_t indexListCount = 0;
    int32_t formatIndex = -3;           // position in the vertex format list, -3 when missing
    uint32_t vertexHandle = 0xFFFFFFFFu; // vertex buffer, -1 without vertices
    const char* name = nullptr;
    uint8_t* entries = nullptr; // entryCount records of 12 bytes
    GeometryIndexList** indexLists = nullptr;
    uint32_t drawsWithoutIndices = 0; // 1: no vertices, or vertices and no index lists
    BufferDescription vertexDescription;
};

struct GeometryMesh {
    uint8_t data[48] = {};
    uint32_t partCount = 0;
    const char* name = nullptr;
    GeometryPart** parts = nullptr;
};

struct GeometryGroup {
    uint32_t meshCount = 0;
    GeometryMesh** meshes = nullptr;
};

struct ModelGeometry {
    uint32_t id = 0;
    uint32_t referenceCount = 1;
    uint32_t groupCount = 0;
    GeometryGroup** groups = nullptr;
    const char** groupNames = nullptr;
    bool newerLayout = false;
    size_t blockSize = 0; // bytes of the runtime block (this record at its start)
    GeometryBuffers buffers; // where the handles live
};

// The instances with an id other than 0, by id.
class GeometryRegistry {
public:
    ModelGeometry* Find(uint32_t id);
    size_t GetCount();

private:
    friend ModelGeometry* InstantiateGeometry(const uint8_t*, size_t, uint32_t, GeometryRegistry*,
                                              const GeometryBuffers*);
    friend void ReleaseGeometry(GeometryRegistry*, ModelGeometry*);
    RecursiveLock m_lock;
    std::map<uint32_t, ModelGeometry*> m_instances;
};

// The position of the first vertex-format-list entry whose id is `formatId`, or -3.
int32_t FindVertexFormatIndex(uint32_t formatId);

// True when (major, minor) reads the newer part and index-list layout: major above 1, or 1.1.
bool IsNewerGeometryLayout(uint16_t major, uint16_t minor);

// The runtime size of a geometry block (0 when the block is bad: an offset, count or name outside
// the size, or a record chain that does not end).
size_t GeometryInstanceSize(const uint8_t* data, size_t size);
// The instance of a checked block (count 1), entered in the registry when the id is not 0 and a
// registry is given; null for a bad block or when memory runs out (nothing made). Handles come from
// `buffers` (null: the render manager's tables).
ModelGeometry* InstantiateGeometry(const uint8_t* data, size_t size, uint32_t id, GeometryRegistry* registry,
                                   const GeometryBuffers* buffers = nullptr);
// Drops one reference; the last leaves the registry, releases every buffer handle (deferred by the
// render manager) and frees the block.
void ReleaseGeometry(GeometryRegistry* registry, ModelGeometry* instance);

} // namespace Vantor
