#include "game/resource/model/ModelDrawPass.h"

#include "engine/graphics/DrawContext.h"

namespace Vantor::Velk {

ModelDrawPass::MeshDrawer ModelDrawPass::meshDrawer = nullptr;

void ModelDrawPass::Begin(ModelDrawPass& pass, Kestra::EmDrawContext& context, const Matrix44& world,
                          int32_t boneCount, const Matrix44* boneMatrices, const void* skinBinding) {
    pass.context = &context;
    pass.world = world;
    pass.boneCount = boneCount;
    pass.boneMatrices = boneMatrices;
    pass.skinBinding = skinBinding;
    pass.nodeTransform = Matrix44::Identity();
    pass.cullMesh = 0;
    pass.skinned = 0;
    pass.savedMaterialOverride = (context.modelDrawFlags & ModelDrawFlag::kExternalMaterials) != 0 ? 1 : 0;
    pass.savedTextureOverride = (context.modelDrawFlags & ModelDrawFlag::kBindTextures) != 0 ? 1 : 0;
    pass.subModel = nullptr;
}

int32_t ModelDrawPass::Prepare(const ModelSubModel& model) {
    subModel = &model;
    skinned = skinBinding != nullptr ? 1 : 0;
    cullMesh = 0;
    if (savedMaterialOverride != 0) {
        context->currentMaterialSet = model.materials;
        if (model.materials != nullptr) {
            context->modelDrawFlags |= ModelDrawFlag::kExternalMaterials;
        } else {
            context->modelDrawFlags &= ~ModelDrawFlag::kExternalMaterials;
        }
    }
    if (savedTextureOverride != 0) {
        context->currentTexturePack = model.textures;
        if (model.textures != nullptr) {
            context->modelDrawFlags |= ModelDrawFlag::kBindTextures;
        } else {
            context->modelDrawFlags &= ~ModelDrawFlag::kBindTextures;
        }
    }
    return 1;
}

void ModelDrawPass::SetGroupTransform(const ModelMeshGroup& group) {
    if (skinned != 0) {
        nodeTransform = world;
    } else if (boneMatrices != nullptr && group.boneIndex >= 0 && group.boneIndex < boneCount) {
        nodeTransform = boneMatrices[group.boneIndex] * world;
    } else {
        nodeTransform = world;
    }
    context->viewState.world = nodeTransform;
    context->viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
}

void ModelDrawPass::DrawMesh(MeshInstance* mesh) const {
    if (meshDrawer != nullptr && mesh != nullptr) {
        meshDrawer(*context, mesh, *this);
    }
}

void ModelDrawPass::RestoreOverrides() {
    if (context == nullptr) {
        return;
    }
    uint32_t flags = context->modelDrawFlags & ~(ModelDrawFlag::kExternalMaterials | ModelDrawFlag::kBindTextures);
    flags |= savedMaterialOverride != 0 ? ModelDrawFlag::kExternalMaterials : 0u;
    flags |= savedTextureOverride != 0 ? ModelDrawFlag::kBindTextures : 0u;
    context->modelDrawFlags = flags;
}

int32_t DrawModelNode(int32_t node, ModelDrawPass& pass) {
    if (pass.subModel == nullptr || node < 0 || static_cast<size_t>(node) >= pass.subModel->nodes.size()) {
        return 1;
    }
    const int32_t groupIndex = pass.subModel->nodes[static_cast<size_t>(node)];
    if (groupIndex < 0) {
        return 1;
    }
    Kestra::EmDrawContext& context = *pass.context;
    if (pass.skinned != 0) {
        context.viewState.world = pass.world;
        context.viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
    }
    context.worldFromPose = pass.skinned;
    if (static_cast<size_t>(groupIndex) >= pass.subModel->groups.size()) {
        return 1;
    }
    const ModelMeshGroup& group = pass.subModel->groups[static_cast<size_t>(groupIndex)];
    pass.SetGroupTransform(group);
    for (MeshInstance* mesh : group.meshes) {
        if (mesh != nullptr) {
            pass.DrawMesh(mesh);
        }
    }
    return 1;
}

void DrawSubModel(Kestra::EmDrawContext& context, const ModelSubModel& subModel, const Matrix44& world,
                  int32_t boneCount, const Matrix44* boneMatrices, const void* skinBinding) {
    ModelDrawPass pass;
    ModelDrawPass::Begin(pass, context, world, boneCount, boneMatrices, skinBinding);
    if (pass.Prepare(subModel) != 0) {
        for (size_t node = 0; node < subModel.nodes.size(); ++node) {
            if (DrawModelNode(static_cast<int32_t>(node), pass) == 0) {
                break;
            }
        }
    }
    pass.RestoreOverrides();
}

} // namespace Vantor::Velk
