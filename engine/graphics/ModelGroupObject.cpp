#include "engine/graphics/ModelGroupObject.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/ModelImage.h"

#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kGroupObjectLogChannel = "Model";

// Hands out 16-byte aligned blocks of the object's memory in building order; without memory it
// only counts, so one walk both sizes and builds.
class GroupObjectPlacer {
public:
    explicit GroupObjectPlacer(uint8_t* base) : m_base(base) {}
    template <class T> T* Take(uint64_t count) {
        m_used = (m_used + 15) & ~uint64_t{15};
        T* first = m_base != nullptr ? reinterpret_cast<T*>(m_base + m_used) : nullptr;
        m_used += sizeof(T) * count;
        if (first != nullptr) {
            for (uint64_t i = 0; i < count; ++i) {
                new (first + i) T();
            }
        }
        return first;
    }
    uint64_t Used() const { return (m_used + 15) & ~uint64_t{15}; }

private:
    uint8_t* m_base;
    uint64_t m_used = 0;
};

class GroupObjectWalker {
public:
    GroupObjectWalker(const uint8_t* image, uint64_t imageBytes, uint8_t* memory)
        : m_bytes(image, imageBytes), m_place(memory) {}

    ModelGroupObject* WalkGroup(uint64_t at, bool* ok) {
        int16_t count = 0;
        if (!m_bytes.Read(at, &count) || count < 0 ||
            !m_bytes.FitsArray(at + ModelImage::kMeshGroupHeaderBytes, static_cast<uint64_t>(count), 4)) {
            return Refuse(ok, "mesh group record", at);
        }
        auto* object = m_place.Take<ModelGroupObject>(1);
        auto** subGroups = m_place.Take<SubGroupResource*>(static_cast<uint64_t>(count));
        if (object != nullptr) {
            object->subGroupCount = count;
            object->subGroups = subGroups;
        }
        for (int32_t i = 0; i < count && *ok; ++i) {
            uint32_t offset = 0;
            m_bytes.Read(at + ModelImage::kMeshGroupHeaderBytes + 4 * static_cast<uint64_t>(i), &offset);
            SubGroupResource* subGroup = WalkSubGroup(at + offset, offset == 0, ok);
            if (subGroups != nullptr) {
                subGroups[i] = subGroup;
            }
        }
        return object;
    }

    uint64_t Used() const { return m_place.Used(); }

private:
    template <class T> T* Refuse(bool* ok, const char* what, uint64_t at) {
        LogPrint(kGroupObjectLogChannel, "mesh group refused: %s at %llu lies outside the image", what,
                 static_cast<unsigned long long>(at));
        *ok = false;
        return nullptr;
    }
    ModelGroupObject* Refuse(bool* ok, const char* what, uint64_t at) { return Refuse<ModelGroupObject>(ok, what, at); }

    template <class T> const T* Aligned(uint64_t at) const {
        const uint8_t* pointer = m_bytes.Data() + at;
        return reinterpret_cast<uintptr_t>(pointer) % alignof(T) == 0 ? reinterpret_cast<const T*>(pointer) : nullptr;
    }

    SubGroupResource* WalkSubGroup(uint64_t at, bool missing, bool* ok) {
        int16_t count = 0;
        int16_t bone = -1;
        if (missing || !m_bytes.Read(at, &count) || !m_bytes.Read(at + 2, &bone) || count < 0 ||
            !m_bytes.FitsArray(at + ModelImage::kSubGroupHeaderBytes, static_cast<uint64_t>(count), 4)) {
            return Refuse<SubGroupResource>(ok, "sub-group record", at);
        }
        auto* subGroup = m_place.Take<SubGroupResource>(1);
        auto** meshes = m_place.Take<MeshResource*>(static_cast<uint64_t>(count));
        if (subGroup != nullptr) {
            subGroup->boneIndex = bone;
            subGroup->meshCount = count;
            subGroup->meshes = meshes;
        }
        for (int32_t i = 0; i < count && *ok; ++i) {
            uint32_t offset = 0;
            m_bytes.Read(at + ModelImage::kSubGroupHeaderBytes + 4 * static_cast<uint64_t>(i), &offset);
            MeshResource* mesh = WalkMesh(at + offset, offset == 0, ok);
            if (meshes != nullptr) {
                meshes[i] = mesh;
            }
        }
        return subGroup;
    }

