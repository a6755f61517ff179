#include "engine/graphics/MaterialSlot.h"

#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/TechniqueRegistry.h"

#include <new>

namespace Vantor {

std::unique_ptr<MaterialSlot> MaterialSlot::Create() {
    return std::unique_ptr<MaterialSlot>(new (std::nothrow) MaterialSlot());
}

MaterialSlot::MaterialSlot() = default;

MaterialSlot::~MaterialSlot() {
    Clear();
}

int32_t MaterialSlot::AddByName(const char* name, const char* technique, int32_t index) {
    return AddByName(name, technique, index, TechniqueRegistry::GetInstance());
}

int32_t MaterialSlot::AddByName(const char* name, const char* technique, int32_t index,
                                const TechniqueRegistry& registry) {
    auto material = std::make_unique<Material>();
    const int32_t result = material->InitByName(name, technique, index, registry);
    if (result != 0) {
        return result;
    }
    if (m_current != nullptr) {
        material->inheritedValue = m_current->inheritedValue;
    }
    Add(std::move(material));
    return 0;
}

int32_t MaterialSlot::AddFromRecord(const uint8_t* record, const uint8_t* variantTable, int32_t index,
                                    const TechniqueRegistry& registry) {
    if (m_current != nullptr) {
        return 0;
    }
    auto material = std::make_unique<Material>();
    const int32_t result = material->InitFromRecord(record, variantTable, index, registry);
    if (result != 0) {
        return result;
    }
    Add(std::move(material));
    return 0;
}

void MaterialSlot::Add(std::unique_ptr<Material> material) {
    if (material == nullptr) {
        return;
    }
    m_current = material.get();
    m_materials.push_back(std::move(material));
}

void MaterialSlot::Clear() {
    m_current = nullptr;
    m_materials.clear();
}

} // namespace Vantor
