#include "engine/graphics/MaterialSetRegistry.h"

#include <atomic>
#include <new>

namespace Vantor {

namespace {

std::atomic<MaterialSetRegistry*> g_materialSetRegistry{nullptr};

} // namespace

MaterialSetRegistry::MaterialSetRegistry(uint32_t sizeExponent) : m_list(sizeExponent, HandleTag::kMaterialSetRegistry) {}

MaterialSetRegistry* MaterialSetRegistry::Create(uint32_t sizeExponent) {
    Destroy();
    auto* registry = new (std::nothrow) MaterialSetRegistry(sizeExponent);
    if (registry != nullptr && registry->m_list.GetTable().GetCapacity() == 0) {
        delete registry;
        registry = nullptr;
    }
    g_materialSetRegistry.store(registry, std::memory_order_release);
    return registry;
}

void MaterialSetRegistry::Destroy() {
    MaterialSetRegistry* registry = g_materialSetRegistry.exchange(nullptr, std::memory_order_acq_rel);
    if (registry == nullptr) {
        return;
    }
    registry->m_liveEdit.active += registry->m_liveEdit.pending;
    registry->m_liveEdit.pending = 0;
    delete registry;
}

MaterialSetRegistry* MaterialSetRegistry::Get() {
    return g_materialSetRegistry.load(std::memory_order_acquire);
}

uint32_t MaterialSetRegistry::Register(MaterialSet* set) {
    const uint32_t handle = m_list.Acquire();
    if (MaterialSetRegistryEntry* entry = m_list.Get(handle)) {
        entry->set = set;
        entry->handle = handle;
    }
    return handle;
}

void MaterialSetRegistry::Unregister(uint32_t handle) {
    if (MaterialSetRegistryEntry* entry = m_list.Get(handle)) {
        entry->set = nullptr;
    }
    m_list.Release(handle);
}

MaterialSet* MaterialSetRegistry::Find(uint32_t handle) {
    MaterialSetRegistryEntry* entry = m_list.Get(handle);
    return entry != nullptr ? entry->set : nullptr;
}

} // namespace Vantor
