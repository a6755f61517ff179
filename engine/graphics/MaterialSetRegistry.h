#pragma once
// The process-wide registry of loaded material sets: a chained handle list (tag 254) whose
// entries name a set and their own handle, and the live-edit block. While the block's first value
// is above 0, drawing checks each mesh's sampler states against its material's version. The render
// manager creates the registry at its start and destroys it at shutdown; sets register from
// MaterialSet::Load and unregister on their last release. Acquire and Release take the list's
// table lock; the chain itself is kept by one thread at a time.

#include "engine/graphics/HandleTable.h"

#include <cstdint>

namespace Vantor {

class MaterialSet;

struct MaterialSetRegistryEntry {
    MaterialSet* set = nullptr;
    uint32_t handle = 0;
};

struct MaterialLiveEdit {
    int32_t active = 0;  // above 0: drawing re-checks sampler states
    int32_t pending = 0; // added to `active` when the registry is destroyed
};

class MaterialSetRegistry {
public:
    // Creates the registry with 2^sizeExponent entries (replacing one that exists); null when
    // memory runs out.
    static MaterialSetRegistry* Create(uint32_t sizeExponent);
    // Destroys the registry: the live-edit block's pending value is added to its active value and
    // cleared, the block and the list are freed. Nothing without a registry.
    static void Destroy();
    // The registry, or null before Create and after Destroy.
    static MaterialSetRegistry* Get();

    // Enters a set; its handle, or GpuHandle::kNone when the list is full.
    uint32_t Register(MaterialSet* set);
    // Removes the entry of a current handle (stale and foreign handles are ignored).
    void Unregister(uint32_t handle);
    // The set of a current handle, or null.
    MaterialSet* Find(uint32_t handle);
    // The sets in registration order.
    template <class Visit> void ForEach(Visit visit) {
        for (auto* node = m_list.GetOldest(); node != nullptr; node = node->newer) {
            visit(node->value.set);
        }
    }

    MaterialLiveEdit& GetLiveEdit() { return m_liveEdit; }
    HandleList<MaterialSetRegistryEntry>& GetList() { return m_list; }

private:
    explicit MaterialSetRegistry(uint32_t sizeExponent);

    HandleList<MaterialSetRegistryEntry> m_list;
    MaterialLiveEdit m_liveEdit;
};

} // namespace Vantor
