#pragma once
// Mesh group, sub-group and mesh instances: the per-model-instance side of a mesh group object
// (ModelGroupObject). Each submesh is bound by name to a material of the external material set and
// keeps two sampler states per texture slot (for use with and without that material); drawing
// writes each visible mesh — material, parameter overrides, buffers, skinning palette, textures,
// samplers and the draw — into a draw context's command stream. A tree is built in place in one
// block (ComputeSize bytes, every part 16-byte aligned) and belongs to the thread that owns its
// model instance.

#include <atomic>
#include <cstdint>

namespace Vantor {

class Material;
class MaterialSet;
class ModelGroupObject;
class PoseBuffer;
struct MeshResource;
struct SubGroupResource;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// The current and the previous pose of a model instance.
struct PosePair {
    PoseBuffer* current = nullptr;
    PoseBuffer* previous = nullptr;
};

// The sampler states of one submesh: two handles per texture slot (GpuHandle::kNone where none),
// and the external material they were last built for with its version.
struct SamplerBindings {
    int32_t slotCount = 0;
    uint32_t* withMaterial = nullptr;
    uint32_t* withoutMaterial = nullptr;
    const Material* material = nullptr;
    uint32_t materialVersion = 0;
};

class MeshInstance {
public:
    // Texture slots a submesh binds; further entries of a table are not bound (logged once).
    static constexpr uint32_t kTextureSlots = 4;
    // Palette size of a skinned submesh and its vertex registers (current, previous pose).
    static constexpr uint32_t kPaletteBones = 24;
    static constexpr uint32_t kPaletteRegister = 99;
    static constexpr uint32_t kPreviousPaletteRegister = 171;
    static constexpr uint32_t kTextureValueRegister = 41;

    static uint64_t ComputeSize(const MeshResource& mesh);
    // Builds the instance at `memory`: every material index -1, every handle GpuHandle::kNone, then
    // the without-material sampler states of every submesh.
    static MeshInstance* Construct(void* memory, const MeshResource* mesh);

    // Binds every submesh to the last material of the set with its material name (letter case
    // ignored), or to none; a found material takes the mesh's vertex format value; then rebuilds
    // the submesh's sampler states for it. Without a set every submesh is unbound.
    void BindMaterials(MaterialSet* set);
    // The sampler states of every texture slot of submesh i for the material (with-material
    // handles) or for none (without-material handles); the old handle of the slot is released.
    void BuildSamplers(int32_t submesh, const Material* material);
    // Releases every sampler handle of both arrays of every submesh and clears the bindings.
    void ReleaseSamplers();

    // Draws every submesh, unless the rigid pose puts the bounds outside the view with culling on.
    void Draw(Kestra::EmDrawContext& context, const PosePair& poses);
    // Binds the mesh again when a bound material or its version changed (only with the external
    // set in use and the material change counter above 0).
    void RefreshMaterials(Kestra::EmDrawContext& context);
    void DrawSubmesh(Kestra::EmDrawContext& context, const PosePair& poses, int32_t submesh);
    void BindTextures(Kestra::EmDrawContext& context, int32_t submesh, const Material* material);

    // The material change counter: material edits raise it; while it is above 0 drawing checks
    // the bound materials of every mesh.
    static std::atomic<int32_t>& MaterialChangeCounter();

    const MeshResource* mesh = nullptr;
    int32_t* materialIndices = nullptr;
    SamplerBindings* bindings = nullptr;
    int32_t submeshCount = 0;
    int32_t hasTextureTables = 0;
    int32_t extraSlotsLogged = 0;
};

class SubGroupInstance {
public:
    static uint64_t ComputeSize(const SubGroupResource& subGroup);
    static SubGroupInstance* Construct(void* memory, const SubGroupResource* subGroup);

    // Rigid poses: the world matrix is the sub-group's bone matrix times the instance transform
    // (and the previous one with the previous instance transform); then every mesh.
    void Draw(Kestra::EmDrawContext& context, const PosePair& poses);
    // Releases the sampler states of every mesh, then forgets the meshes.
    void ReleaseSamplers();

    const SubGroupResource* resource = nullptr;
    MeshInstance** meshes = nullptr;
    int32_t meshCount = 0;
};

class MeshGroupInstance {
public:
    static uint64_t ComputeSize(const ModelGroupObject& group);
    // `groupIndex` is the group's selection value in the pose buffers.
    static MeshGroupInstance* Construct(void* memory, const ModelGroupObject* group, int32_t groupIndex);

    void BindMaterials(MaterialSet* set);
    // Draws the sub-group the current pose selects (sub-group 0 for an index at or beyond the
    // count; nothing for a negative one).
    void Draw(Kestra::EmDrawContext* context, const PosePair* poses);
    // ReleaseSamplers of every sub-group (what the model instance does when it is destroyed).
    void ReleaseSamplers();

    const ModelGroupObject* group = nullptr;
    SubGroupInstance** subGroups = nullptr;
    int32_t groupIndex = 0;
    int32_t subGroupCount = 0;
};

} // namespace Vantor
