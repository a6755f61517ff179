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

const std::vector<Material*>& MaskedMeshDraw::FindMaterials(MaskedNodeGroup& group, const MaskedDrawPass& pass) {
    MaskedMaterialCache& cache = group.cache;
    const std::vector<MaskedMesh>& list = group.lists[static_cast<size_t>(group.selected)];
    bool valid = cache.set == pass.materials && cache.list == group.selected && cache.names.size() == list.size();
    const int32_t slotCount = pass.materials != nullptr ? pass.materials->GetSlotCount() : 0;
    valid = valid && cache.slots.size() == static_cast<size_t>(slotCount);
    for (int32_t i = 0; valid && i < slotCount; ++i) {
        valid = cache.slots[static_cast<size_t>(i)] == pass.materials->GetMaterial(i);
    }
    for (size_t i = 0; valid && i < list.size(); ++i) {
        valid = cache.names[i] == list[i].materialName;
    }
    if (valid) {
        return cache.found;
    }
    cache.set = pass.materials;
    cache.list = group.selected;
    cache.slots.resize(static_cast<size_t>(slotCount));
    for (int32_t i = 0; i < slotCount; ++i) {
        cache.slots[static_cast<size_t>(i)] = pass.materials->GetMaterial(i);
    }
    cache.names.resize(list.size());
    cache.found.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        cache.names[i] = list[i].materialName;
        cache.found[i] = FindMaterial(list[i], pass);
    }
    return cache.found;
}

int32_t MaskedMeshDraw::DrawUnlessHidden(const MaskedMesh& mesh, MaskedDrawPass& pass) {
    return DrawUnlessHidden(mesh, pass, FindMaterial(mesh, pass));
}

int32_t MaskedMeshDraw::DrawUnlessHidden(const MaskedMesh& mesh, MaskedDrawPass& pass, const Material* material) {
    if (material != nullptr && material->hideFlag != 0) {
        return 0;
    }
    Draw(mesh, pass);
    return 1;
}

int32_t MaskedMeshDraw::DrawTinted(const MaskedMesh& mesh, MaskedDrawPass& pass) {
    return DrawTinted(mesh, pass, FindMaterial(mesh, pass));
}

int32_t MaskedMeshDraw::DrawTinted(const MaskedMesh& mesh, MaskedDrawPass& pass, const Material* material) {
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
