#pragma once
// Mesh-set instances of loaded model files: per element of a mesh-set block its record pointers
// resolved, a vertex-buffer handle, an index-buffer handle per index list, the list's dominant
// palette entry (the blend index most of its vertices use) and the vertex format's position. The
// block is checked against its size first; a bad block makes nothing.

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/ModelGeometry.h"

#include <cstddef>
#include <cstdint>

namespace Vantor {

struct MeshSetElementInstance {
    const uint8_t* source = nullptr;       // the element record
    const uint8_t* sourceBody = nullptr;   // the record from byte 32
    uint16_t indexListCount = 0;
    uint16_t countB = 0;
    const uint8_t** indexLists = nullptr;  // index-list records
    const uint8_t** bEntries = nullptr;
    uint32_t vertexHandle = 0xFFFFFFFFu;
    uint32_t* indexHandles = nullptr;      // one per list
    int32_t* dominantEntries = nullptr;    // one per list, -1 for none
    int32_t formatIndex = -3;
    BufferDescription vertexDescription;
    BufferDescription* indexDescriptions = nullptr;
};

struct MeshSetInstance {
    uint32_t elementCount = 0;
    MeshSetElementInstance* elements = nullptr;
    GeometryBuffers buffers; // where the handles live
};

// Bytes InstantiateMeshSet needs for the block (0 for a bad block).
size_t MeshSetInstanceSize(const uint8_t* data, size_t size);
// Builds the instance in `destination` (at least MeshSetInstanceSize bytes, 16-aligned). Vertex data
// comes from the override block's element at the same position when an override is given. Null
// for a bad block or override, or a destination too small. Handles come from `buffers` (null: the
// render manager's tables).
MeshSetInstance* InstantiateMeshSet(void* destination, size_t capacity, const uint8_t* data, size_t size,
                                    const uint8_t* overrideData, size_t overrideSize,
                                    const GeometryBuffers* buffers = nullptr);
// Releases every buffer handle (deferred by the render manager).
void ReleaseMeshSet(MeshSetInstance* instance);

} // namespace Vantor
