#include "engine/graphics/MaterialVariantCache.h"

namespace Vantor {

MaterialVariantCache& MaterialVariantCache::GetInstance() {
    static MaterialVariantCache instance;
    return instance;
}

const MaterialVariant* MaterialVariantCache::Find(uint32_t, const void*, int32_t) const {
    return nullptr; // the cache holds no kind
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
