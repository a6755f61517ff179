#include "engine/graphics/DefaultMaterialList.h"

#include "engine/graphics/MaterialSet.h"

namespace Vantor {

DefaultMaterialList& DefaultMaterialList::GetInstance() {
    static DefaultMaterialList list;
    return list;
}

Material* DefaultMaterialList::Get(int32_t index) const {
    MaterialSet* set = MaterialSet::PeekDefault();
    return set != nullptr ? set->GetMaterial(index) : nullptr;
}

int32_t DefaultMaterialList::GetCount() const {
    const MaterialSet* set = MaterialSet::PeekDefault();
    return set != nullptr ? set->GetSlotCount() : 0;
}

} // namespace Vantor
