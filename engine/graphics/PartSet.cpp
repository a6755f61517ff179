#include "engine/graphics/PartSet.h"

#include "engine/core/Heap.h"
#include "engine/graphics/ModelGeometry.h"

#include <new>

namespace Vantor {

namespace {

uint64_t PartSetRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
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
                if (place != nullptr) {
                    submeshes[p] = PartSetSubmesh{&part, -1, part.indexListCount, batches};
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
    return static_cast<PartSet*>(block);
}

void PartSet::Destroy(PartSet* set) {
    if (set != nullptr) {
        set->~PartSet();
        Free(set);
    }
}

} // namespace Vantor
