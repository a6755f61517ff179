#include "engine/core/model/ModelInstanceRegistries.h"

#include "engine/core/model/Skeleton.h"

#include <atomic>

namespace Vantor {

namespace {

std::atomic<ModelDataRegistry*> g_modelDataRegistry{nullptr};
std::atomic<SkeletonRegistry*> g_skeletonRegistry{nullptr};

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

ModelDataRegistry::ModelDataRegistry() {
    g_modelDataRegistry.store(this);
}

ModelDataRegistry::~ModelDataRegistry() {
    m_lock.Acquire();
    m_instances.clear();
    m_lock.Release();
    g_modelDataRegistry.store(nullptr);
}

ModelDataRegistry* ModelDataRegistry::GetInstance() {
    return g_modelDataRegistry.load();
}

void ModelDataRegistry::Enter(ModelDataInstance* instance) {
    if (instance == nullptr || instance->header.instanceId == 0) {
        return;
    }
    m_lock.Acquire();
    m_instances[instance->header.instanceId] = instance;
    m_lock.Release();
}

ModelDataInstance* ModelDataRegistry::Find(uint32_t id) {
    m_lock.Acquire();
    auto found = m_instances.find(id);
    ModelDataInstance* instance = found == m_instances.end() ? nullptr : found->second;
    m_lock.Release();
    return instance;
}

size_t ModelDataRegistry::Count() {
    m_lock.Acquire();
    const size_t count = m_instances.size();
    m_lock.Release();
    return count;
}

SkeletonRegistry::SkeletonRegistry() {
    g_skeletonRegistry.store(this);
}

SkeletonRegistry::~SkeletonRegistry() {
    m_lock.Acquire();
    m_instances.clear();
    m_lock.Release();
    g_skeletonRegistry.store(nullptr);
}

SkeletonRegistry* SkeletonRegistry::GetInstance() {
    return g_skeletonRegistry.load();
}

void SkeletonRegistry::Enter(Skeleton* instance) {
    if (instance == nullptr || instance->header.instanceId == 0) {
        return;
    }
    m_lock.Acquire();
    m_instances[instance->header.instanceId] = instance;
    m_lock.Release();
}

Skeleton* SkeletonRegistry::Find(uint32_t id) {
    m_lock.Acquire();
    auto found = m_instances.find(id);
    Skeleton* instance = found == m_instances.end() ? nullptr : found->second;
    m_lock.Release();
    return instance;
}

size_t SkeletonRegistry::Count() {
    m_lock.Acquire();
    const size_t count = m_instances.size();
    m_lock.Release();
    return count;
}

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
