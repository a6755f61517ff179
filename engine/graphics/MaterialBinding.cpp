#include "engine/graphics/MaterialBinding.h"

#include "engine/graphics/MaterialSet.h"

#include <new>

namespace Vantor {

MaterialBinding* MaterialBinding::Create(MaterialSet* set) {
    auto* binding = new (std::nothrow) MaterialBinding();
    if (binding == nullptr) {
        return nullptr;
    }
    binding->set = set;
    if (set != nullptr) {
        binding->colours.assign(static_cast<size_t>(set->GetSlotCount()), PoseMaterialRecord{});
    }
    return binding;
}

void MaterialBinding::Destroy(MaterialBinding* binding) {
    if (binding == nullptr) {
        return;
    }
    if (binding->owned != 0) {
        MaterialSet::Release(binding->set);
    }
    delete binding;
}

PoseMaterialRecord* MaterialBinding::GetColours(int32_t materialIndex) {
    return materialIndex >= 0 && static_cast<size_t>(materialIndex) < colours.size()
               ? &colours[static_cast<size_t>(materialIndex)]
               : nullptr;
}

} // namespace Vantor
