#include "engine/core/model/ModelInstanceRegistries.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/model/Skeleton.h"

#include <atomic>

namespace Vantor {

namespace {

// The release algorithm shared by both parts: count and erase under the lock, destroy outside it.
template <class Registry, class Instance> void ReleaseShared(Registry* registry, Instance* instance) {
    if (instance == nullptr) {
        return;
    }
    bool last = false;
    if (registry != nullptr) {
        registry->Lock().Acquire();
    }
    instance->header.referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    if (instance->header.referenceCount.load(std::memory_order_acquire) <= 0) {
        last = true;
        if (registry != nullptr && instance->header.instanceId != 0) {
            registry->EraseLocked(instance->header.instanceId);
        }
    }
    if (registry != nullptr) {
        registry->Lock().Release();
    }
    if (last) {
        delete instance;
    }
}

} // namespace

ModelDataInstance::~ModelDataInstance() {
    // Entries go in index order.
    for (auto& entry : m_entries) {
        entry.reset();
    }
}

void ModelDataInstance::AddEntry(ModelDataEntry* entry) {
    if (entry != nullptr) {
        m_entries.emplace_back(entry);
    }
}

template <class Instance> InstanceRegistry<Instance>::InstanceRegistry() {
    InstanceSlot<InstanceRegistry>::SetInstance(this);
}

template <class Instance> InstanceRegistry<Instance>::~InstanceRegistry() {
    m_lock.Acquire();
    m_instances.clear();
    m_lock.Release();
    InstanceSlot<InstanceRegistry>::ClearInstance(this);
}

template <class Instance> InstanceRegistry<Instance>* InstanceRegistry<Instance>::GetInstance() {
    return InstanceSlot<InstanceRegistry>::GetInstance();
}

template <class Instance> void InstanceRegistry<Instance>::Enter(Instance* instance) {
    if (instance == nullptr || instance->header.instanceId == 0) {
        return;
    }
    m_lock.Acquire();
    m_instances[instance->header.instanceId] = instance;
    m_lock.Release();
}

template <class Instance> Instance* InstanceRegistry<Instance>::Find(uint32_t id) {
    m_lock.Acquire();
    auto found = m_instances.find(id);
    Instance* instance = found == m_instances.end() ? nullptr : found->second;
    m_lock.Release();
    return instance;
}

template <class Instance> size_t InstanceRegistry<Instance>::Count() {
    m_lock.Acquire();
    const size_t count = m_instances.size();
    m_lock.Release();
    return count;
}

template class InstanceRegistry<ModelDataInstance>;
template class InstanceRegistry<Skeleton>;

void ReleaseSharedModelData(ModelDataRegistry* registry, ModelDataInstance* instance) {
    ReleaseShared(registry, instance);
}

void ReleaseSharedSkeleton(SkeletonRegistry* registry, Skeleton* instance) {
    ReleaseShared(registry, instance);
}

ModelDataInstance* CreateModelDataInstance() {
    if (ModelDataRegistry::GetInstance() == nullptr) {
        return nullptr;
    }
    return new ModelDataInstance();
}

} // namespace Vantor
