#pragma once
// The part-set drawer: draws the part sets of one model into a draw context, set by set (BeginSet),
// mesh by mesh (SetMeshMatrix) and sub-mesh by sub-mesh (DrawSubmesh). Model code fills the base
// world matrix, the skeleton's node matrices and, for skinned sets, its skinning matrices (kept
// transposed), and says whether the sets' material bindings and texture packs are used. Belongs to
// the thread drawing the context.

#include "engine/core/Matrix44.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/ModelGeometry.h"

#include <cstdint>

namespace Vantor {

class MaterialBinding;
class PartSet;
class RenderCommandContext;
class ViewState;
struct PartSetMesh;
struct PartSetSubmesh;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

class PartSetDrawer {
public:
    // Vertex registers of the skinning palette (three per entry) and of the texture values.
    static constexpr uint32_t kPaletteRegister = 99;
    static constexpr uint32_t kTextureValueRegister = 41;

    explicit PartSetDrawer(Kestra::EmDrawContext& context);

    // Takes the context's culling setup (sub-meshes are culled only for rigid sets) and puts the
    // set's material binding and texture pack into the context (feature bits 0x2 and 0x1 set, or
    // cleared when the set has none). Returns 1.
    int32_t BeginSet(const PartSet& set);
    // Rigid sets: the mesh's world matrix is its node matrix times the base world matrix (the base
    // alone for a node outside the skeleton) and becomes the context's world matrix.
    void SetMeshMatrix(const PartSetMesh& mesh);
    // Material, textures, buffers, palette and the draws of every batch of the sub-mesh.
    void DrawSubmesh(PartSetSubmesh& submesh);

    Kestra::EmDrawContext* context;
    ViewState* transform;
    RenderCommandContext* commands;
    Matrix44 baseWorld = Matrix44::Identity();
    uint32_t nodeCount = 0;
    const Matrix44* nodeMatrices = nullptr;
    const Matrix44* skinningMatrices = nullptr; // null for rigid sets
    Matrix44 meshWorld = Matrix44::Identity();
    ViewFrustum cullFrustum;
    Matrix44 cullView = Matrix44::Identity();
    int32_t cullSubmeshes = 0;
    int32_t skinned = 0;
    int32_t useMaterialSet = 1;
    int32_t useTexturePack = 1;
    MaterialBinding* binding = nullptr;

private:
    void BindTextures(const PartSetSubmesh& submesh, bool withMaterial);
    // The skinning matrix of palette node `node` as three rows (the identity for a node outside
    // the skeleton).
    const float* PaletteRows(int32_t node) const;

    GeometryBuffers m_buffers; // the tables of the set begun last
};

} // namespace Vantor
