#include "engine/graphics/GpuObject.h"

#include "engine/graphics/GpuObjectManager.h"

namespace Vantor {

GpuObject::~GpuObject() = default;

uint32_t GpuObject::AddRef() {
    return static_cast<uint32_t>(m_refCount.fetch_add(1, std::memory_order_acq_rel) + 1);
}

bool GpuObject::TryAddRef() {
    int32_t count = m_refCount.load(std::memory_order_acquire);
    while (count > 0) {
        if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
            return true;
        }
    }
    return false;
}

uint32_t GpuObject::Release() {
    const int32_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before != 1) {
        return before > 1 ? static_cast<uint32_t>(before - 1) : 0u;
    }
    GpuObjectManager* manager = m_manager != nullptr ? m_manager : GpuObjectManager::GetInstance();
    if (manager != nullptr) {
        manager->Retire(this);
    } else {
        ReleaseNative();
        delete this;
    }
    return 0;
}

} // namespace Vantor
