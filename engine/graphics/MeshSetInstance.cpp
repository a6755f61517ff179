#include "engine/graphics/MeshSetInstance.h"

#include "engine/core/Log.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/VertexFormatList.h"

#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr uint32_t kMeshSetElementBytes = 32;
constexpr uint32_t kMeshSetListHeader = 54;
constexpr int32_t kMeshSetPaletteBins = 24;

uint16_t MeshSetU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t MeshSetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

// One element read and checked against the block: record, B table, vertex data and index lists.
struct MeshSetElementView {
    const uint8_t* record = nullptr;
    uint16_t formatId = 0;
    uint16_t countB = 0;
    uint16_t vertexCount = 0;
    uint16_t stride = 0;
    uint16_t listCount = 0;
    uint64_t bTable = 0;
    uint64_t vertexData = 0;
    uint64_t listTable = 0;
};

bool MeshSetFits(size_t size, uint64_t offset, uint64_t length) {
    return offset <= size && length <= size - offset;
}

bool ReadMeshSetElement(const uint8_t* data, size_t size, uint32_t index, MeshSetElementView* out) {
    if (!MeshSetFits(size, 0, 8)) {
        return false;
    }
    const uint16_t count = MeshSetU16(data + 6);
    if (index >= count || !MeshSetFits(size, 8, uint64_t{count} * 4)) {
        return false;
    }
    const uint64_t at = MeshSetU32(data + 8 + 4 * index);
    if (!MeshSetFits(size, at, kMeshSetElementBytes)) {
        return false;
    }
    const uint8_t* record = data + at;
    out->record = record;
    out->formatId = MeshSetU16(record + 0);
    out->countB = MeshSetU16(record + 4);
    out->vertexCount = MeshSetU16(record + 16);
    out->stride = MeshSetU16(record + 18);
    out->listCount = MeshSetU16(record + 26);
    out->bTable = at + MeshSetU32(record + 12);
    out->vertexData = at + MeshSetU32(record + 20);
    out->listTable = at + MeshSetU32(record + 28);
    if (!MeshSetFits(size, out->bTable, uint64_t{out->countB} * 4) ||
        !MeshSetFits(size, out->vertexData, uint64_t{out->vertexCount} * out->stride) ||
        !MeshSetFits(size, out->listTable, uint64_t{out->listCount} * 4)) {
        return false;
    }
    for (uint32_t b = 0; b < out->countB; ++b) {
        if (!MeshSetFits(size, at + MeshSetU32(data + out->bTable + 4 * b), 0)) {
            return false;
        }
    }
    for (uint32_t i = 0; i < out->listCount; ++i) {
        const uint64_t list = at + MeshSetU32(data + out->listTable + 4 * i);
        if (!MeshSetFits(size, list, kMeshSetListHeader)) {
            return false;
        }
        if (!MeshSetFits(size, list + kMeshSetListHeader, uint64_t{MeshSetU16(data + list + 18)} * 2)) {
            return false;
        }
    }
    return true;
}

uint16_t MeshSetElementCount(const uint8_t* data, size_t size) {
    return data != nullptr && size >= 8 ? MeshSetU16(data + 6) : 0;
}

