#include "engine/graphics/ModelGeometry.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/VertexFormatList.h"

#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kGeometryLog = "Graphics";

// Bounds-checked reads of a geometry block; every failure marks the reader bad.
class GeometryBlockReader {
public:
    GeometryBlockReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Fits(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
    uint16_t U16(uint64_t offset) {
        if (!Fits(offset, 2)) {
            m_bad = true;
            return 0;
        }
        return static_cast<uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
    }
    uint32_t U32(uint64_t offset) {
        if (!Fits(offset, 4)) {
            m_bad = true;
            return 0;
        }
        return static_cast<uint32_t>(m_data[offset]) | (static_cast<uint32_t>(m_data[offset + 1]) << 8) |
               (static_cast<uint32_t>(m_data[offset + 2]) << 16) | (static_cast<uint32_t>(m_data[offset + 3]) << 24);
    }
    uint8_t U8(uint64_t offset) {
        if (!Fits(offset, 1)) {
            m_bad = true;
            return 0;
        }
        return m_data[offset];
    }
    // The record `length` bytes at `offset`, or null (bad) when it does not fit.
    const uint8_t* Record(uint64_t offset, uint64_t length) {
        if (!Fits(offset, length)) {
            m_bad = true;
            return nullptr;
        }
        return m_data + offset;
    }
    // The zero-terminated name at `offset` (its length without the zero), or null (bad).
    const char* Name(uint64_t offset, size_t* length) {
        if (offset >= m_size) {
            m_bad = true;
            return nullptr;
        }
        const void* end = std::memchr(m_data + offset, 0, m_size - static_cast<size_t>(offset));
        if (end == nullptr) {
            m_bad = true;
            return nullptr;
        }
        *length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (m_data + offset));
        return reinterpret_cast<const char*>(m_data + offset);
    }
    bool IsBad() const { return m_bad; }
    void MarkBad() { m_bad = true; }

private:
    const uint8_t* m_data;
    size_t m_size;
    bool m_bad = false;
};

// Places records in one block: in the sizing walk it only counts; in the building walk it hands
// out memory and refuses to go past the size the sizing walk gave.
class GeometryArena {
public:
    GeometryArena() = default; // sizing
    GeometryArena(uint8_t* base, size_t capacity) : m_base(base), m_capacity(capacity) {}

    void* Take(size_t bytes, size_t alignment) {
        const size_t start = (m_used + alignment - 1) / alignment * alignment;
        if (m_base != nullptr && start + bytes > m_capacity) {
            m_overrun = true;
            return nullptr;
        }
        m_used = start + bytes;
        return m_base != nullptr ? m_base + start : nullptr;
    }
    template <class T> T* Record() {
        void* memory = Take(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
        return memory != nullptr ? new (memory) T() : nullptr;
    }
    template <class T> T** Pointers(size_t count) {
        auto** array = static_cast<T**>(Take(count * sizeof(T*), 8));
        if (array != nullptr) {
            std::memset(array, 0, count * sizeof(T*));
        }
        return array;
    }
    const char* Name(const char* source, size_t length) {
        auto* copy = static_cast<char*>(Take(length + 1, 1));
        if (copy != nullptr) {
            std::memcpy(copy, source, length);
            copy[length] = '\0';
        }
        return copy;
    }
    bool Building() const { return m_base != nullptr; }
    bool Overrun() const { return m_overrun; }
    size_t Used() const { return m_used; }

private:
    uint8_t* m_base = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    bool m_overrun = false;
};

struct GeometryLayout {
    uint64_t partRecord;
    uint64_t stride, vertexCount, vertexData, name, byteA, entryCount, indexListCount, entries, indexLists;
    bool wideCounts;
    uint64_t listRecord, listIndexCount, listNameCount, listIndices, listNames;
};

constexpr GeometryLayout kOlderGeometryLayout = {76, 52, 54, 56, 60, 64, 65, 66, 68, 72, false, 12, 0, 2, 4, 8};
constexpr GeometryLayout kNewerGeometryLayout = {80, 52, 56, 60, 64, 68, 69, 70, 72, 76, true, 16, 0, 4, 8, 12};

// One walk over the block: sizing (arena without memory) or building. `make` allows buffer handles.
class GeometryWalk {
public:
    GeometryWalk(GeometryBlockReader& reader, GeometryArena& arena, const GeometryBuffers& buffers)
        : m_in(reader), m_arena(arena), m_buffers(buffers) {}

