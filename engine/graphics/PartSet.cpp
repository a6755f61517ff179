#include "engine/graphics/PartSet.h"

#include "engine/core/Heap.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/MaterialBinding.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/ModelGeometry.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/TextureSamplers.h"

#include <algorithm>
#include <new>
#include <strings.h>

namespace Vantor {

namespace {

uint64_t PartSetRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

uint32_t PartSetSlotCount(const GeometryPart& part) {
    return part.entries != nullptr ? std::min<uint32_t>(part.entryCount, PartSetSubmesh::kTextureSlots) : 0;
}

void ReleasePartSetSampler(uint32_t& handle) {
    if (handle != GpuHandle::kNone) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
            pool->Release(handle);
        }
        handle = GpuHandle::kNone;
    }
}

template <class Visit> void ForEachPartSetSubmesh(PartSet& set, Visit visit) {
    for (uint32_t g = 0; g < set.groupCount; ++g) {
        for (uint32_t m = 0; m < set.groups[g].meshCount; ++m) {
            PartSetMesh& mesh = set.groups[g].meshes[m];
            for (uint32_t s = 0; s < mesh.submeshCount; ++s) {
                visit(mesh.submeshes[s]);
            }
        }
    }
}

// Walks the tree once to size it (place null) and once to build it.
uint64_t LayOutPartSet(const ModelGeometry& data, uint8_t* place) {
    uint64_t used = 0;
    auto take = [&](uint64_t bytes) -> uint8_t* {
        uint8_t* at = place != nullptr ? place + used : nullptr;
        used += PartSetRaise16(bytes);
        return at;
    };
    auto* set = reinterpret_cast<PartSet*>(take(sizeof(PartSet)));
    auto* groups = reinterpret_cast<PartSetGroup*>(take(sizeof(PartSetGroup) * uint64_t{data.groupCount}));
    if (place != nullptr) {
        new (set) PartSet();
        set->data = &data;
        set->groupCount = data.groupCount;
        set->groups = groups;
    }
    for (uint32_t g = 0; g < data.groupCount; ++g) {
        const GeometryGroup& group = *data.groups[g];
        auto* meshes = reinterpret_cast<PartSetMesh*>(take(sizeof(PartSetMesh) * uint64_t{group.meshCount}));
        if (place != nullptr) {
            groups[g] = PartSetGroup{group.meshCount, meshes};
        }
        for (uint32_t m = 0; m < group.meshCount; ++m) {
            const GeometryMesh& mesh = *group.meshes[m];
            auto* submeshes = reinterpret_cast<PartSetSubmesh*>(take(sizeof(PartSetSubmesh) * uint64_t{mesh.partCount}));
            if (place != nullptr) {
                meshes[m] = PartSetMesh{&mesh, mesh.partCount, -1, submeshes};
            }
            for (uint32_t p = 0; p < mesh.partCount; ++p) {
                const GeometryPart& part = *mesh.parts[p];
                auto* batches =
                    reinterpret_cast<PartSetBatch*>(take(sizeof(PartSetBatch) * uint64_t{part.indexListCount}));
                const uint32_t slots = PartSetSlotCount(part);
                auto* handles = reinterpret_cast<uint32_t*>(take(sizeof(uint32_t) * 2 * uint64_t{slots}));
                if (place != nullptr) {
                    submeshes[p] = PartSetSubmesh{&part, -1, part.indexListCount, batches, SamplerBindings{}};
                    SamplerBindings& samplers = submeshes[p].samplers;
                    samplers.slotCount = static_cast<int32_t>(slots);
                    samplers.withMaterial = slots != 0 ? handles : nullptr;
                    samplers.withoutMaterial = slots != 0 ? handles + slots : nullptr;
                    std::fill(handles, handles + 2 * slots, GpuHandle::kNone);
                }
                for (uint32_t b = 0; b < part.indexListCount; ++b) {
                    const GeometryIndexList& list = *part.indexLists[b];
                    auto* palette = reinterpret_cast<int32_t*>(take(sizeof(int32_t) * uint64_t{list.nameCount}));
                    if (place != nullptr) {
                        batches[b] = PartSetBatch{&list, list.nameCount, palette};
                        for (uint32_t k = 0; k < list.nameCount; ++k) {
                            palette[k] = -1;
                        }
                    }
                }
            }
        }
    }
    return used;
}

} // namespace

