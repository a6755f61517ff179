#include "engine/graphics/MaterialList.h"

#include "engine/graphics/GpuObject.h"

namespace Vantor {

MaterialList& MaterialList::GetInstance() {
    static MaterialList instance;
    return instance;
}

MaterialList::~MaterialList() {
    Release();
}

void MaterialList::Initialize() {
    Release();
    m_initialized = true;
}

void MaterialList::Release() {
    for (GpuObject* object : m_entries) {
        object->Release();
    }
    m_entries.clear();
    m_initialized = false;
}

int32_t MaterialList::Add(GpuObject* object) {
    if (object == nullptr) {
        return -1;
    }
    m_entries.push_back(object);
    return GetCount() - 1;
}

GpuObject* MaterialList::Get(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : nullptr;
}

} // namespace Vantor