    ModelGeometry* Run(bool* newer) {
        const uint16_t major = m_in.U16(8);
        const uint16_t minor = m_in.U16(10);
        const uint16_t groupCount = m_in.U16(18);
        const uint32_t groupTable = m_in.U32(20);
        const uint32_t nameTable = m_in.U32(24);
        if (m_in.IsBad()) {
            return nullptr;
        }
        *newer = IsNewerGeometryLayout(major, minor);
        m_layout = *newer ? &kNewerGeometryLayout : &kOlderGeometryLayout;
        auto* geometry = m_arena.Record<ModelGeometry>();
        GeometryGroup** groups = m_arena.Pointers<GeometryGroup>(groupCount);
        const char** names = reinterpret_cast<const char**>(m_arena.Pointers<const char>(groupCount));
        if (geometry != nullptr) {
            geometry->groupCount = groupCount;
            geometry->groups = groups;
            geometry->groupNames = names;
            geometry->newerLayout = *newer;
        }
        for (uint32_t g = 0; g < groupCount && !m_in.IsBad(); ++g) {
            const uint32_t groupOffset = groupTable != 0 ? m_in.U32(uint64_t{groupTable} + 4u * g) : 0;
            GeometryGroup* group = groupOffset != 0 ? Group(groupOffset) : nullptr;
            if (groups != nullptr) {
                groups[g] = group;
            }
            const uint32_t nameOffset = nameTable != 0 ? m_in.U32(uint64_t{nameTable} + 4u * g) : 0;
            if (nameOffset != 0) {
                size_t length = 0;
                const char* name = m_in.Name(nameOffset, &length);
                const char* copy = name != nullptr ? m_arena.Name(name, length) : nullptr;
                if (names != nullptr) {
                    names[g] = copy;
                }
            }
        }
        return m_in.IsBad() ? nullptr : geometry;
    }

private:
    // Offsets of a record's table entries count from the record.
    uint32_t Entry(uint64_t record, uint32_t table, uint32_t index) {
        return table != 0 ? m_in.U32(record + table + 4u * index) : 0;
    }
    const char* CopyName(uint64_t record, uint32_t offset) {
        if (offset == 0) {
            return nullptr;
        }
        size_t length = 0;
        const char* name = m_in.Name(record + offset, &length);
        return name != nullptr ? m_arena.Name(name, length) : nullptr;
    }
    bool Enter() {
        // A chain deeper than the five levels cannot happen with offsets that only point at records;
        // this guards the walk against records that point back at themselves.
        return ++m_records <= kMaxRecords;
    }

    GeometryGroup* Group(uint64_t at) {
        if (!Enter()) {
            m_in.MarkBad();
            return nullptr;
        }
        const uint16_t meshCount = m_in.U16(at + 2);
        const uint32_t meshTable = m_in.U32(at + 4);
        auto* group = m_arena.Record<GeometryGroup>();
        GeometryMesh** meshes = m_arena.Pointers<GeometryMesh>(meshCount);
        if (group != nullptr) {
            group->meshCount = meshCount;
            group->meshes = meshes;
        }
        for (uint32_t m = 0; m < meshCount && !m_in.IsBad(); ++m) {
            const uint32_t offset = Entry(at, meshTable, m);
            GeometryMesh* mesh = offset != 0 ? Mesh(at + offset) : nullptr;
            if (meshes != nullptr) {
                meshes[m] = mesh;
            }
        }
        return group;
    }

