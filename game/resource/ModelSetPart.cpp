#include "game/resource/ModelSetPart.h"

#include "game/resource/ResourcePath.h"

#include "engine/core/Log.h"

#include <cstring>
#include <optional>

namespace Vantor::Velk {

namespace {

// Offsets inside a part description record.
constexpr size_t kMaterialNameOffset = 40;
constexpr size_t kTextureNameOffset = 44;
constexpr size_t kDescriptionSize = 48;
// Offsets inside a part item.
constexpr size_t kNameCountOffset = 3;
constexpr size_t kNameTableOffset = 8;
constexpr size_t kItemSize = 12;

std::optional<uint32_t> ReadU32(std::span<const uint8_t> data, size_t offset) {
    if (offset > data.size() || data.size() - offset < sizeof(uint32_t)) {
        return std::nullopt;
    }
    uint32_t value = 0;
    std::memcpy(&value, data.data() + offset, sizeof(value));
    return value;
}

// The zero-terminated name at offset; nothing when it does not end inside the data.
std::optional<std::string_view> ReadName(std::span<const uint8_t> data, size_t offset) {
    if (offset >= data.size()) {
        return std::nullopt;
    }
    const auto* start = reinterpret_cast<const char*>(data.data() + offset);
    const void* end = std::memchr(start, 0, data.size() - offset);
    if (end == nullptr) {
        return std::nullopt;
    }
    return std::string_view(start, static_cast<size_t>(static_cast<const char*>(end) - start));
}

bool Malformed(const char* what) {
    LogPrint("Resource", "model set part: %s lies outside its data; part not loaded", what);
    return false;
}

// An optional name of the description: absent for offset 0.
bool ReadOptionalName(std::span<const uint8_t> description, size_t field, const char* what,
                      std::optional<std::string_view>* name) {
    const std::optional<uint32_t> offset = ReadU32(description, field);
    if (!offset) {
        return Malformed(what);
    }
    if (*offset == 0) {
        name->reset();
        return true;
    }
    *name = ReadName(description, *offset);
    return *name ? true : Malformed(what);
}

} // namespace

bool ModelSetEntry::FromRecord(std::span<const uint8_t> record, ModelSetEntry* out) {
    if (out == nullptr || record.size() < kRecordSize) {
        return false;
    }
    std::memcpy(out->placement.data(), record.data(), kPlacementSize);
    std::memcpy(&out->recordValue, record.data() + kPlacementSize, sizeof(out->recordValue));
    return true;
}

bool LoadModelSetPart(ModelSetPart* part, std::span<const uint8_t> description, std::span<const uint8_t> item,
                      std::string_view baseFolder, uint8_t flag, const ModelSetFileLoader& loader) {
    if (part == nullptr || !loader) {
        return false;
    }
    if (item.size() < kItemSize) {
        return Malformed("part item");
    }
    if (item[kNameCountOffset] == 0) {
        return false; // no model file name: nothing to load
    }
    const std::optional<uint32_t> tableOffset = ReadU32(item, kNameTableOffset);
    const std::optional<uint32_t> modelNameOffset = tableOffset ? ReadU32(item, *tableOffset) : std::nullopt;
    if (!modelNameOffset) {
        return Malformed("name table");
    }
    const std::optional<std::string_view> modelName = ReadName(item, *modelNameOffset);
    if (!modelName) {
        return Malformed("model file name");
    }
    if (description.size() < kDescriptionSize) {
        return Malformed("part description");
    }
    std::optional<std::string_view> materialName;
    std::optional<std::string_view> textureName;
    if (!ReadOptionalName(description, kMaterialNameOffset, "material file name", &materialName) ||
        !ReadOptionalName(description, kTextureNameOffset, "texture file name", &textureName)) {
        return false;
    }

    ResourcePath split;
    if (split.Split(*modelName) == 0) {
        return false;
    }
    const std::string_view stem = modelName->substr(0, modelName->rfind('.'));
    const std::string base(baseFolder);

    part->model = loader(base + std::string(*modelName), flag);
    part->materials =
        loader(materialName ? base + std::string(*materialName) : base + std::string(stem) + ".emm", flag);
    part->textures = loader(textureName ? base + std::string(*textureName) : base + std::string(stem) + ".emb", flag);
    return true;
}

} // namespace Vantor::Velk
