#include "engine/graphics/TextureSamplers.h"

#include "engine/core/Log.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/SamplerStatePool.h"

#include <cfloat>
#include <cstring>

namespace Vantor {

namespace {

constexpr const char* kTextureSamplersLogChannel = "Graphics";

template <class T> T ReadMaterialValue(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

SamplerDescription BaseMaterialSampler() {
    SamplerDescription description;
    description.mipFilter = 2;
    description.anisotropic = 0;
    description.addressW = 1;
    description.mipLodBias = 0.0f;
    description.maxAnisotropy = 1;
    description.comparison = 1;
    description.borderColour = 0xFFFFFFFFu;
    description.minLod = -FLT_MAX;
    description.maxLod = FLT_MAX;
    return description;
}

void ApplyMaterialEntryBytes(const uint8_t* entry, SamplerDescription& description) {
    const uint8_t mode = entry[2];
    const uint8_t filter = entry[3];
    description.minFilter = MaterialFilterMode(filter >> 4);
    description.magFilter = MaterialFilterMode(filter & 0xFu);
    description.mipFilter = 2;
    description.anisotropic = 0;
    description.addressU = MaterialAddressMode(mode >> 4);
    description.addressV = MaterialAddressMode(mode & 0xFu);
    description.addressW = 1;
}

void StoreMaterialSampler(SamplerStatePool& pool, uint32_t& slot, uint32_t handle) {
    if (slot != GpuHandle::kNone) {
        pool.Release(slot);
    }
    slot = handle;
}

} // namespace

void PrepareModelTexture(const ModelTexture& texture, int32_t entryIndex, SamplerDescription& description) {
    (void)entryIndex;
    description.mipLodBias = texture.mipLodBias;
    description.maxLod = texture.maxLod;
    description.borderColour = texture.borderColour;
}

TextureSamplerHolder::~TextureSamplerHolder() {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    for (uint32_t handle : handles) {
        if (handle != GpuHandle::kNone && pool != nullptr) {
            pool->Release(handle);
        }
    }
}

int32_t MaterialAddressMode(uint32_t nibble) {
    static constexpr int32_t kModes[5] = {1, 1, 2, 3, 4};
    return nibble < 5 ? kModes[nibble] : 1;
}

int32_t MaterialFilterMode(uint32_t nibble) {
    static constexpr int32_t kFilters[4] = {0, 1, 2, 1};
    return nibble < 4 ? kFilters[nibble] : 0;
}

int32_t MeshFilterMode(uint32_t nibble) {
    static constexpr int32_t kFilters[4] = {1, 1, 2, 0};
    return nibble < 4 ? kFilters[nibble] : 1;
}

int32_t MeshAddressMode(uint32_t nibble) {
    static constexpr int32_t kModes[4] = {1, 2, 3, 0};
    return nibble < 4 ? kModes[nibble] : 1;
}

SamplerDescription MeshSamplerDescription(uint8_t addressByte, uint8_t filterByte, bool materialOverrides) {
    SamplerDescription description = BaseMaterialSampler();
    description.minFilter = 1;
    description.magFilter = 1;
    description.mipFilter = 0;
    description.addressU = MeshAddressMode(addressByte >> 4);
    description.addressV = MeshAddressMode(addressByte & 0xFu);
    if (!materialOverrides) {
        description.minFilter = MeshFilterMode(filterByte & 0xFu);
        description.magFilter = MeshFilterMode(filterByte >> 4);
        description.mipFilter = 2;
    }
    return description;
}

SamplerDescription PartSamplerDescription(uint8_t addressByte, uint8_t filterByte, bool materialOverrides) {
    const auto address = [](uint32_t bits) { return bits == 0 ? 1 : bits == 1 ? 2 : 3; };
    const auto filter = [](uint32_t bits) { return bits >= 2 ? 2 : 1; };
    SamplerDescription description;
    description.addressU = address(addressByte & 3u);
    description.addressV = address((addressByte >> 4) & 3u);
    if (!materialOverrides) {
        description.mipFilter = 2;
        description.minFilter = filter(filterByte & 3u);
        description.magFilter = filter((filterByte >> 4) & 3u);
    }
    return description;
}

int32_t CreateTextureSamplers(TextureSamplerHolder& holder, const uint8_t* record, uint32_t recordBytes,
                              const ModelTextureSet* model) {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    if (holder.done != 0 || pool == nullptr) {
        return 1;
    }
    if (record == nullptr || recordBytes < MaterialRecord::kMinimumBytes) {
        LogPrint(kTextureSamplersLogChannel, "material record of %u bytes is too short", recordBytes);
        return -1;
    }
    const int16_t count = ReadMaterialValue<int16_t>(record + MaterialRecord::kEntryCountOffset);
    const uint32_t table = ReadMaterialValue<uint32_t>(record + MaterialRecord::kEntryTableOffset);
    const uint32_t entries = count > 0 ? static_cast<uint32_t>(count) : 0u;
    if (table > recordBytes || uint64_t{entries} * 4 > recordBytes - table) {
        LogPrint(kTextureSamplersLogChannel, "material texture table (%u entries at %u) lies outside the record",
                 entries, table);
        return -1;
    }
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t offset = ReadMaterialValue<uint32_t>(record + table + 4 * i);
        if (offset > recordBytes || recordBytes - offset < MaterialRecord::kEntryBytes) {
            LogPrint(kTextureSamplersLogChannel, "material texture entry %u at %u lies outside the record", i, offset);
            return -1;
        }
    }

    const int16_t textureIndex = ReadMaterialValue<int16_t>(record + MaterialRecord::kTextureIndexOffset);
    const ModelTexture* texture =
        model != nullptr && textureIndex >= 0 && static_cast<size_t>(textureIndex) < model->textures.size()
            ? &model->textures[static_cast<size_t>(textureIndex)]
            : nullptr;
    if (holder.handles.size() < 2 * static_cast<size_t>(entries)) {
        holder.handles.resize(2 * static_cast<size_t>(entries), GpuHandle::kNone);
    }
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* entry = record + ReadMaterialValue<uint32_t>(record + table + 4 * i);
        SamplerDescription first = BaseMaterialSampler();
        if (texture != nullptr) {
            PrepareModelTexture(*texture, static_cast<int32_t>(i), first);
        }
        ApplyMaterialEntryBytes(entry, first);
        StoreMaterialSampler(*pool, holder.handles[2 * i], pool->Create(first));
        SamplerDescription second = BaseMaterialSampler();
        ApplyMaterialEntryBytes(entry, second);
        StoreMaterialSampler(*pool, holder.handles[2 * i + 1], pool->Create(second));
    }
    if (texture != nullptr) {
        holder.texture = texture->texture;
        holder.identifier = texture->identifier;
        holder.textureIndex = textureIndex;
    }
    holder.done = 1;
    return 0;
}

} // namespace Vantor