size_t MeshSetAlign(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The bytes of one element's arrays after the element records.
size_t MeshSetElementArrays(const MeshSetElementView& view) {
    size_t bytes = 0;
    bytes = MeshSetAlign(bytes, 8) + size_t{view.listCount} * sizeof(const uint8_t*);
    bytes = MeshSetAlign(bytes, 8) + size_t{view.countB} * sizeof(const uint8_t*);
    bytes = MeshSetAlign(bytes, 8) + size_t{view.listCount} * sizeof(uint32_t);
    bytes = MeshSetAlign(bytes, 8) + size_t{view.listCount} * sizeof(int32_t);
    bytes = MeshSetAlign(bytes, 8) + size_t{view.listCount} * sizeof(BufferDescription);
    return MeshSetAlign(bytes, 16);
}

// The first bin below the palette size with the highest non-zero count of the fourth blend-index
// byte over the list's indices, or -1. Indices past the vertex count and blend bytes past the
// stride are not read; values of 24 and above are not counted.
int32_t MeshSetDominantEntry(const uint8_t* list, const uint8_t* vertices, uint32_t vertexCount, uint32_t stride,
                             int32_t blendOffset) {
    if (blendOffset < 0 || static_cast<uint32_t>(blendOffset) + 3 >= stride) {
        return -1;
    }
    int32_t bins[kMeshSetPaletteBins] = {};
    const uint16_t count = MeshSetU16(list + 18);
    const uint16_t palette = MeshSetU16(list + 20);
    for (uint32_t k = 0; k < count; ++k) {
        const uint16_t index = MeshSetU16(list + kMeshSetListHeader + 2 * k);
        if (index >= vertexCount) {
            continue;
        }
        const uint8_t value = vertices[size_t{index} * stride + static_cast<size_t>(blendOffset) + 3];
        if (value < kMeshSetPaletteBins) {
            ++bins[value];
        }
    }
    int32_t best = -1;
    for (int32_t b = 0; b < kMeshSetPaletteBins && b < palette; ++b) {
        if (bins[b] > 0 && (best < 0 || bins[b] > bins[best])) {
            best = b;
        }
    }
    return best;
}

} // namespace

size_t MeshSetInstanceSize(const uint8_t* data, size_t size) {
    const uint16_t count = MeshSetElementCount(data, size);
    if (data == nullptr || size < 8) {
        return 0;
    }
    size_t bytes = MeshSetAlign(sizeof(MeshSetInstance), 16) +
                   MeshSetAlign(size_t{count} * sizeof(MeshSetElementInstance), 16);
    for (uint32_t e = 0; e < count; ++e) {
        MeshSetElementView view;
        if (!ReadMeshSetElement(data, size, e, &view)) {
            return 0;
        }
        bytes += MeshSetElementArrays(view);
    }
    return bytes;
}

