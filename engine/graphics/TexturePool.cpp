#include "engine/graphics/TexturePool.h"

#include "engine/graphics/GpuObject.h"
#include "engine/graphics/RenderManager.h"

#include <atomic>

namespace Vantor {

namespace {
std::atomic<TexturePool*> g_texturePool{nullptr};
} // namespace

TexturePool::TexturePool(uint32_t sizeExponent, RenderManager* owner)
    : m_table(sizeExponent, HandleTag::kSamplerState), m_owner(owner) {
    m_previous = g_texturePool.exchange(this, std::memory_order_acq_rel);
}

TexturePool::~TexturePool() {
    m_table.GetLock().Acquire();
    for (uint32_t i = 0; i < m_table.GetCapacity(); ++i) {
        GpuObject*& entry = m_table.EntryAt(i);
        if (m_table.IsInUse(i) && entry != nullptr) {
            entry->Release();
        }
        entry = nullptr;
    }
    m_table.GetLock().Release();
    TexturePool* expected = this;
    g_texturePool.compare_exchange_strong(expected, m_previous, std::memory_order_acq_rel);
}

TexturePool* TexturePool::GetInstance() {
    return g_texturePool.load(std::memory_order_acquire);
}

uint32_t TexturePool::Add(GpuObject* state) {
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

GpuObject* TexturePool::Resolve(uint32_t handle) {
    GpuObject** entry = m_table.Resolve(handle);
    return entry != nullptr ? *entry : nullptr;
}

void TexturePool::Release(uint32_t handle) {
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    GpuObject** entry = m_table.Resolve(handle);
    if (entry == nullptr) {
        return;
    }
    GpuObject* state = *entry;
    *entry = nullptr;
    m_table.FreeHandle(handle);
    if (state != nullptr && (m_owner == nullptr || !m_owner->PushRelease(RenderManager::kSamplerQueue, state))) {
        state->Release();
    }
}

} // namespace Vantor
