#include "engine/graphics/MaterialSet.h"

#include "engine/graphics/TechniqueRegistry.h"

#include <atomic>
#include <cstring>
#include <new>

namespace Vantor {

namespace {
std::atomic<MaterialSet*> g_default{nullptr};
} // namespace

MaterialSet::MaterialSet() : m_body(new (std::nothrow) MaterialSetBody()) {}

MaterialSet::~MaterialSet() {
    ClearMaterials();
}

MaterialSet* MaterialSet::Create() {
    auto* set = new (std::nothrow) MaterialSet();
    if (set != nullptr && set->m_body == nullptr) {
        delete set;
        return nullptr;
    }
    return set;
}

void MaterialSet::Release(MaterialSet* set) {
    if (set == nullptr || set->m_body == nullptr || set->m_body->referenceCount.load() <= 0) {
        return;
    }
    if (set->m_body->referenceCount.fetch_sub(1, std::memory_order_acq_rel) > 1) {
        return;
    }
    MaterialSet* expected = set;
    g_default.compare_exchange_strong(expected, nullptr);
    delete set;
}

MaterialSet* MaterialSet::GetDefault() {
    MaterialSet* set = g_default.load(std::memory_order_acquire);
    if (set == nullptr) {
        set = Create();
        g_default.store(set, std::memory_order_release);
    }
    return set;
}

MaterialSet* MaterialSet::PeekDefault() {
    return g_default.load(std::memory_order_acquire);
}

void MaterialSet::DestroyDefault() {
    MaterialSet* set = g_default.exchange(nullptr, std::memory_order_acq_rel);
    if (set != nullptr) {
        set->ClearMaterials();
        delete set;
    }
}

int32_t MaterialSet::BuildDefault(const TechniqueRegistry& registry) {
    MaterialSet* set = GetDefault();
    if (set == nullptr) {
        return -3;
    }
    set->ClearMaterials();
    set->m_body->slots.reserve(kDefaultReserve);
    for (int32_t i = 0; i < registry.GetCount(); ++i) {
        set->AddSlot(registry.GetTechnique(i)->name, i);
    }
    return 0;
}

void MaterialSet::ClearMaterials() {
    if (m_body != nullptr) {
        m_body->slots.clear();
        m_body->slots.shrink_to_fit();
    }
}

int32_t MaterialSet::AddSlot(const char* name, int32_t techniqueIndex) {
    auto slot = std::make_unique<MaterialSlot>();
    if (name != nullptr) {
        std::strncpy(slot->name, name, MaterialSlot::kNameLength - 1);
    }
    slot->techniqueIndex = techniqueIndex;
    m_body->slots.push_back(std::move(slot));
    return GetSlotCount() - 1;
}

int32_t MaterialSet::FindSlot(const char* name) const {
    if (name == nullptr || m_body == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < m_body->slots.size(); ++i) {
        if (std::strncmp(m_body->slots[i]->name, name, MaterialSlot::kNameLength) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const MaterialSlot* MaterialSet::GetSlot(int32_t index) const {
    return index >= 0 && index < GetSlotCount() ? m_body->slots[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace Vantor
