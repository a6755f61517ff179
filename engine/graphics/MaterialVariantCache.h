#pragma once
// The material variant cache beside the technique registry, and the step that lets a model
// instance's override groups bind to the materials of the model resource it is drawn with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Vantor {

// A registered variant: the technique it stands for, its 16-byte key (the MD5 digest of its data)
// and its data.
struct MaterialVariant {
    char technique[32] = {};
    uint8_t key[16] = {};
    std::vector<uint8_t> data;
};

// Material variants by kind: per kind its default data and its variants by digest. The game adds
// no kind or variant, so its cache stays empty and material code takes its fallback; AddKind and
// AddVariant are the cache's own way to be filled. Used by the loading thread.
class MaterialVariantCache {
public:
    static MaterialVariantCache& GetInstance();

    // Enters (or replaces) a kind with its default data.
    void AddKind(uint32_t kind, const void* defaults, int32_t length);
    // Enters a variant of a known kind (its data completed by the kind's defaults, as Find
    // completes the caller's): false for an unknown kind or data Find could never match.
    bool AddVariant(uint32_t kind, const char* technique, const void* data, int32_t length);
    // Forgets every kind.
    void Clear();

    // The variant of that kind whose data equals the caller's data completed by the kind's
    // defaults (the defaults from the caller's length on); none (null) for an unknown kind, null
    // data, a length of 0 or below or above the default length. The digest of the completed data
    // goes to `digest` when given.
    const MaterialVariant* Find(uint32_t kind, const void* data, int32_t length, uint8_t* digest = nullptr) const;

private:
    struct Kind {
        std::vector<uint8_t> defaults;
        std::multimap<std::array<uint8_t, 16>, MaterialVariant> variants;
    };
    // The caller's data completed by the kind's defaults and its digest; false when it cannot be.
    static bool Complete(const Kind& kind, const void* data, int32_t length, std::vector<uint8_t>& completed,
                         std::array<uint8_t, 16>& digest);

    std::map<uint32_t, Kind> m_kinds;
};

// The materials of a model resource, as override groups see them.
class ModelMaterialSource {
public:
    virtual ~ModelMaterialSource() = default;
    virtual uint32_t GetMaterialCount() const = 0;
};

// One override group of a model instance: binds its entries to the resource's materials by name.
class ModelOverrideGroup {
public:
    virtual ~ModelOverrideGroup() = default;
    virtual void ApplyModelOverrideGroup(const ModelMaterialSource& resource) = 0;
};

// What ApplyMaterialOverrides needs of a model instance.
class ModelOverrideTarget {
public:
    virtual ~ModelOverrideTarget() = default;
    virtual uint32_t GetRequiredMaterialCount() const = 0;
    virtual size_t GetOverrideGroupCount() const = 0;
    virtual ModelOverrideGroup* GetOverrideGroup(size_t index) = 0;
};

// When the resource has at least as many materials as the instance requires, hands the resource
// to each of the instance's override groups in order; otherwise does nothing.
void ApplyMaterialOverrides(ModelOverrideTarget& instance, const ModelMaterialSource& resource);

} // namespace Vantor
