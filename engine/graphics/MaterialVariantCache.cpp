#include "engine/graphics/MaterialVariantCache.h"

#include "engine/core/Digest.h"

#include <cstring>

namespace Vantor {

MaterialVariantCache& MaterialVariantCache::GetInstance() {
    static MaterialVariantCache instance;
    return instance;
}

void MaterialVariantCache::AddKind(uint32_t kind, const void* defaults, int32_t length) {
    Kind& entry = m_kinds[kind];
    entry.variants.clear();
    const auto* bytes = static_cast<const uint8_t*>(defaults);
    entry.defaults.assign(bytes, bytes + (defaults != nullptr && length > 0 ? length : 0));
}

bool MaterialVariantCache::AddVariant(uint32_t kind, const char* technique, const void* data, int32_t length) {
    const auto found = m_kinds.find(kind);
    if (found == m_kinds.end() || technique == nullptr) {
        return false;
    }
    MaterialVariant variant;
    std::array<uint8_t, 16> digest{};
    if (!Complete(found->second, data, length, variant.data, digest)) {
        return false;
    }
    std::strncpy(variant.technique, technique, sizeof(variant.technique) - 1);
    std::memcpy(variant.key, digest.data(), sizeof(variant.key));
    found->second.variants.emplace(digest, std::move(variant));
    return true;
}

void MaterialVariantCache::Clear() {
    m_kinds.clear();
}

bool MaterialVariantCache::Complete(const Kind& kind, const void* data, int32_t length,
                                    std::vector<uint8_t>& completed, std::array<uint8_t, 16>& digest) {
    const auto defaultLength = static_cast<int32_t>(kind.defaults.size());
    if (data == nullptr || length <= 0 || length > defaultLength) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    completed.assign(bytes, bytes + length);
    completed.insert(completed.end(), kind.defaults.begin() + length, kind.defaults.end());
    const DigestPiece piece{completed.data(), completed.size()};
    return Md5OfPieces(&piece, 1, digest.data()) == 0;
}

const MaterialVariant* MaterialVariantCache::Find(uint32_t kind, const void* data, int32_t length,
                                                  uint8_t* digest) const {
    const auto found = m_kinds.find(kind);
    if (found == m_kinds.end()) {
        return nullptr;
    }
    std::vector<uint8_t> completed;
    std::array<uint8_t, 16> key{};
    if (!Complete(found->second, data, length, completed, key)) {
        return nullptr;
    }
    if (digest != nullptr) {
        std::memcpy(digest, key.data(), key.size());
    }
    const auto [first, last] = found->second.variants.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const MaterialVariant& variant = it->second;
        if (variant.data.size() == completed.size() &&
            std::memcmp(variant.data.data(), data, static_cast<size_t>(length)) == 0) {
            return &variant;
        }
    }
    return nullptr;
}

void ApplyMaterialOverrides(ModelOverrideTarget& instance, const ModelMaterialSource& resource) {
    if (resource.GetMaterialCount() < instance.GetRequiredMaterialCount()) {
        return;
    }
    for (size_t i = 0; i < instance.GetOverrideGroupCount(); ++i) {
        if (ModelOverrideGroup* group = instance.GetOverrideGroup(i)) {
            group->ApplyModelOverrideGroup(resource);
        }
    }
}

} // namespace Vantor
