#pragma once
// Material-filtered mesh drawing: the body parts of a character are drawn node group by node group
// with two variants of the node-group draw that consult, for every mesh, the material of the same
// name (letter case ignored; the last of that name in the set) in the part's own material set: one
// skips meshes whose material is hidden, the other uploads a per-mesh tint colour to pixel
// register 98 first. A character's material set can so switch meshes off or tint them without
// changing the model. Main thread only.

#include "engine/core/Matrix44.h"
#include "engine/graphics/MeshInstance.h"

#include <cstdint>
#include <vector>

namespace Vantor {
class Material;
class MaterialSet;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

struct MaskedDrawPass;

// A mesh of a node group: its draw object and the name of its material (may be null).
struct MaskedMesh {
    MeshInstance* mesh = nullptr;
    const char* materialName = nullptr;
};

// The transform a node group draws with: the matrix, flags (bits 0 and 1: the world was copied
// in) and the pass's world-copy flag.
struct NodeTransformRecord {
    Matrix44 matrix = Matrix44::Identity();
    uint32_t flags = 0;
    int32_t worldCopy = 0;
};

// The materials the meshes of a list found in a set, kept while the set holds the same materials
// in the same slots and the list is the same.
struct MaskedMaterialCache {
    const MaterialSet* set = nullptr;
    int32_t list = -1;
    std::vector<const Material*> slots;
    std::vector<const char*> names;
    std::vector<Material*> found;
};

// A node group: its transform record, its mesh lists and the selected list (negative: none).
struct MaskedNodeGroup {
    NodeTransformRecord transform;
    std::vector<std::vector<MaskedMesh>> lists;
    int32_t selected = -1;
    MaskedMaterialCache cache;

    // Uploads the node transform as the context's world (marking the world products dirty) and
    // tells the context whether it is the pose's own.
    void PrepareTransform(Kestra::EmDrawContext& context) const;
};

// What a masked draw needs of the draw pass: the context, the pass's world matrix and world-copy
// flag, the poses the meshes draw with and the material set of the part (may be null).
struct MaskedDrawPass {
    Kestra::EmDrawContext* context = nullptr;
    Matrix44 world = Matrix44::Identity();
    int32_t worldCopy = 0;
    PosePair poses;
    MaterialSet* materials = nullptr;
    // Draws one mesh; null draws it through the mesh instance.
    void (*drawMesh)(const MaskedMesh& mesh, MaskedDrawPass& pass) = nullptr;
};

class MaskedMeshDraw {
public:
    // The mesh's material in the pass's set (searched last to first, letter case ignored), or null
    // without a set or a material name.
    static Material* FindMaterial(const MaskedMesh& mesh, const MaskedDrawPass& pass);
    // The materials of every mesh of the group's selected list, from the group's cache when it
    // still holds for the pass's set.
    static const std::vector<Material*>& FindMaterials(MaskedNodeGroup& group, const MaskedDrawPass& pass);
    // 0 (not drawn) when the mesh's material is hidden, else draws it: 1.
    static int32_t DrawUnlessHidden(const MaskedMesh& mesh, MaskedDrawPass& pass);
    static int32_t DrawUnlessHidden(const MaskedMesh& mesh, MaskedDrawPass& pass, const Material* material);
    // With a material: (0, 0, 0, 1), or the post-effect tint colour's components 1-3 as red, green
    // and blue when the material is tinted, goes to pixel register 98 (untouched without one).
    // Then draws the mesh: 1.
    static int32_t DrawTinted(const MaskedMesh& mesh, MaskedDrawPass& pass);
    static int32_t DrawTinted(const MaskedMesh& mesh, MaskedDrawPass& pass, const Material* material);
    // The plain draw of one mesh.
    static void Draw(const MaskedMesh& mesh, MaskedDrawPass& pass);

    static constexpr uint32_t kTintRegister = 98;
};

} // namespace Vantor::Velk
