#include "game/spine/MaterialTextureBinding.h"

#include "engine/core/Log.h"
#include "engine/graphics/DrawResourceServices.h"
#include "engine/graphics/Texture.h"
#include "game/spine/GameRoot.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kBindingLogChannel = "Model";
constexpr uint64_t kBindingMaterialBytes = 48;
constexpr uint64_t kBindingEntryBytes = 100;
constexpr uint64_t kBindingSubEntryBytes = 12;

// Bounds-checked reads of the model file.
class BindingFileReader {
public:
    BindingFileReader(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}

    bool Fits(uint64_t offset, uint64_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    template <class T> bool Read(uint64_t offset, T* out) const {
        if (!Fits(offset, sizeof(T))) {
            return false;
        }
        std::memcpy(out, m_data + offset, sizeof(T));
        return true;
    }
    const uint8_t* At(uint64_t offset) const { return m_data + offset; }
    // The zero-terminated text at the offset, or false when it runs past the file.
    bool ReadText(uint64_t offset, std::string* out) const {
        if (offset >= m_size) {
            return false;
        }
        const void* end = std::memchr(m_data + offset, 0, static_cast<size_t>(m_size - offset));
        if (end == nullptr) {
            return false;
        }
        out->assign(reinterpret_cast<const char*>(m_data + offset),
                    static_cast<const uint8_t*>(end) - (m_data + offset));
        return true;
    }

private:
    const uint8_t* m_data;
    uint64_t m_size;
};

int32_t BindingFail(const char* what, int32_t modelIndex) {
    LogPrint(kBindingLogChannel, "material textures of model %d not bound: %s", modelIndex, what);
    return -1;
}

} // namespace

std::shared_ptr<Texture> LoadTextureByName(const std::string& path, int32_t language, DrawResourceServices* service) {
    (void)language;
    if (service == nullptr) {
        GameRoot* root = GameRoot::GetInstance();
        service = root != nullptr ? root->drawResources : nullptr;
    }
    return service != nullptr ? service->LoadTexture(path) : nullptr;
}

int32_t BindMaterialTextures(BindingLists* lists, const ModelFileHolder* holder, const std::string& prefix,
                             int32_t language, int32_t modelIndex, DrawResourceServices* service) {
    if (lists == nullptr || holder == nullptr) {
        return -3;
    }
    if (holder->state != ModelFileHolder::kLoaded || holder->data == nullptr) {
        return -1;
    }
    const BindingFileReader file(holder->data, holder->size);
    uint16_t materialCount = 0;
    uint16_t modelCount = 0;
    uint32_t materialTable = 0;
    uint32_t modelTable = 0;
    if (!file.Read(12, &materialCount) || !file.Read(14, &modelCount) || !file.Read(16, &materialTable) ||
        !file.Read(20, &modelTable)) {
        return BindingFail("header cut short", modelIndex);
    }
    if (modelIndex < 0 || modelIndex >= modelCount) {
        return BindingFail("model index out of range", modelIndex);
    }
    uint32_t model = 0;
    if (modelTable == 0 || !file.Read(uint64_t{modelTable} + 4u * static_cast<uint64_t>(modelIndex), &model) ||
        model == 0) {
        return BindingFail("model table absent or outside the file", modelIndex);
    }
    uint16_t entryCount = 0;
    uint32_t entryTable = 0;
    if (!file.Read(uint64_t{model} + 10, &entryCount) || !file.Read(uint64_t{model} + 12, &entryTable)) {
        return BindingFail("model record outside the file", modelIndex);
    }
    const uint64_t entries = uint64_t{model} + entryTable;
    if (entryCount > 0 && (entryTable == 0 || !file.Fits(entries, entryCount * kBindingEntryBytes))) {
        return BindingFail("entry table outside the file", modelIndex);
    }
    if (materialCount > 0 && (materialTable == 0 || !file.Fits(materialTable, materialCount * kBindingMaterialBytes))) {
        return BindingFail("material table outside the file", modelIndex);
    }

    for (uint16_t e = 0; e < entryCount; ++e) {
        const uint64_t entry = entries + e * kBindingEntryBytes;
        uint16_t entryId = 0;
        uint8_t entryType = 0;
        file.Read(entry, &entryId);
        file.Read(entry + 2, &entryType);
        for (uint16_t m = 0; m < materialCount; ++m) {
            const uint64_t material = uint64_t{materialTable} + m * kBindingMaterialBytes;
            uint8_t materialType = 0;
            uint16_t subCount = 0;
            uint32_t subTable = 0;
            file.Read(material + 16, &materialType);
            file.Read(material + 30, &subCount);
            file.Read(material + 32, &subTable);
            if (materialType != entryType || subCount == 0) {
                continue;
            }
            const uint64_t subs = material + subTable;
            if (subTable == 0 || !file.Fits(subs, subCount * kBindingSubEntryBytes)) {
                return BindingFail("sub-entry table outside the file", modelIndex);
            }
            for (uint16_t s = 0; s < subCount; ++s) {
                const uint64_t sub = subs + s * kBindingSubEntryBytes;
                uint16_t subId = 0;
                file.Read(sub, &subId);
                if (subId != entryId) {
                    continue;
                }
                // The first match ends the search, whatever its type binds.
                if (materialType == 1) {
                    SecondKindBinding record;
                    record.material = file.At(material);
                    record.subEntry = file.At(sub);
                    file.Read(material + 40, &record.firstOffset);
                    file.Read(material + 44, &record.secondOffset);
                    record.prefix = prefix;
                    record.language = language;
                    lists->secondKind.push_back(std::move(record));
                } else if (materialType == 0) {
                    TextureBinding binding;
                    std::memcpy(binding.entry, file.At(entry), sizeof(binding.entry));
                    file.Read(entry + 96, &binding.value);
                    uint8_t textureCount = 0;
                    uint32_t kinds = 0;
                    uint32_t names = 0;
                    file.Read(sub + 3, &textureCount);
                    file.Read(sub + 4, &kinds);
                    file.Read(sub + 8, &names);
                    for (uint8_t t = 0; t < textureCount && kinds != 0 && names != 0; ++t) {
                        uint8_t kind = 0;
                        uint32_t nameOffset = 0;
                        std::string name;
                        if (!file.Read(sub + kinds + t, &kind) || !file.Read(sub + names + 4u * t, &nameOffset) ||
                            !file.ReadText(sub + nameOffset, &name)) {
                            BindingFail("texture name outside the file", modelIndex);
                            break;
                        }
                        if (kind <= 3) {
                            binding.textures[kind] = LoadTextureByName(prefix + name, language, service);
                        }
                    }
                    lists->textures.push_back(std::move(binding));
                }
                return 0;
            }
        }
    }
    return 0;
}

} // namespace Vantor::Velk