PartSet* PartSet::Create(const ModelGeometry* data) {
    if (data == nullptr) {
        return nullptr;
    }
    void* block = Allocate(LayOutPartSet(*data, nullptr), 16, 0, -1, 0);
    if (block == nullptr) {
        return nullptr;
    }
    LayOutPartSet(*data, static_cast<uint8_t*>(block));
    auto* set = static_cast<PartSet*>(block);
    ForEachPartSetSubmesh(*set, [](PartSetSubmesh& submesh) { BuildSamplers(submesh, nullptr); });
    return set;
}

void PartSet::Destroy(PartSet* set) {
    if (set == nullptr) {
        return;
    }
    set->SetTexturePack(nullptr);
    set->texturePack = nullptr;
    set->ReleaseMaterialBinding();
    ForEachPartSetSubmesh(*set, [](PartSetSubmesh& submesh) {
        SamplerBindings& samplers = submesh.samplers;
        for (int32_t k = 0; k < samplers.slotCount; ++k) {
            ReleasePartSetSampler(samplers.withMaterial[k]);
            ReleasePartSetSampler(samplers.withoutMaterial[k]);
        }
        samplers.material = nullptr;
    });
    set->~PartSet();
    Free(set);
}

void PartSet::BindMaterialSet(MaterialSet* set) {
    ReleaseMaterialBinding();
    binding = MaterialBinding::Create(set);
    if (binding != nullptr) {
        BindMaterials(binding->set);
    }
}

void PartSet::ReleaseMaterialBinding() {
    MaterialBinding::Destroy(binding);
    binding = nullptr;
}

int32_t PartSet::BindMaterials(MaterialSet* set) {
    ForEachPartSetSubmesh(*this, [set](PartSetSubmesh& submesh) {
        submesh.materialIndex = -1;
        const char* name = submesh.data != nullptr ? submesh.data->name : nullptr;
        if (set == nullptr || name == nullptr) {
            return;
        }
        for (int32_t i = set->GetSlotCount() - 1; i >= 0; --i) {
            Material* material = set->GetMaterial(i);
            if (material != nullptr && strcasecmp(material->name, name) == 0) {
                submesh.materialIndex = i;
                material->inheritedValue = submesh.data->formatId;
                BuildSamplers(submesh, material);
                return;
            }
        }
    });
    return 1;
}

void PartSet::BuildSamplers(PartSetSubmesh& submesh, const Material* material) {
    SamplerBindings& samplers = submesh.samplers;
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    for (int32_t i = 0; i < samplers.slotCount; ++i) {
        const uint8_t* record = submesh.data->entries + 12 * i;
        const bool overridden = material != nullptr && ((material->GetSamplerOverrideMask() >> i) & 1u) != 0;
        SamplerDescription description = PartSamplerDescription(record[2], record[3], overridden);
        if (material != nullptr) {
            material->FillSamplerDescription(description, i);
        }
        uint32_t& handle = material != nullptr ? samplers.withMaterial[i] : samplers.withoutMaterial[i];
        ReleasePartSetSampler(handle);
        handle = pool != nullptr ? pool->Create(description) : GpuHandle::kNone;
    }
    samplers.material = material;
    samplers.materialVersion = material != nullptr ? material->GetVersion() : 0;
}

void PartSet::SetTexturePack(TexturePack* pack) {
    if (texturePackOwned != 0 && texturePack != nullptr && texturePack != pack) {
        TexturePack::Destroy(texturePack);
    }
    texturePack = pack;
    texturePackOwned = 0;
}

} // namespace Vantor
