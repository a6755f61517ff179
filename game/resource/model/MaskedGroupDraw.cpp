#include "game/resource/model/MaskedGroupDraw.h"

#include "game/resource/model/MaskedMeshDraw.h"

namespace Vantor::Velk {

namespace {

template <typename MeshDraw> int32_t DrawGroup(MaskedNodeGroup& group, MaskedDrawPass& pass, MeshDraw drawMesh) {
    if (group.selected < 0) {
        return 1;
    }
    if (pass.worldCopy != 0) {
        group.transform.matrix = pass.world;
        group.transform.flags |= 0x3u;
    }
    group.transform.worldCopy = pass.worldCopy;
    if (static_cast<size_t>(group.selected) >= group.lists.size()) {
        return 1;
    }
    if (pass.context != nullptr) {
        group.PrepareTransform(*pass.context);
    }
    const std::vector<MaskedMesh>& list = group.lists[static_cast<size_t>(group.selected)];
    const std::vector<Material*>& materials = MaskedMeshDraw::FindMaterials(group, pass);
    for (size_t i = 0; i < list.size(); ++i) {
        drawMesh(list[i], pass, materials[i]);
    }
    return 1;
}

} // namespace

int32_t MaskedGroupDraw::DrawUnlessHidden(MaskedNodeGroup& group, MaskedDrawPass& pass) {
    return DrawGroup(group, pass, [](const MaskedMesh& mesh, MaskedDrawPass& p, const Material* material) {
        return MaskedMeshDraw::DrawUnlessHidden(mesh, p, material);
    });
}

int32_t MaskedGroupDraw::DrawTinted(MaskedNodeGroup& group, MaskedDrawPass& pass) {
    return DrawGroup(group, pass, [](const MaskedMesh& mesh, MaskedDrawPass& p, const Material* material) {
        return MaskedMeshDraw::DrawTinted(mesh, p, material);
    });
}

} // namespace Vantor::Velk
