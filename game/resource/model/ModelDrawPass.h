#pragma once
// The model draw pass: the short-lived record through which the 3D models of this subsystem
// (background models, character parts, accessories, attachments) are drawn one sub-model at a time
// with a world transform, an optional bone palette and the draw context's material and texture
// overrides. Begin saves the override bits 0 (texture pack) and 1 (material set); every way out of
// a pass ends with RestoreOverrides.
//
// A sub-model here is its node list (each node's mesh-group index, negative for none), its mesh
// groups (bone index and meshes) and its own material set and texture pack. The meshes are drawn
// through ModelDrawPass::meshDrawer: the engine's part-set drawer takes that place once it exists.
// Main thread only.

#include "engine/core/Matrix44.h"

#include <cstdint>
#include <vector>

namespace Vantor {
class MaterialSet;
class MeshInstance;
class TexturePack;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

struct ModelMeshGroup {
    int32_t boneIndex = -1;
    std::vector<MeshInstance*> meshes; // null entries are absent meshes
};

struct ModelSubModel {
    std::vector<int32_t> nodes;
    std::vector<ModelMeshGroup> groups;
    MaterialSet* materials = nullptr;
    TexturePack* textures = nullptr;
};

class ModelDrawPass {
public:
    // Draws one mesh with the context's current world; null draws nothing.
    using MeshDrawer = void (*)(Kestra::EmDrawContext& context, MeshInstance* mesh, const ModelDrawPass& pass);
    static MeshDrawer meshDrawer;

    static void Begin(ModelDrawPass& pass, Kestra::EmDrawContext& context, const Matrix44& world, int32_t boneCount,
                      const Matrix44* boneMatrices, const void* skinBinding);
    // Sets the skinned flag and, where Begin found the overrides on, the sub-model's own set and
    // pack (override off without one): 1.
    int32_t Prepare(const ModelSubModel& subModel);
    // The context's world for a mesh group: skinned passes keep the world transform, rigid ones
    // take the group's bone matrix (when below the bone count) times the world transform.
    void SetGroupTransform(const ModelMeshGroup& group);
    void DrawMesh(MeshInstance* mesh) const;
    // Puts the saved override bits back.
    void RestoreOverrides();

    Kestra::EmDrawContext* context = nullptr;
    Matrix44 world = Matrix44::Identity();
    int32_t boneCount = 0;
    const Matrix44* boneMatrices = nullptr;
    const void* skinBinding = nullptr;
    Matrix44 nodeTransform = Matrix44::Identity();
    int32_t cullMesh = 0;
    int32_t skinned = 0;
    int32_t savedMaterialOverride = 0;
    int32_t savedTextureOverride = 0;
    const ModelSubModel* subModel = nullptr;
};

// Draws one node of the pass's sub-model: always 1.
int32_t DrawModelNode(int32_t node, ModelDrawPass& pass);
// Begin, Prepare, every node in order, RestoreOverrides.
void DrawSubModel(Kestra::EmDrawContext& context, const ModelSubModel& subModel, const Matrix44& world,
                  int32_t boneCount, const Matrix44* boneMatrices, const void* skinBinding);

} // namespace Vantor::Velk
