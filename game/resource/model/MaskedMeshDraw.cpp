#include "game/resource/model/MaskedMeshDraw.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "game/render/PostEffectHolder.h"

#include <strings.h>

namespace Vantor::Velk {

void MaskedNodeGroup::PrepareTransform(Kestra::EmDrawContext& context) const {
    context.viewState.world = transform.matrix;
    context.viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
    context.worldFromPose = transform.worldCopy;
}

Material* MaskedMeshDraw::FindMaterial(const MaskedMesh& mesh, const MaskedDrawPass& pass) {
    if (pass.materials == nullptr || mesh.materialName == nullptr) {
        return nullptr;
    }
    for (int32_t i = pass.materials->GetSlotCount() - 1; i >= 0; --i) {
        Material* material = pass.materials->GetMaterial(i);
        if (material != nullptr && strcasecmp(material->name, mesh.materialName) == 0) {
            return material;
        }
    }
    return nullptr;
}

void MaskedMeshDraw::Draw(const MaskedMesh& mesh, MaskedDrawPass& pass) {
    if (pass.drawMesh != nullptr) {
        pass.drawMesh(mesh, pass);
    } else if (mesh.mesh != nullptr && pass.context != nullptr) {
        mesh.mesh->Draw(*pass.context, pass.poses);
    }
}

int32_t MaskedMeshDraw::DrawUnlessHidden(const MaskedMesh& mesh, MaskedDrawPass& pass) {
    const Material* material = FindMaterial(mesh, pass);
    if (material != nullptr && material->hideFlag != 0) {
        return 0;
    }
    Draw(mesh, pass);
    return 1;
}

int32_t MaskedMeshDraw::DrawTinted(const MaskedMesh& mesh, MaskedDrawPass& pass) {
    const Material* material = FindMaterial(mesh, pass);
    if (material != nullptr && pass.context != nullptr) {
        float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (material->tintFlag != 0) {
            if (const PostEffectHolder* holder = PostEffectHolder::GetInstance()) {
                colour[0] = holder->tintColour[1];
                colour[1] = holder->tintColour[2];
                colour[2] = holder->tintColour[3];
            }
        }
        pass.context->commandContext.GetSink().SetPixelConstants(kTintRegister, colour, 1);
    }
    Draw(mesh, pass);
    return 1;
}

} // namespace Vantor::Velk