    GeometryMesh* Mesh(uint64_t at) {
        if (!Enter()) {
            m_in.MarkBad();
            return nullptr;
        }
        const uint8_t* data = m_in.Record(at, 60);
        const uint32_t nameOffset = m_in.U32(at + 48);
        const uint16_t partCount = m_in.U16(at + 54);
        const uint32_t partTable = m_in.U32(at + 56);
        if (m_in.IsBad()) {
            return nullptr;
        }
        auto* mesh = m_arena.Record<GeometryMesh>();
        const char* name = CopyName(at, nameOffset);
        GeometryPart** parts = m_arena.Pointers<GeometryPart>(partCount);
        if (mesh != nullptr) {
            std::memcpy(mesh->data, data, sizeof(mesh->data));
            mesh->partCount = partCount;
            mesh->name = name;
            mesh->parts = parts;
        }
        for (uint32_t p = 0; p < partCount && !m_in.IsBad(); ++p) {
            const uint32_t offset = Entry(at, partTable, p);
            GeometryPart* part = offset != 0 ? Part(at + offset) : nullptr;
            if (parts != nullptr) {
                parts[p] = part;
            }
        }
        return mesh;
    }

    GeometryPart* Part(uint64_t at) {
        if (!Enter()) {
            m_in.MarkBad();
            return nullptr;
        }
        const GeometryLayout& l = *m_layout;
        const uint8_t* data = m_in.Record(at, l.partRecord);
        const uint32_t formatId = m_in.U32(at + 48);
        const uint32_t stride = l.wideCounts ? m_in.U32(at + l.stride) : m_in.U16(at + l.stride);
        const uint32_t vertexCount = l.wideCounts ? m_in.U32(at + l.vertexCount) : m_in.U16(at + l.vertexCount);
        const uint32_t vertexOffset = m_in.U32(at + l.vertexData);
        const uint32_t nameOffset = m_in.U32(at + l.name);
        const uint8_t byteA = m_in.U8(at + l.byteA);
        const uint8_t entryCount = m_in.U8(at + l.entryCount);
        const uint16_t listCount = m_in.U16(at + l.indexListCount);
        const uint32_t entriesOffset = m_in.U32(at + l.entries);
        const uint32_t listTable = m_in.U32(at + l.indexLists);
        const uint8_t* vertices = nullptr;
        if (vertexCount > 0) {
            vertices = vertexOffset != 0 ? m_in.Record(at + vertexOffset, uint64_t{vertexCount} * stride) : nullptr;
            if (vertices == nullptr) {
                m_in.MarkBad();
            }
        }
        const uint8_t* entries =
            entryCount > 0 && entriesOffset != 0 ? m_in.Record(at + entriesOffset, uint64_t{entryCount} * 12u) : nullptr;
        if (m_in.IsBad()) {
            return nullptr;
        }
        auto* part = m_arena.Record<GeometryPart>();
        const char* name = CopyName(at, nameOffset);
        auto* entryCopy = static_cast<uint8_t*>(entries != nullptr ? m_arena.Take(size_t{entryCount} * 12u, 4) : nullptr);
        GeometryIndexList** lists = m_arena.Pointers<GeometryIndexList>(listCount);
        if (part != nullptr) {
            std::memcpy(part->data, data, sizeof(part->data));
            part->formatId = formatId;
            part->stride = stride;
            part->vertexCount = vertexCount;
            part->byteA = byteA;
            part->entryCount = entryCount;
            part->indexListCount = listCount;
            part->formatIndex = FindVertexFormatIndex(formatId);
            part->name = name;
            part->entries = entryCopy;
            if (entryCopy != nullptr) {
                std::memcpy(entryCopy, entries, size_t{entryCount} * 12u);
            }
            part->indexLists = lists;
            part->drawsWithoutIndices = vertexCount == 0 || listCount == 0 ? 1u : 0u;
            if (vertexCount > 0) {
                part->vertexDescription.flags = BufferFlag::kImmutable;
                part->vertexDescription.initialData = vertices;
                VertexBufferTable* table = m_buffers.vertices;
                part->vertexHandle =
                    table != nullptr ? table->Add(part->vertexDescription, vertexCount, stride) : GpuHandle::kNone;
            }
        }
        for (uint32_t i = 0; i < listCount && !m_in.IsBad(); ++i) {
            const uint32_t offset = Entry(at, listTable, i);
            GeometryIndexList* list = offset != 0 ? IndexList(at + offset) : nullptr;
            if (lists != nullptr) {
                lists[i] = list;
            }
        }
        return part;
    }

