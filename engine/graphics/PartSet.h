#pragma once
// Part sets: the runtime side of a model's part data (a ModelGeometry instance) — its groups, their
// meshes (each placed on a skeleton node), the meshes' parts (sub-meshes, each with a material
// index) and the parts' index lists (batches, each with a bone palette of skeleton node indices).
// A skeleton instance that attaches the set fills the node and palette indices. The whole tree is
// one block of the engine heap. Used by the thread that owns the model.

#include <cstdint>

namespace Vantor {

struct GeometryIndexList;
struct GeometryMesh;
struct GeometryPart;
struct ModelGeometry;

struct PartSetBatch {
    const GeometryIndexList* data = nullptr;
    uint32_t paletteSize = 0;
    int32_t* palette = nullptr; // paletteSize node indices, -1 until attached
};

struct PartSetSubmesh {
    const GeometryPart* data = nullptr;
    int32_t materialIndex = -1;
    uint32_t batchCount = 0;
    PartSetBatch* batches = nullptr;
};

struct PartSetMesh {
    const GeometryMesh* data = nullptr;
    uint32_t submeshCount = 0;
    int32_t nodeIndex = -1; // the node the mesh's name names, -1 until attached
    PartSetSubmesh* submeshes = nullptr;
};

struct PartSetGroup {
    uint32_t meshCount = 0;
    PartSetMesh* meshes = nullptr;
};

class PartSet {
public:
    // The set of the part data (which must outlive it), or null for null data or when the engine
    // heap is exhausted.
    static PartSet* Create(const ModelGeometry* data);
    // Frees the set (null does nothing).
    static void Destroy(PartSet* set);

    const ModelGeometry* data = nullptr;
    int32_t slot = -1; // the skeleton instance's attachment slot, -1 until attached
    uint32_t groupCount = 0;
    PartSetGroup* groups = nullptr;
};

} // namespace Vantor
