#include "engine/graphics/ModelResourceCache.h"

#include "engine/core/Heap.h"
#include "engine/graphics/ModelData.h"

namespace Vantor {

ModelResourceCache& ModelResourceCache::GetInstance() {
    static ModelResourceCache cache;
    return cache;
}

ModelData* ModelResourceCache::Acquire(const uint8_t* image, uint64_t imageBytes) {
    if (image == nullptr) {
        return nullptr;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    for (ModelData* data = m_first; data != nullptr; data = data->next) {
        if (data->image == image) {
            data->referenceCount.fetch_add(1, std::memory_order_relaxed);
            return data;
        }
    }
    const uint64_t size = ModelData::ComputeSize(image, imageBytes);
    if (size == 0) {
        return nullptr;
    }
    void* memory = Allocate(size, 16, 0, -1, 0);
    if (memory == nullptr) {
        return nullptr;
    }
    ModelData* data = ModelData::Build(memory, image, imageBytes);
    if (data == nullptr) {
        Free(memory);
        return nullptr;
    }
    data->previous = m_last;
    data->next = nullptr;
    if (m_last != nullptr) {
        m_last->next = data;
    } else {
        m_first = data;
    }
    m_last = data;
    ++m_count;
    return data;
}

void ModelResourceCache::Release(ModelData* data) {
    if (data == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (data->referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1 > 0) {
        return;
    }
    (data->previous != nullptr ? data->previous->next : m_first) = data->next;
    (data->next != nullptr ? data->next->previous : m_last) = data->previous;
    --m_count;
    // The mesh group objects point into the image and hold no buffers of their own; the block is
    // the data's whole memory.
    data->~ModelData();
    Free(data);
}

int32_t ModelResourceCache::GetCount() const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    return m_count;
}

bool ModelResourceCache::Contains(const ModelData* data) const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    for (const ModelData* entry = m_first; entry != nullptr; entry = entry->next) {
        if (entry == data) {
            return true;
        }
    }
    return false;
}

} // namespace Vantor