    MeshResource* WalkMesh(uint64_t at, bool missing, bool* ok) {
        if (missing || !m_bytes.Fits(at, ModelImage::kMeshRecordBytes)) {
            return Refuse<MeshResource>(ok, "mesh record", at);
        }
        MeshVertexData vertexData;
        m_bytes.Read(at, &vertexData.formatValue);
        m_bytes.Read(at + 2, &vertexData.primitiveType);
        m_bytes.Read(at + 4, &vertexData.vertexCount);
        m_bytes.Read(at + 8, &vertexData.stride);
        vertexData.vertexBufferHandle = GpuHandle::kNone;
        int16_t submeshCount = 0;
        int16_t builtIn = -1;
        uint16_t tablesFlag = 0;
        uint16_t tableCount = 0;
        uint32_t submeshTable = 0;
        uint32_t textureTables = 0;
        m_bytes.Read(at + ModelImage::kMeshSubmeshCount, &submeshCount);
        m_bytes.Read(at + ModelImage::kMeshBuiltInMaterial, &builtIn);
        m_bytes.Read(at + ModelImage::kMeshTextureTablesFlag, &tablesFlag);
        m_bytes.Read(at + ModelImage::kMeshTextureTableCount, &tableCount);
        m_bytes.Read(at + ModelImage::kMeshSubmeshTable, &submeshTable);
        m_bytes.Read(at + ModelImage::kMeshTextureTables, &textureTables);
        if (submeshCount < 0 || !m_bytes.FitsArray(at + submeshTable, static_cast<uint64_t>(submeshCount), 4) ||
            !m_bytes.FitsArray(at + textureTables, tableCount, 4)) {
            return Refuse<MeshResource>(ok, "mesh tables", at);
        }
        auto* mesh = m_place.Take<MeshResource>(1);
        auto* submeshes = m_place.Take<SubmeshResource>(static_cast<uint64_t>(submeshCount));
        auto* tables = m_place.Take<MeshTextureTable>(tableCount);
        if (mesh != nullptr) {
            mesh->vertexData = vertexData;
            m_bytes.Read(at + ModelImage::kMeshBounds, &mesh->bounds.centre);
            m_bytes.Read(at + ModelImage::kMeshBounds + 16, &mesh->bounds.minimum);
            m_bytes.Read(at + ModelImage::kMeshBounds + 32, &mesh->bounds.maximum);
            mesh->submeshCount = submeshCount;
            mesh->submeshes = submeshes;
            mesh->textureTableCount = tableCount;
            mesh->textureTables = tables;
            mesh->builtInMaterial = builtIn;
            mesh->hasTextureTables = tablesFlag != 0 ? 1 : 0;
        }
        for (uint32_t t = 0; t < tableCount && *ok; ++t) {
            uint32_t offset = 0;
            m_bytes.Read(at + textureTables + 4 * uint64_t{t}, &offset);
            uint16_t count = 0;
            const uint64_t table = at + offset;
            const uint64_t first = table + ModelImage::kTextureTableHeaderBytes;
            if (!m_bytes.Read(table, &count) || !m_bytes.FitsArray(first, count, ModelImage::kTextureEntryBytes) ||
                (count != 0 && Aligned<MeshTextureEntry>(first) == nullptr)) {
                return Refuse<MeshResource>(ok, "texture table", table);
            }
            if (tables != nullptr) {
                tables[t].count = count;
                tables[t].entries = count != 0 ? Aligned<MeshTextureEntry>(first) : nullptr;
            }
        }
        for (int32_t i = 0; i < submeshCount && *ok; ++i) {
            uint32_t offset = 0;
            m_bytes.Read(at + submeshTable + 4 * static_cast<uint64_t>(i), &offset);
            WalkSubmesh(at + offset, offset == 0, tableCount, submeshes != nullptr ? &submeshes[i] : nullptr, ok);
            if (submeshes != nullptr && *ok) {
                const int32_t index = submeshes[i].textureTableIndex;
                submeshes[i].textureTable = tablesFlag != 0 && index >= 0 ? &tables[index] : nullptr;
            }
        }
        return *ok ? mesh : nullptr;
    }

    void WalkSubmesh(uint64_t at, bool missing, uint32_t tableCount, SubmeshResource* out, bool* ok) {
        int16_t tableIndex = -1;
        uint16_t boneCount = 0;
        uint32_t indexCount = 0;
        if (missing || !m_bytes.Fits(at, ModelImage::kSubmeshIndices) ||
            std::memchr(m_bytes.Data() + at, 0, ModelImage::kMaterialNameBytes) == nullptr) {
            Refuse<SubmeshResource>(ok, "submesh record", at);
            return;
        }
        m_bytes.Read(at + ModelImage::kSubmeshTextureTable, &tableIndex);
        m_bytes.Read(at + ModelImage::kSubmeshBoneCount, &boneCount);
        m_bytes.Read(at + ModelImage::kSubmeshIndexCount, &indexCount);
        const uint64_t indices = at + ModelImage::kSubmeshIndices;
        const uint64_t bones = indices + 2 * uint64_t{indexCount};
        if (tableIndex >= 0 && static_cast<uint32_t>(tableIndex) >= tableCount) {
            Refuse<SubmeshResource>(ok, "submesh texture table index", at);
            return;
        }
        if (!m_bytes.FitsArray(indices, indexCount, 2) || !m_bytes.FitsArray(bones, boneCount, 2) ||
            Aligned<uint16_t>(indices) == nullptr) {
            Refuse<SubmeshResource>(ok, "submesh indices", at);
            return;
        }
        if (out == nullptr) {
            return;
        }
        out->materialName = reinterpret_cast<const char*>(m_bytes.Data() + at);
        out->textureTableIndex = tableIndex >= 0 ? tableIndex : -1;
        out->indexCount = indexCount;
        out->indices = indexCount != 0 ? Aligned<uint16_t>(indices) : nullptr;
        out->boneCount = boneCount;
        out->bones = boneCount != 0 ? Aligned<uint16_t>(bones) : nullptr;
        out->bufferHandle = GpuHandle::kNone;
    }

    ImageBytes m_bytes;
    GroupObjectPlacer m_place;
};

} // namespace

uint64_t ModelGroupObject::ComputeSize(const uint8_t* image, uint64_t imageBytes, uint64_t offset) {
    GroupObjectWalker walker(image, imageBytes, nullptr);
    bool ok = true;
    walker.WalkGroup(offset, &ok);
    return ok ? walker.Used() : 0;
}

ModelGroupObject* ModelGroupObject::Construct(void* memory, const uint8_t* image, uint64_t imageBytes,
                                              uint64_t offset) {
    if (memory == nullptr || ComputeSize(image, imageBytes, offset) == 0) {
        return nullptr;
    }
    GroupObjectWalker walker(image, imageBytes, static_cast<uint8_t*>(memory));
    bool ok = true;
    return walker.WalkGroup(offset, &ok);
}

} // namespace Vantor
