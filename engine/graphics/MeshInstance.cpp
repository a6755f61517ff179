#include "engine/graphics/MeshInstance.h"

#include "engine/core/Log.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/DefaultMaterialList.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/MaterialList.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/PoseBuffer.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/TextureSamplers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

namespace Vantor {

namespace {

constexpr const char* kMeshInstanceLogChannel = "Model";
// Packet mode of the render manager: skinning palettes go out as references to the pose rows.
constexpr uint32_t kMeshPacketModeFlag = 1u << 1;

uint64_t MeshRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

// Hands out the 16-byte aligned parts of an instance block in building order.
class MeshBlockPlacer {
public:
    explicit MeshBlockPlacer(void* memory) : m_next(static_cast<uint8_t*>(memory)) {}
    template <class T> T* Take(uint64_t count) {
        T* first = reinterpret_cast<T*>(m_next);
        m_next += MeshRaise16(sizeof(T) * count);
        return first;
    }
    uint8_t* Next() const { return m_next; }
    void Skip(uint64_t bytes) { m_next += bytes; }

private:
    uint8_t* m_next;
};

uint32_t MeshSlotCount(const MeshResource& mesh, const SubmeshResource& submesh) {
    return mesh.hasTextureTables != 0 && submesh.textureTable != nullptr ? submesh.textureTable->count : 0;
}

void ReleaseSamplerHandle(uint32_t& handle) {
    if (handle != GpuHandle::kNone) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
            pool->Release(handle);
        }
        handle = GpuHandle::kNone;
    }
}

void SetWorldFromPose(Kestra::EmDrawContext& context, const Matrix44& world) {
    context.viewState.world = world;
    context.viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
}

} // namespace

std::atomic<int32_t>& MeshInstance::MaterialChangeCounter() {
    static std::atomic<int32_t> counter{0};
    return counter;
}

uint64_t MeshInstance::ComputeSize(const MeshResource& mesh) {
    const uint64_t submeshes = static_cast<uint64_t>(mesh.submeshCount > 0 ? mesh.submeshCount : 0);
    uint64_t size = MeshRaise16(sizeof(MeshInstance)) + MeshRaise16(sizeof(int32_t) * submeshes) +
                    MeshRaise16(sizeof(SamplerBindings) * submeshes);
    for (uint64_t i = 0; i < submeshes; ++i) {
        size += 2 * MeshRaise16(sizeof(uint32_t) * MeshSlotCount(mesh, mesh.submeshes[i]));
    }
    return size;
}

