#pragma once
// Part sets: the runtime side of a model's part data (a ModelGeometry instance) — its groups, their
// meshes (each placed on a skeleton node), the meshes' parts (sub-meshes, each with a material
// index and the sampler states of its texture slots) and the parts' index lists (batches, each
// with a bone palette of skeleton node indices). A skeleton instance that attaches the set fills
// the node and palette indices; a material binding ties the sub-meshes to the materials of their
// names; a texture pack gives their textures. The tree is one block of the engine heap. Used by the
// thread that owns the model.

#include "engine/graphics/MeshInstance.h"

#include <cstdint>

namespace Vantor {

class Material;
class MaterialBinding;
class MaterialSet;
class TexturePack;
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
    // Texture slots a sub-mesh binds (vertex registers 41 and 42 hold two values per slot).
    static constexpr uint32_t kTextureSlots = 4;

    const GeometryPart* data = nullptr;
    int32_t materialIndex = -1; // slot of the bound material set, -1 when it has no such material
    uint32_t batchCount = 0;
    PartSetBatch* batches = nullptr;
    // Sampler states of the texture slots (at most kTextureSlots; the part's further texture
    // records are not bound), for drawing with the bound material and without one.
    SamplerBindings samplers;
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
    // The set of the part data (which must outlive it) with the without-material sampler states of
    // every sub-mesh made, or null for null data or when the engine heap is exhausted.
    static PartSet* Create(const ModelGeometry* data);
    // Destroys an owned texture pack, drops the material binding, releases every sampler state and
    // frees the set (null does nothing). The part data stays with its owner.
    static void Destroy(PartSet* set);

    // Drops the binding, then binds the set's materials through a new binding of `set` (none for
    // null: every sub-mesh then has material index -1 and keeps its without-material samplers).
    void BindMaterialSet(MaterialSet* set);
    // Frees the binding (releasing its set when the binding owns it).
    void ReleaseMaterialBinding();
    // Every sub-mesh takes the last slot of the set whose current material has the sub-mesh's
    // material name (letter case ignored), or -1; a found material takes the part's vertex format
    // id as its inherited value and the sub-mesh's with-material samplers are built for it.
    // Returns 1.
    int32_t BindMaterials(MaterialSet* set);
    // The sampler states of every texture slot of the sub-mesh for the material (with-material
    // states) or for none; a slot's old state is released first. The block remembers the material
    // and its change counter.
    static void BuildSamplers(PartSetSubmesh& submesh, const Material* material);
    // The pack the sub-meshes take their textures from (not owned; an owned previous pack is
    // destroyed).
    void SetTexturePack(TexturePack* pack);

    const ModelGeometry* data = nullptr;
    int32_t slot = -1; // the skeleton instance's attachment slot, -1 until attached
    uint32_t groupCount = 0;
    PartSetGroup* groups = nullptr;
    MaterialBinding* binding = nullptr;
    TexturePack* texturePack = nullptr;
    int32_t texturePackOwned = 0;
};

} // namespace Vantor