    GeometryIndexList* IndexList(uint64_t at) {
        if (!Enter()) {
            m_in.MarkBad();
            return nullptr;
        }
        const GeometryLayout& l = *m_layout;
        m_in.Record(at, l.listRecord);
        const uint32_t indexCount = l.wideCounts ? m_in.U32(at + l.listIndexCount) : m_in.U16(at + l.listIndexCount);
        const uint32_t nameCount = l.wideCounts ? m_in.U32(at + l.listNameCount) : m_in.U16(at + l.listNameCount);
        const uint32_t indexOffset = m_in.U32(at + l.listIndices);
        const uint32_t nameTable = m_in.U32(at + l.listNames);
        const uint64_t indexBytes = uint64_t{indexCount} * (indexCount > 65535 ? 4u : 2u);
        const uint8_t* indices = nullptr;
        if (indexCount > 0) {
            indices = indexOffset != 0 ? m_in.Record(at + indexOffset, indexBytes) : nullptr;
            if (indices == nullptr) {
                m_in.MarkBad();
            }
        }
        if (nameCount > 0 && nameTable != 0) {
            m_in.Record(at + nameTable, uint64_t{nameCount} * 4u);
        }
        if (m_in.IsBad()) {
            return nullptr;
        }
        auto* list = m_arena.Record<GeometryIndexList>();
        const char** names = reinterpret_cast<const char**>(m_arena.Pointers<const char>(nameCount));
        for (uint32_t n = 0; n < nameCount && !m_in.IsBad(); ++n) {
            const char* name = CopyName(at, Entry(at, nameTable, n));
            if (names != nullptr) {
                names[n] = name;
            }
        }
        if (list != nullptr) {
            list->indexCount = indexCount;
            list->nameCount = nameCount;
            list->names = names;
            if (indexCount > 0) {
                IndexBufferTable* table = m_buffers.indices;
                IndexBufferRequest request;
                request.data = indices;
                request.count = indexCount;
                request.type = IndexType::kByCount;
                request.flags = 0;
                list->handle = table != nullptr ? table->Add(request) : GpuHandle::kNone;
            }
        }
        return list;
    }

    static constexpr uint32_t kMaxRecords = 1u << 20;

    GeometryBlockReader& m_in;
    GeometryArena& m_arena;
    GeometryBuffers m_buffers;
    const GeometryLayout* m_layout = &kOlderGeometryLayout;
    uint32_t m_records = 0;
};

void ReleaseGeometryHandles(ModelGeometry& geometry) {
    VertexBufferTable* vertexTable = geometry.buffers.vertices;
    IndexBufferTable* indexTable = geometry.buffers.indices;
    for (uint32_t g = 0; g < geometry.groupCount; ++g) {
        const GeometryGroup* group = geometry.groups[g];
        for (uint32_t m = 0; group != nullptr && m < group->meshCount; ++m) {
            const GeometryMesh* mesh = group->meshes[m];
            for (uint32_t p = 0; mesh != nullptr && p < mesh->partCount; ++p) {
                GeometryPart* part = mesh->parts[p];
                if (part == nullptr) {
                    continue;
                }
                for (uint32_t i = 0; i < part->indexListCount; ++i) {
                    GeometryIndexList* list = part->indexLists[i];
                    if (list != nullptr && list->handle != GpuHandle::kNone && indexTable != nullptr) {
                        indexTable->Release(list->handle);
                        list->handle = GpuHandle::kNone;
                    }
                }
                if (part->vertexHandle != GpuHandle::kNone && vertexTable != nullptr) {
                    vertexTable->Release(part->vertexHandle);
                    part->vertexHandle = GpuHandle::kNone;
                }
            }
        }
    }
}

} // namespace