MeshInstance* MeshInstance::Construct(void* memory, const MeshResource* mesh) {
    if (memory == nullptr || mesh == nullptr) {
        return nullptr;
    }
    MeshBlockPlacer place(memory);
    auto* instance = new (place.Take<MeshInstance>(1)) MeshInstance();
    const int32_t count = mesh->submeshCount > 0 ? mesh->submeshCount : 0;
    instance->mesh = mesh;
    instance->submeshCount = count;
    instance->hasTextureTables = mesh->hasTextureTables;
    instance->materialIndices = place.Take<int32_t>(static_cast<uint64_t>(count));
    instance->bindings = place.Take<SamplerBindings>(static_cast<uint64_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        instance->materialIndices[i] = -1;
        SamplerBindings& bindings = *new (&instance->bindings[i]) SamplerBindings();
        const uint32_t slots = MeshSlotCount(*mesh, mesh->submeshes[i]);
        bindings.slotCount = static_cast<int32_t>(slots);
        if (slots != 0) {
            bindings.withMaterial = place.Take<uint32_t>(slots);
            bindings.withoutMaterial = place.Take<uint32_t>(slots);
            for (uint32_t k = 0; k < slots; ++k) {
                bindings.withMaterial[k] = GpuHandle::kNone;
                bindings.withoutMaterial[k] = GpuHandle::kNone;
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        instance->BuildSamplers(i, nullptr);
    }
    return instance;
}

void MeshInstance::BindMaterials(MaterialSet* set) {
    for (int32_t i = 0; i < submeshCount; ++i) {
        Material* found = nullptr;
        materialIndices[i] = -1;
        if (set != nullptr) {
            const char* name = mesh->submeshes[i].materialName;
            for (int32_t m = set->GetSlotCount() - 1; m >= 0; --m) {
                Material* material = set->GetMaterial(m);
                if (material != nullptr && strcasecmp(material->name, name) == 0) {
                    materialIndices[i] = m;
                    found = material;
                    break;
                }
            }
        }
        if (found != nullptr) {
            found->inheritedValue = mesh->vertexData.formatValue;
        }
        BuildSamplers(i, found);
    }
}

void MeshInstance::BuildSamplers(int32_t submesh, const Material* material) {
    if (submesh < 0 || submesh >= submeshCount) {
        return;
    }
    SamplerBindings& slots = bindings[submesh];
    const MeshTextureTable* table = mesh->submeshes[submesh].textureTable;
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    for (int32_t k = 0; k < slots.slotCount; ++k) {
        const MeshTextureEntry& entry = table->entries[k];
        const bool overridden = material != nullptr && ((material->GetSamplerOverrideMask() >> k) & 1u) != 0;
        SamplerDescription description = MeshSamplerDescription(entry.addressByte, entry.filterByte, overridden);
        uint32_t& handle = material != nullptr ? slots.withMaterial[k] : slots.withoutMaterial[k];
        if (material != nullptr) {
            material->FillSamplerDescription(description, k);
        }
        ReleaseSamplerHandle(handle);
        handle = pool != nullptr ? pool->Create(description) : GpuHandle::kNone;
    }
    slots.material = material;
    slots.materialVersion = material != nullptr ? material->GetVersion() : 0;
}

void MeshInstance::ReleaseSamplers() {
    for (int32_t i = 0; i < submeshCount; ++i) {
        SamplerBindings& slots = bindings[i];
        for (int32_t k = 0; k < slots.slotCount; ++k) {
            ReleaseSamplerHandle(slots.withMaterial[k]);
            ReleaseSamplerHandle(slots.withoutMaterial[k]);
        }
        slots.material = nullptr;
    }
    bindings = nullptr;
    submeshCount = 0;
}

void MeshInstance::Draw(Kestra::EmDrawContext& context, const PosePair& poses) {
    if ((context.modelDrawFlags & ModelDrawFlag::kCull) != 0 && poses.current->IsSkinned() == 0) {
        Vector4 work;
        if (RenderCommandContext::IsVisible(&work, context.viewState.view, context.viewState.world,
                                            context.viewSettings.frustum, mesh->bounds) == 0) {
            return;
        }
    }
    RefreshMaterials(context);
    for (int32_t i = 0; i < submeshCount; ++i) {
        DrawSubmesh(context, poses, i);
    }
}

void MeshInstance::RefreshMaterials(Kestra::EmDrawContext& context) {
    MaterialSet* set = context.currentMaterialSet;
    if (set == nullptr || (context.modelDrawFlags & ModelDrawFlag::kExternalMaterials) == 0 ||
        MaterialChangeCounter().load(std::memory_order_relaxed) <= 0) {
        return;
    }
    for (int32_t i = 0; i < submeshCount; ++i) {
        const int32_t index = materialIndices[i];
        if (index < 0 || index >= set->GetSlotCount()) {
            continue;
        }
        const Material* material = set->GetMaterial(index);
        if (material != bindings[i].material ||
            (material != nullptr && material->GetVersion() != bindings[i].materialVersion)) {
            BindMaterials(set);
            return;
        }
    }
}

void MeshInstance::DrawSubmesh(Kestra::EmDrawContext& context, const PosePair& poses, int32_t submesh) {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr || submesh < 0 || submesh >= submeshCount) {
        return;
    }
    const SubmeshResource& part = mesh->submeshes[submesh];
    PoseBuffer& current = *poses.current;
    PoseBuffer& previous = *poses.previous;
    const bool skinned = current.IsSkinned() != 0;
    const bool withPrevious = (context.modelDrawFlags & ModelDrawFlag::kPreviousPose) != 0;

    // A palette bone the poses do not have would read past their matrices.
    if (skinned) {
        for (uint32_t j = 0; j < part.boneCount && j <= kPaletteBones; ++j) {
            const uint32_t bone = part.bones[j];
            if (bone >= current.GetBoneCount() || (withPrevious && bone >= previous.GetBoneCount())) {
                LogPrint(kMeshInstanceLogChannel, "submesh %d not drawn: palette bone %u beyond the pose's %u bones",
                         submesh, bone, withPrevious ? std::min(current.GetBoneCount(), previous.GetBoneCount())
                                                     : current.GetBoneCount());
                return;
            }
        }
    }

    // 1. Material.
    MaterialSet* set = context.currentMaterialSet;
    Material* material = nullptr;
    uint32_t begin = 0;
    if (set != nullptr && (context.modelDrawFlags & ModelDrawFlag::kExternalMaterials) != 0) {
        const int32_t index = materialIndices[submesh];
        material = index >= 0 && index < set->GetSlotCount() ? set->GetMaterial(index) : nullptr;
        if (material != nullptr) {
            MaterialSkinning skin;
            skin.paletteNode = part.boneCount > 0 ? static_cast<int32_t>(part.bones[0]) : -1;
            skin.matrices = current.SkinningMatrices();
            skin.matrixCount = current.GetBoneCount();
            begin = material->Begin(context, &mesh->bounds.centre.x, skinned ? &skin : nullptr);
            if ((begin & MaterialBegin::kSkip) != 0) {
                return;
            }
            PoseMaterialRecord* records = current.Materials();
            if (records != nullptr && static_cast<uint32_t>(index) < current.GetMaterialCount()) {
                const PoseMaterialRecord& record = records[index];
                context.materialParametersOverride = record.overrideMask != 0 ? 1 : 0;
                if (record.overrideMask != 0) {
                    for (uint32_t k = 0; k < 8; ++k) {
                        const float* v = record.vectors[k];
                        context.materialParameters[k] = ((record.overrideMask >> k) & 1u) != 0
                                                            ? Vector4{v[0], v[1], v[2], v[3]}
                                                            : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
                    }
                }
            }
            material->Apply(context);
        } else {
            TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
            registry.Bind(context, registry.GetDefaultIndex());
            Matrix44 transform;
            RenderCommandContext::GetWorldTransform(context.viewState, &transform);
            context.commandContext.GetSink().SetVertexConstants(0, &transform.m[0][0], 4);
        }
    } else if (Material* fallback = DefaultMaterialList::GetInstance().Get(context.defaultMaterialIndex)) {
        fallback->Apply(context);
    }

    // 2, 3. Textures and the render target's texture.
    if ((context.modelDrawFlags & ModelDrawFlag::kBindTextures) != 0 && context.currentTexturePack != nullptr) {
        BindTextures(context, submesh, material);
    }
    if ((context.modelDrawFlags & ModelDrawFlag::kTargetTexture) != 0) {
        RenderCommandContext::BindTargetTexture(context);
    }

    // 4. Built-in material object, vertex and index buffers.
    RenderManager& manager = RenderManager::GetInstance();
    if (mesh->builtInMaterial >= 0) {
        if (GpuObject* object = MaterialList::GetInstance().Get(mesh->builtInMaterial)) {
            RenderPackets::WriteSetInputLayout(*writer, object);
        }
    }
    if (VertexBufferTable* vertices = manager.GetVertexBufferTable()) {
        vertices->Bind(context, mesh->vertexData.vertexBufferHandle);
    }
    if (IndexBufferTable* indices = manager.GetIndexBufferTable()) {
        const IndexBufferEntry* entry = indices->Get(part.bufferHandle);
        if (entry != nullptr && entry->buffer != nullptr) {
            RenderPackets::WriteSetIndexBuffer(*writer, entry->buffer);
        }
    }

    // 5. Skinning palette.
    if (skinned) {
        if (part.boneCount > kPaletteBones) {
            if (material != nullptr) {
                material->End(context);
            }
            return;
        }
        const bool packets = (manager.GetFlags() & kMeshPacketModeFlag) != 0;
        auto upload = [&](uint32_t reg, const Matrix44& matrix) {
            if (packets) {
                RenderPackets::WriteSetVertexConstantsFrom(*writer, reg, 3, &matrix.m[0][0]);
            } else {
                context.commandContext.GetSink().SetVertexConstants(reg, &matrix.m[0][0], 3);
            }
        };
        for (uint32_t j = 0; j < part.boneCount; ++j) {
            const uint32_t bone = part.bones[j];
            upload(kPaletteRegister + 3 * j, current.SkinningMatrices()[bone]);
            if (withPrevious) {
                upload(kPreviousPaletteRegister + 3 * j, previous.SkinningMatrices()[bone]);
            }
        }
    }

    // 6. The draw, first once more with cull mode 1 when the material asks for it.
    uint32_t topology = 0;
    uint32_t primitives = 0;
    if (mesh->vertexData.primitiveType == 0) {
        topology = 4;
        primitives = part.indexCount / 3;
    } else if (mesh->vertexData.primitiveType == 1) {
        topology = 5;
        primitives = part.indexCount >= 2 ? part.indexCount - 2 : 0;
    }
    if (topology != 0) {
        if ((begin & MaterialBegin::kTwoSided) != 0) {
            const int32_t held = context.commandContext.GetState().cullMode;
            context.commandContext.SetCullMode(1);
            context.commandContext.DrawIndexedBuffers(topology, mesh->vertexData.vertexCount, primitives);
            context.commandContext.SetCullMode(held);
        }
        context.commandContext.DrawIndexedBuffers(topology, mesh->vertexData.vertexCount, primitives);
    }

    // 7. The material restores the context.
    if (material != nullptr) {
        material->End(context);
    }
}

void MeshInstance::BindTextures(Kestra::EmDrawContext& context, int32_t submesh, const Material* material) {
    const SubmeshResource& part = mesh->submeshes[submesh];
    const MeshTextureTable* table = part.textureTable;
    CommandWriter* writer = context.commandContext.GetWriter();
    if (table == nullptr || writer == nullptr) {
        return;
    }
    if (table->count > kTextureSlots && extraSlotsLogged == 0) {
        LogPrint(kMeshInstanceLogChannel, "texture table of %u entries: slots from %u on are not bound", table->count,
                 kTextureSlots);
        extraSlotsLogged = 1;
    }
    const SamplerBindings& slots = bindings[submesh];
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    float values[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const uint32_t count = table->count < kTextureSlots ? table->count : kTextureSlots;
    for (uint32_t k = 0; k < count; ++k) {
        const MeshTextureEntry& entry = table->entries[k];
        const Texture* texture = context.currentTexturePack->Get(entry.textureIndex);
        if (texture != nullptr && texture->platformTexture != nullptr) {
            RenderPackets::WriteSetShaderResource(*writer, PacketStage::kPixel, k, texture->platformTexture);
        }
        uint32_t handle = GpuHandle::kNone;
        if (static_cast<int32_t>(k) < slots.slotCount) {
            handle = material != nullptr ? slots.withMaterial[k] : slots.withoutMaterial[k];
        }
        if (pool != nullptr) {
            pool->Bind(context, k, handle);
        }
        values[2 * k] = entry.valueA;
        values[2 * k + 1] = entry.valueB;
    }
    const PacketSink& sink = context.commandContext.GetSink();
    sink.SetVertexConstants(kTextureValueRegister, values, 1);
    sink.SetVertexConstants(kTextureValueRegister + 1, values + 4, 1);
}

uint64_t SubGroupInstance::ComputeSize(const SubGroupResource& subGroup) {
    uint64_t size = MeshRaise16(sizeof(SubGroupInstance)) +
                    MeshRaise16(sizeof(MeshInstance*) * static_cast<uint64_t>(subGroup.meshCount));
    for (int32_t m = 0; m < subGroup.meshCount; ++m) {
        size += MeshInstance::ComputeSize(*subGroup.meshes[m]);
    }
    return size;
}

SubGroupInstance* SubGroupInstance::Construct(void* memory, const SubGroupResource* subGroup) {
    if (memory == nullptr || subGroup == nullptr) {
        return nullptr;
    }
    MeshBlockPlacer place(memory);
    auto* instance = new (place.Take<SubGroupInstance>(1)) SubGroupInstance();
    instance->resource = subGroup;
    instance->meshCount = subGroup->meshCount;
    instance->meshes = place.Take<MeshInstance*>(static_cast<uint64_t>(subGroup->meshCount));
    for (int32_t m = 0; m < subGroup->meshCount; ++m) {
        instance->meshes[m] = MeshInstance::Construct(place.Next(), subGroup->meshes[m]);
        place.Skip(MeshInstance::ComputeSize(*subGroup->meshes[m]));
    }
    return instance;
}

void SubGroupInstance::Draw(Kestra::EmDrawContext& context, const PosePair& poses) {
    PoseBuffer& current = *poses.current;
    if (current.IsSkinned() == 0) {
        const int32_t bone = resource->boneIndex;
        Matrix44* bones = current.BoneMatrices();
        const Matrix44 boneMatrix = bones != nullptr && bone >= 0 && static_cast<uint32_t>(bone) < current.GetBoneCount()
                                        ? bones[bone]
                                        : Matrix44::Identity();
        SetWorldFromPose(context, boneMatrix * current.InstanceTransform());
        if ((context.modelDrawFlags & ModelDrawFlag::kPreviousPose) != 0) {
            context.viewState.previousWorld = boneMatrix * poses.previous->InstanceTransform();
        }
    }
    for (int32_t m = 0; m < meshCount; ++m) {
        if (meshes[m] != nullptr) {
            meshes[m]->Draw(context, poses);
        }
    }
}

void SubGroupInstance::ReleaseSamplers() {
    for (int32_t m = 0; m < meshCount; ++m) {
        if (meshes[m] != nullptr) {
            meshes[m]->ReleaseSamplers();
            meshes[m] = nullptr;
        }
    }
    meshes = nullptr;
    meshCount = 0;
}

uint64_t MeshGroupInstance::ComputeSize(const ModelGroupObject& group) {
    uint64_t size = MeshRaise16(sizeof(MeshGroupInstance)) +
                    MeshRaise16(sizeof(SubGroupInstance*) * static_cast<uint64_t>(group.subGroupCount));
    for (int32_t s = 0; s < group.subGroupCount; ++s) {
        size += SubGroupInstance::ComputeSize(*group.subGroups[s]);
    }
    return size;
}

MeshGroupInstance* MeshGroupInstance::Construct(void* memory, const ModelGroupObject* group, int32_t groupIndex) {
    if (memory == nullptr || group == nullptr) {
        return nullptr;
    }
    MeshBlockPlacer place(memory);
    auto* instance = new (place.Take<MeshGroupInstance>(1)) MeshGroupInstance();
    instance->group = group;
    instance->groupIndex = groupIndex;
    instance->subGroupCount = group->subGroupCount;
    instance->subGroups = place.Take<SubGroupInstance*>(static_cast<uint64_t>(group->subGroupCount));
    for (int32_t s = 0; s < group->subGroupCount; ++s) {
        instance->subGroups[s] = SubGroupInstance::Construct(place.Next(), group->subGroups[s]);
        place.Skip(SubGroupInstance::ComputeSize(*group->subGroups[s]));
    }
    return instance;
}

void MeshGroupInstance::BindMaterials(MaterialSet* set) {
    for (int32_t s = 0; s < subGroupCount; ++s) {
        SubGroupInstance* subGroup = subGroups[s];
        for (int32_t m = 0; subGroup != nullptr && m < subGroup->meshCount; ++m) {
            if (subGroup->meshes[m] != nullptr) {
                subGroup->meshes[m]->BindMaterials(set);
            }
        }
    }
}

void MeshGroupInstance::Draw(Kestra::EmDrawContext* context, const PosePair* poses) {
    if (context == nullptr || poses == nullptr || poses->current == nullptr || poses->previous == nullptr ||
        poses->current->Selection() == nullptr || subGroupCount <= 0) {
        return;
    }
    PoseBuffer& current = *poses->current;
    if (groupIndex < 0 || static_cast<uint32_t>(groupIndex) >= current.GetGroupCount()) {
        return;
    }
    const int32_t selected = current.Selection()[groupIndex];
    if (selected < 0) {
        return;
    }
    const bool skinned = current.IsSkinned() != 0;
    if (skinned) {
        SetWorldFromPose(*context, current.InstanceTransform());
        if ((context->modelDrawFlags & ModelDrawFlag::kPreviousPose) != 0) {
            context->viewState.previousWorld = poses->previous->InstanceTransform();
        }
    }
    context->worldFromPose = skinned ? 1 : 0;
    SubGroupInstance* subGroup = subGroups[selected >= subGroupCount ? 0 : selected];
    if (subGroup != nullptr) {
        subGroup->Draw(*context, *poses);
    }
}

void MeshGroupInstance::ReleaseSamplers() {
    for (int32_t s = 0; s < subGroupCount; ++s) {
        if (subGroups[s] != nullptr) {
            subGroups[s]->ReleaseSamplers();
        }
    }
}

} // namespace Vantor
