#pragma once
// The two process-wide registries through which shared model-data and skeleton instances are
// released: one object, ModelInstanceRegistries, made by the game layer at start and destroyed at
// its end. While it exists each part's access pointer is set; the model code builds no instance
// while the pointer is null.
//
// Thread-safety: releases may run on any thread; each part's recursive lock serialises the count
// check and the map erase. An instance is destroyed after its part's lock has been released.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class Skeleton;

// Header shared by both kinds of instance. Id 0 means "not entered in a registry"; the count is
// 1 at creation and changed only atomically.
struct SharedInstanceHeader {
    uint32_t instanceId = 0;
    std::atomic<int32_t> referenceCount{1};
};

// One per-entry sub-object of a model-data instance; released when the instance is destroyed.
class ModelDataEntry : public HeapObject {
public:
    virtual ~ModelDataEntry() = default;
};

// A run-time instance of loaded model data. Owns its entries and releases them in index order.
class ModelDataInstance : public HeapObject {
public:
    ModelDataInstance() = default;
    ModelDataInstance(const ModelDataInstance&) = delete;
    ModelDataInstance& operator=(const ModelDataInstance&) = delete;
    virtual ~ModelDataInstance();

    // Takes ownership of entry (null is ignored).
    void AddEntry(ModelDataEntry* entry);
    size_t EntryCount() const { return m_entries.size(); }

    SharedInstanceHeader header;

private:
    std::vector<std::unique_ptr<ModelDataEntry>> m_entries;
};

// One part: a map from instance id to a shared instance of one kind (ModelDataInstance or
// Skeleton). Its constructor sets the process-wide access pointer to this part, its destructor
// clears it.
template <class Instance> class InstanceRegistry {
public:
    InstanceRegistry();
    virtual ~InstanceRegistry();
    InstanceRegistry(const InstanceRegistry&) = delete;
    InstanceRegistry& operator=(const InstanceRegistry&) = delete;

    // The live part, or null when no registries object exists.
    static InstanceRegistry* GetInstance();

    // Enters the instance under its non-zero id (replacing an entry with that id). Not owned.
    void Enter(Instance* instance);
    // The instance entered under the id, or null.
    Instance* Find(uint32_t id);
    size_t Count();

    RecursiveLock& Lock() { return m_lock; }
    // Removes the id's entry when present; the caller holds the lock.
    void EraseLocked(uint32_t id) { m_instances.erase(id); }

private:
    RecursiveLock m_lock;
    std::map<uint32_t, Instance*> m_instances;
};

// The model-data part and the skeleton part (defined for these two kinds only).
using ModelDataRegistry = InstanceRegistry<ModelDataInstance>;
using SkeletonRegistry = InstanceRegistry<Skeleton>;

// Both parts in one object. Destruction clears the skeleton part first, then the model-data part;
// the instances still entered are not touched.
class ModelInstanceRegistries : public HeapObject, public ModelDataRegistry, public SkeletonRegistry {
public:
    ModelInstanceRegistries() = default;
    ~ModelInstanceRegistries() override = default;
};

// Drops one reference of the instance; the last one removes it from the registry's map (when its
// id is non-zero and entered) and destroys it outside the lock. registry may be null (nothing to
// erase). Any thread.
void ReleaseSharedModelData(ModelDataRegistry* registry, ModelDataInstance* instance);
void ReleaseSharedSkeleton(SkeletonRegistry* registry, Skeleton* instance);

// Model code's creation: a new instance (count 1, id 0) while the matching access pointer is set,
// else null. Skeletons are made by CreateSkeleton (Skeleton.h) under the same rule.
ModelDataInstance* CreateModelDataInstance();

} // namespace Vantor
