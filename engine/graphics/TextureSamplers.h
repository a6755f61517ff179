#pragma once
// The sampler states of a model material's textures: two states per texture entry of the material
// record, made once per holder through the sampler-state pool. Used by the thread that prepares the
// model for drawing.

#include "engine/graphics/D3DResourceCreators.h"

#include <cstdint>
#include <vector>

namespace Vantor {

class GpuObject;

// A texture of a model: its object, the identifier the holder records and the texture's own
// sampler settings.
struct ModelTexture {
    GpuObject* texture = nullptr; // used, not owned
    uint32_t identifier = 0;
    // The texture's own sampler settings.
    float mipLodBias = 0.0f;
    float maxLod = 3.4028235e38f;
    uint32_t borderColour = 0xFFFFFFFFu;
};

// The textures of a model, by index.
struct ModelTextureSet {
    std::vector<ModelTexture> textures;
};

// Fills the description with the texture's own settings (mip bias, level-of-detail limit, border
// colour) before a material's mode bytes are applied. The entry index names the material's texture entry the state is
// for.
void PrepareModelTexture(const ModelTexture& texture, int32_t entryIndex, SamplerDescription& description);

// What CreateTextureSamplers made for one material: two sampler handles per texture entry, the
// model texture of the material's texture index with its identifier, and the done mark.
struct TextureSamplerHolder {
    std::vector<uint32_t> handles; // entry i: [2i] and [2i + 1]; GpuHandle::kNone where none
    GpuObject* texture = nullptr;
    uint32_t identifier = 0;
    int32_t textureIndex = -1;
    int32_t done = 0;

    TextureSamplerHolder() = default;
    // Releases every handle through the sampler-state pool.
    ~TextureSamplerHolder();
    TextureSamplerHolder(const TextureSamplerHolder&) = delete;
    TextureSamplerHolder& operator=(const TextureSamplerHolder&) = delete;
};

// Material record offsets.
namespace MaterialRecord {
constexpr uint32_t kTextureIndexOffset = 108; // int16
constexpr uint32_t kEntryCountOffset = 110;   // int16
constexpr uint32_t kEntryTableOffset = 112;   // uint32: offset of uint32 entry offsets
constexpr uint32_t kMinimumBytes = 116;
constexpr uint32_t kEntryBytes = 4; // the entry's byte 2 is the mode, byte 3 the filter
} // namespace MaterialRecord

// Address nibble 0..4 -> 1, 1, 2, 3, 4; anything else 1. Filter nibble 0..3 -> 0, 1, 2, 1; else 0.
int32_t MaterialAddressMode(uint32_t nibble);
int32_t MaterialFilterMode(uint32_t nibble);

// Mesh texture tables (a submesh's sampler of slot k). Filter nibble 0..3 -> 1, 1, 2, 0; address
// nibble 0..3 -> 1, 2, 3, 0; nibbles above 3 take the description's defaults (filter 1, address 1).
int32_t MeshFilterMode(uint32_t nibble);
int32_t MeshAddressMode(uint32_t nibble);
// The description of one texture-table entry: filters 1, 1, 0 and addressing from the address
// byte (high nibble U, low nibble V), W 1, bias 0, anisotropy 1, comparison 1, border 0xFFFFFFFF,
// LOD -FLT_MAX..FLT_MAX; unless the material overrides the slot, the filters come from the filter
// byte (low nibble first) with mip filter 2.
SamplerDescription MeshSamplerDescription(uint8_t addressByte, uint8_t filterByte, bool materialOverrides);
// Part-set texture records (a sub-mesh's sampler of slot k): the default description with the
// address modes of the address byte (bits 0-1 U, bits 4-5 V: 0 wrap, 1 mirror, 2 and 3 clamp);
// unless the material overrides the slot, mip filter 2 and the filters of the filter byte (bits
// 0-1 minification, bits 4-5 magnification: 0 and 1 point, 2 and 3 linear).
SamplerDescription PartSamplerDescription(uint8_t addressByte, uint8_t filterByte, bool materialOverrides);

// Makes the holder's states from the material record (recordBytes long) unless the holder is done
// or there is no sampler-state pool: per entry, the first state from the model texture's own
// settings (when the material's texture index is one of the model's) and then the entry's bytes,
// the second from the entry's bytes alone; a handle already held is released first. Then stores
// the model texture of the index and marks the holder done. 0; 1 when there was nothing to do;
// -1 (logged, nothing changed) for a record whose count, table or entries lie outside it.
int32_t CreateTextureSamplers(TextureSamplerHolder& holder, const uint8_t* record, uint32_t recordBytes,
                              const ModelTextureSet* model);

} // namespace Vantor
