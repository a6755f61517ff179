#include "engine/graphics/PartSetDrawer.h"

#include "engine/graphics/DefaultMaterialList.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/MaterialBinding.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/MaterialSetRegistry.h"
#include "engine/graphics/PartSet.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/VertexFormatList.h"

#include <cstring>

namespace Vantor {

namespace {

constexpr uint32_t kPartSetTopologyList = 4;
constexpr uint32_t kPartSetTopologyStrip = 5;

// The cull value that shows the other faces: back and front swap, anything else culls nothing.
int32_t ReversedCullMode(int32_t mode) {
    return mode == 1 ? 2 : mode == 2 ? 1 : 0;
}

const Matrix44& PartSetIdentity() {
    static const Matrix44 identity = Matrix44::Identity();
    return identity;
}

} // namespace

PartSetDrawer::PartSetDrawer(Kestra::EmDrawContext& drawContext)
    : context(&drawContext), transform(&drawContext.viewState), commands(&drawContext.commandContext) {}

int32_t PartSetDrawer::BeginSet(const PartSet& set) {
    Kestra::EmDrawContext& target = *context;
    skinned = skinningMatrices != nullptr ? 1 : 0;
    const bool culling = target.GetCullingSetup(&cullFrustum, &cullView);
    cullSubmeshes = culling && skinned == 0 ? 1 : 0;
    m_buffers = set.data != nullptr ? set.data->buffers : GeometryBuffers{};
    if (useMaterialSet != 0) {
        binding = set.binding;
        if (binding != nullptr) {
            target.currentMaterialSet = binding->set;
            target.modelDrawFlags |= ModelDrawFlag::kExternalMaterials;
        } else {
            target.modelDrawFlags &= ~ModelDrawFlag::kExternalMaterials;
        }
    }
    if (useTexturePack != 0) {
        if (set.texturePack != nullptr) {
            target.currentTexturePack = set.texturePack;
            target.modelDrawFlags |= ModelDrawFlag::kBindTextures;
        } else {
            target.modelDrawFlags &= ~ModelDrawFlag::kBindTextures;
        }
    }
    return 1;
}

void PartSetDrawer::SetMeshMatrix(const PartSetMesh& mesh) {
    if (skinned != 0) {
        return;
    }
    const int32_t node = mesh.nodeIndex;
    if (node >= 0 && static_cast<uint32_t>(node) < nodeCount && nodeMatrices != nullptr) {
        meshWorld = nodeMatrices[node] * baseWorld;
    } else {
        meshWorld = baseWorld;
    }
    transform->world = meshWorld;
    transform->matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
}

const float* PartSetDrawer::PaletteRows(int32_t node) const {
    if (node < 0 || static_cast<uint32_t>(node) >= nodeCount || skinningMatrices == nullptr) {
        return &PartSetIdentity().m[0][0];
    }
    return &skinningMatrices[node].m[0][0];
}

void PartSetDrawer::DrawSubmesh(PartSetSubmesh& submesh) {
    Kestra::EmDrawContext& target = *context;
    CommandWriter* writer = commands->GetWriter();
    const GeometryPart* part = submesh.data;
    // A part the geometry draws without index lists has no batch to draw here.
    if (writer == nullptr || part == nullptr || part->drawsWithoutIndices != 0) {
        return;
    }
    if (cullSubmeshes != 0) {
        ViewBounds bounds;
        std::memcpy(&bounds, part->data, sizeof(bounds));
        Vector4 work;
        if (RenderCommandContext::IsVisible(&work, cullView, transform->world, cullFrustum, bounds) == 0) {
            return;
        }
    }

    // Live editing: samplers follow their material's filter and LOD settings.
    MaterialSet* set = target.currentMaterialSet;
    const bool external = set != nullptr && (target.modelDrawFlags & ModelDrawFlag::kExternalMaterials) != 0;
    const int32_t index = submesh.materialIndex;
    MaterialSetRegistry* registry = MaterialSetRegistry::Get();
    if (external && registry != nullptr && registry->GetLiveEdit().active > 0 && index >= 0 &&
        index < set->GetSlotCount() && submesh.samplers.slotCount > 0) {
        const Material* current = set->GetMaterial(index);
        if (current != submesh.samplers.material ||
            (current != nullptr && current->GetVersion() != submesh.samplers.materialVersion)) {
            PartSet::BuildSamplers(submesh, current);
        }
    }

    // Material.
    Material* material = nullptr;
    uint32_t begin = 0;
    if (external) {
        material = index >= 0 && index < set->GetSlotCount() ? set->GetMaterial(index) : nullptr;
        if (material == nullptr) {
            TechniqueRegistry& techniques = TechniqueRegistry::GetInstance();
            techniques.Bind(target, techniques.GetDefaultIndex());
            Matrix44 wvp;
            RenderCommandContext::GetWorldTransform(*transform, &wvp);
            commands->GetSink().SetVertexConstants(0, &wvp.m[0][0], 4);
        } else {
            MaterialSkinning skin;
            if (skinned != 0) {
                skin.paletteNode = submesh.batchCount > 0 && submesh.batches[0].paletteSize > 0
                                       ? submesh.batches[0].palette[0]
                                       : -1;
                skin.matrices = skinningMatrices;
                skin.matrixCount = nodeCount;
            }
            begin = material->Begin(target, reinterpret_cast<const float*>(part->data), skinned != 0 ? &skin : nullptr);
            if ((begin & MaterialBegin::kSkip) != 0) {
                return;
            }
            PoseMaterialRecord* colours = binding != nullptr ? binding->GetColours(index) : nullptr;
            if (colours != nullptr && colours->overrideMask != 0) {
                for (uint32_t k = 0; k < 8; ++k) {
                    const float* v = colours->vectors[k];
                    target.materialParameters[k] =
                        ((colours->overrideMask >> k) & 1u) != 0 ? Vector4{v[0], v[1], v[2], v[3]} : Vector4{};
                }
                target.materialParametersOverride = 1;
            } else {
                target.animationChannel = 0;
            }
            material->Apply(target);
        }
    } else if (Material* fallback = DefaultMaterialList::GetInstance().Get(target.defaultMaterialIndex)) {
        fallback->Apply(target);
    }

    // Textures and the render target's texture.
    if ((target.modelDrawFlags & ModelDrawFlag::kBindTextures) != 0 && target.currentTexturePack != nullptr) {
        BindTextures(submesh, material != nullptr);
    }
    if ((target.modelDrawFlags & ModelDrawFlag::kTargetTexture) != 0) {
        RenderCommandContext::BindTargetTexture(target);
    }

    // Vertex format and vertex buffer.
    VertexFormatList::GetInstance().Bind(target, part->formatIndex);
    if (m_buffers.vertices != nullptr) {
        m_buffers.vertices->Bind(target, part->vertexHandle);
    }

    // The batches.
    const int32_t normalCull = commands->GetState().cullMode;
    const int32_t reversedCull = ReversedCullMode(normalCull);
    const bool strip = part->byteA != 0;
    for (uint32_t b = 0; b < submesh.batchCount; ++b) {
        const PartSetBatch& batch = submesh.batches[b];
        const GeometryIndexList* list = batch.data;
        if (list == nullptr) {
            continue;
        }
        if (list->handle != GpuHandle::kNone && m_buffers.indices != nullptr) {
            const IndexBufferEntry* entry = m_buffers.indices->Get(list->handle);
            if (entry != nullptr && entry->buffer != nullptr) {
                RenderPackets::WriteSetIndexBuffer(*writer, entry->buffer);
            }
        }
        if (skinned != 0) {
            for (uint32_t j = 0; j < batch.paletteSize; ++j) {
                commands->GetSink().SetVertexConstants(kPaletteRegister + 3 * j, PaletteRows(batch.palette[j]), 3);
            }
        }
        const uint32_t topology = strip ? kPartSetTopologyStrip : kPartSetTopologyList;
        const uint32_t primitives = strip ? (list->indexCount >= 2 ? list->indexCount - 2 : 0) : list->indexCount / 3;
        if ((begin & MaterialBegin::kTwoSided) != 0) {
            commands->SetCullMode(reversedCull);
            commands->DrawIndexedBuffers(topology, part->vertexCount, primitives);
            commands->SetCullMode(normalCull);
        }
        commands->DrawIndexedBuffers(topology, part->vertexCount, primitives);
    }

    if (material != nullptr) {
        material->End(target);
    }
}

void PartSetDrawer::BindTextures(const PartSetSubmesh& submesh, bool withMaterial) {
    CommandWriter& writer = *commands->GetWriter();
    const GeometryPart& part = *submesh.data;
    const SamplerBindings& samplers = submesh.samplers;
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    TexturePack& pack = *context->currentTexturePack;
    float values[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t i = 0; i < samplers.slotCount; ++i) {
        const uint8_t* record = part.entries + 12 * i;
        const Texture* texture = pack.Get(record[1]);
        if (texture != nullptr && texture->platformTexture != nullptr) {
            RenderPackets::WriteSetShaderResource(writer, PacketStage::kPixel, static_cast<uint32_t>(i),
                                                  texture->platformTexture);
        }
        const uint32_t handle = withMaterial ? samplers.withMaterial[i] : samplers.withoutMaterial[i];
        if (pool != nullptr) {
            pool->Bind(*context, static_cast<uint32_t>(i), handle);
        }
        std::memcpy(&values[2 * i], record + 4, 4);
        std::memcpy(&values[2 * i + 1], record + 8, 4);
    }
    const PacketSink& sink = commands->GetSink();
    sink.SetVertexConstants(kTextureValueRegister, values, 1);
    sink.SetVertexConstants(kTextureValueRegister + 1, values + 4, 1);
}

} // namespace Vantor