int32_t FindVertexFormatIndex(uint32_t formatId) {
    const VertexFormatList& formats = VertexFormatList::GetInstance();
    for (int32_t i = 0; i < formats.GetCount(); ++i) {
        const VertexFormat* format = formats.Get(i);
        if (format != nullptr && static_cast<uint32_t>(format->index) == formatId) {
            return i;
        }
    }
    return -3;
}

bool IsNewerGeometryLayout(uint16_t major, uint16_t minor) {
    return major > 1 || (major == 1 && minor == 1);
}

size_t GeometryInstanceSize(const uint8_t* data, size_t size) {
    if (data == nullptr) {
        return 0;
    }
    GeometryBlockReader reader(data, size);
    GeometryArena sizing;
    bool newer = false;
    GeometryWalk walk(reader, sizing, GeometryBuffers());
    walk.Run(&newer);
    if (reader.IsBad()) {
        return 0;
    }
    return (sizing.Used() + 15) / 16 * 16;
}

GeometryBuffers GeometryBuffers::FromRenderManager() {
    RenderManager& manager = RenderManager::GetInstance();
    return GeometryBuffers{manager.GetVertexBufferTable(), manager.GetIndexBufferTable()};
}

ModelGeometry* InstantiateGeometry(const uint8_t* data, size_t size, uint32_t id, GeometryRegistry* registry,
                                   const GeometryBuffers* buffers) {
    const GeometryBuffers tables = buffers != nullptr ? *buffers : GeometryBuffers::FromRenderManager();
    const size_t blockSize = GeometryInstanceSize(data, size);
    if (blockSize == 0) {
        LogPrint(kGeometryLog, "geometry block refused: a record lies outside its %zu bytes", size);
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(Allocate(blockSize, 16, 0, -1, 0));
    if (block == nullptr) {
        return nullptr;
    }
    GeometryBlockReader reader(data, size);
    GeometryArena arena(block, blockSize);
    bool newer = false;
    GeometryWalk walk(reader, arena, tables);
    ModelGeometry* geometry = walk.Run(&newer);
    if (geometry != nullptr) {
        geometry->buffers = tables;
    }
    if (geometry == nullptr || arena.Overrun()) {
        // The sizing walk read the same block: this is a fault of the walk itself.
        LogPrint(kGeometryLog, "geometry build went past its size");
        if (geometry != nullptr) {
            ReleaseGeometryHandles(*geometry);
        }
        Free(block);
        return nullptr;
    }
    geometry->id = id;
    geometry->referenceCount = 1;
    geometry->blockSize = blockSize;
    if (id != 0 && registry != nullptr) {
        registry->m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(registry->m_lock);
        registry->m_instances[id] = geometry;
    }
    return geometry;
}

void ReleaseGeometry(GeometryRegistry* registry, ModelGeometry* instance) {
    if (instance == nullptr) {
        return;
    }
    if (registry != nullptr) {
        registry->m_lock.Acquire();
    }
    const bool last = instance->referenceCount <= 1;
    if (!last) {
        --instance->referenceCount;
    } else {
        instance->referenceCount = 0;
        if (registry != nullptr && instance->id != 0) {
            auto found = registry->m_instances.find(instance->id);
            if (found != registry->m_instances.end() && found->second == instance) {
                registry->m_instances.erase(found);
            }
        }
    }
    if (registry != nullptr) {
        registry->m_lock.Release();
    }
    if (!last) {
        return;
    }
    ReleaseGeometryHandles(*instance);
    Free(instance);
}

ModelGeometry* GeometryRegistry::Find(uint32_t id) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    auto found = m_instances.find(id);
    return found != m_instances.end() ? found->second : nullptr;
}

size_t GeometryRegistry::GetCount() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    return m_instances.size();
}

} // namespace Vantor
