#pragma once
// The material variant cache beside the technique registry, and the step that lets a model
// instance's override groups bind to the materials of the model resource it is drawn with.

#include <cstddef>
#include <cstdint>

namespace Vantor {

// A registered variant: the technique it stands for and its 16-byte key.
struct MaterialVariant {
    char technique[32];
    uint8_t key[16];
};

// Material variants by kind. Nothing in the system adds kinds or variants: the cache starts and
// stays empty, so Find always reports none and material code takes its fallback.
class MaterialVariantCache {
public:
    static MaterialVariantCache& GetInstance();

    // The variant of that kind whose data equals the caller's data completed by the kind's
    // defaults. No kind is ever added, so the answer is always none (null).
    const MaterialVariant* Find(uint32_t kind, const void* data, int32_t length) const;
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
