#include "engine/graphics/SamplerStatePool.h"

#include "engine/core/InstanceSlot.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"

#include <atomic>

namespace Vantor {

SamplerStatePool::SamplerStatePool(uint32_t sizeExponent, RenderManager* owner)
    : m_table(sizeExponent, HandleTag::kSamplerState), m_owner(owner) {
    m_previous = InstanceSlot<SamplerStatePool>::ReplaceInstance(this);
}

SamplerStatePool::~SamplerStatePool() {
    m_table.GetLock().Acquire();
    for (uint32_t i = 0; i < m_table.GetCapacity(); ++i) {
        GpuObject*& entry = m_table.EntryAt(i);
        if (m_table.IsInUse(i) && entry != nullptr) {
            entry->Release();
        }
        entry = nullptr;
    }
    m_table.GetLock().Release();
    InstanceSlot<SamplerStatePool>::RestoreInstance(this, m_previous);
}

SamplerStatePool* SamplerStatePool::GetInstance() {
    return InstanceSlot<SamplerStatePool>::GetInstance();
}

uint32_t SamplerStatePool::Create(const SamplerDescription& description) {
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    const uint32_t handle = m_table.AllocateHandle();
    if (handle == GpuHandle::kNone) {
        return GpuHandle::kNone;
    }
    GpuSampler* sampler = nullptr;
    int32_t result = 0;
    {
        DeviceLockGuard lock(m_owner != nullptr ? m_owner->GetDevice() : nullptr);
        result = GetOrCreateSampler(description, &sampler);
    }
    GpuObject*& entry = m_table.EntryAt(GpuHandle::IndexOf(handle));
    if (result < 0 || sampler == nullptr) {
        // The slot goes back through the release queue like any other; it holds no object.
        QueueRelease(entry);
        entry = nullptr;
        m_table.FreeHandle(handle);
        return GpuHandle::kNone;
    }
    entry = sampler;
    return handle;
}

uint32_t SamplerStatePool::Add(GpuObject* state) {
    if (state == nullptr) {
        return GpuHandle::kNone;
    }
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    const uint32_t handle = m_table.AllocateHandle();
    if (handle != GpuHandle::kNone) {
        m_table.EntryAt(GpuHandle::IndexOf(handle)) = state;
    }
    return handle;
}

GpuObject* SamplerStatePool::Resolve(uint32_t handle) {
    GpuObject** entry = m_table.Resolve(handle);
    return entry != nullptr ? *entry : nullptr;
}

void SamplerStatePool::QueueRelease(GpuObject* state) {
    if (state != nullptr && (m_owner == nullptr || !m_owner->PushRelease(RenderManager::kSamplerQueue, state))) {
        state->Release();
    }
}

void SamplerStatePool::Release(uint32_t handle) {
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    GpuObject** entry = m_table.Resolve(handle);
    if (entry == nullptr) {
        return;
    }
    GpuObject* state = *entry;
    *entry = nullptr;
    m_table.FreeHandle(handle);
    QueueRelease(state);
}

void SamplerStatePool::Bind(Kestra::EmDrawContext& context, uint32_t slot, uint32_t handle) {
    if (slot >= kBindableSlots) {
        return;
    }
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    GpuObject* state = Resolve(handle);
    if (state == nullptr) {
        return;
    }
    RenderPackets::WriteSetSampler(*writer, PacketStage::kPixel, slot, state);
}

} // namespace Vantor