MeshSetInstance* InstantiateMeshSet(void* destination, size_t capacity, const uint8_t* data, size_t size,
                                    const uint8_t* overrideData, size_t overrideSize, const GeometryBuffers* buffers) {
    const size_t needed = MeshSetInstanceSize(data, size);
    if (needed == 0 || destination == nullptr || capacity < needed) {
        LogPrint("Graphics", "mesh set refused: bad block or a destination of %zu bytes", capacity);
        return nullptr;
    }
    const uint16_t count = MeshSetElementCount(data, size);
    if (overrideData != nullptr) {
        for (uint32_t e = 0; e < count; ++e) {
            MeshSetElementView view;
            if (!ReadMeshSetElement(overrideData, overrideSize, e, &view)) {
                LogPrint("Graphics", "mesh set refused: override element %u is bad", e);
                return nullptr;
            }
        }
    }
    auto* base = static_cast<uint8_t*>(destination);
    auto* instance = new (base) MeshSetInstance();
    size_t used = MeshSetAlign(sizeof(MeshSetInstance), 16);
    instance->elementCount = count;
    instance->elements = reinterpret_cast<MeshSetElementInstance*>(base + used);
    used += MeshSetAlign(size_t{count} * sizeof(MeshSetElementInstance), 16);
    instance->buffers = buffers != nullptr ? *buffers : GeometryBuffers::FromRenderManager();
    VertexBufferTable* vertexTable = instance->buffers.vertices;
    IndexBufferTable* indexTable = instance->buffers.indices;
    for (uint32_t e = 0; e < count; ++e) {
        MeshSetElementView view;
        ReadMeshSetElement(data, size, e, &view);
        MeshSetElementView vertexView = view;
        const uint8_t* vertexBlock = data;
        if (overrideData != nullptr) {
            ReadMeshSetElement(overrideData, overrideSize, e, &vertexView);
            vertexBlock = overrideData;
        }
        auto* element = new (&instance->elements[e]) MeshSetElementInstance();
        element->source = view.record;
        element->sourceBody = view.record + 32;
        element->indexListCount = view.listCount;
        element->countB = view.countB;
        size_t local = 0;
        auto take = [&](size_t bytes, size_t alignment) {
            local = MeshSetAlign(local, alignment);
            uint8_t* at = base + used + local;
            local += bytes;
            return at;
        };
        element->indexLists =
            reinterpret_cast<const uint8_t**>(take(size_t{view.listCount} * sizeof(const uint8_t*), 8));
        element->bEntries = reinterpret_cast<const uint8_t**>(take(size_t{view.countB} * sizeof(const uint8_t*), 8));
        element->indexHandles = reinterpret_cast<uint32_t*>(take(size_t{view.listCount} * sizeof(uint32_t), 8));
        element->dominantEntries = reinterpret_cast<int32_t*>(take(size_t{view.listCount} * sizeof(int32_t), 8));
        element->indexDescriptions =
            reinterpret_cast<BufferDescription*>(take(size_t{view.listCount} * sizeof(BufferDescription), 8));
        used += MeshSetElementArrays(view);
        const uint64_t recordAt = static_cast<uint64_t>(view.record - data);
        for (uint32_t b = 0; b < view.countB; ++b) {
            element->bEntries[b] = data + recordAt + MeshSetU32(data + view.bTable + 4 * b);
        }
        const uint8_t* vertices = vertexBlock + vertexView.vertexData;
        element->vertexDescription = BufferDescription();
        element->vertexDescription.flags = BufferFlag::kImmutable;
        element->vertexDescription.initialData = vertices;
        element->vertexHandle =
            vertexTable != nullptr && vertexView.vertexCount > 0
                ? vertexTable->Add(element->vertexDescription, vertexView.vertexCount, vertexView.stride)
                : GpuHandle::kNone;
        element->formatIndex = FindVertexFormatIndex(view.formatId);
        const int32_t blendOffset = VertexFormatList::GetBlendIndexOffset(view.formatId);
        for (uint32_t i = 0; i < view.listCount; ++i) {
            const uint8_t* list = data + recordAt + MeshSetU32(data + view.listTable + 4 * i);
            element->indexLists[i] = list;
            new (&element->indexDescriptions[i]) BufferDescription();
            IndexBufferRequest request;
            request.data = list + kMeshSetListHeader;
            request.count = MeshSetU16(list + 18);
            request.type = IndexType::kByCount;
            element->indexHandles[i] =
                indexTable != nullptr && request.count > 0 ? indexTable->Add(request) : GpuHandle::kNone;
            element->dominantEntries[i] =
                MeshSetDominantEntry(list, vertices, vertexView.vertexCount, vertexView.stride, blendOffset);
        }
    }
    return instance;
}

void ReleaseMeshSet(MeshSetInstance* instance) {
    if (instance == nullptr) {
        return;
    }
    VertexBufferTable* vertexTable = instance->buffers.vertices;
    IndexBufferTable* indexTable = instance->buffers.indices;
    for (uint32_t e = 0; e < instance->elementCount; ++e) {
        MeshSetElementInstance& element = instance->elements[e];
        for (uint32_t i = 0; i < element.indexListCount; ++i) {
            if (element.indexHandles[i] != GpuHandle::kNone && indexTable != nullptr) {
                indexTable->Release(element.indexHandles[i]);
            }
            element.indexHandles[i] = GpuHandle::kNone;
        }
        if (element.vertexHandle != GpuHandle::kNone && vertexTable != nullptr) {
            vertexTable->Release(element.vertexHandle);
        }
        element.vertexHandle = GpuHandle::kNone;
    }
}

} // namespace Vantor
