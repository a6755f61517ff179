#include "engine/graphics/SamplerCache.h"

#include "engine/graphics/GpuObjectKinds.h"

#include <tuple>

namespace Vantor {

bool SamplerDescriptionLess::operator()(const SamplerDescription& a, const SamplerDescription& b) const {
    const auto fieldsA =
        std::tie(a.minFilter, a.magFilter, a.mipFilter, a.anisotropic, a.addressU, a.addressV, a.addressW, a.mipLodBias,
                 a.maxAnisotropy, a.comparison, a.borderColour, a.minLod, a.maxLod);
    const auto fieldsB =
        std::tie(b.minFilter, b.magFilter, b.mipFilter, b.anisotropic, b.addressU, b.addressV, b.addressW, b.mipLodBias,
                 b.maxAnisotropy, b.comparison, b.borderColour, b.minLod, b.maxLod);
    return fieldsA < fieldsB;
}

SamplerNodePool::SamplerNodePool() {
    // Thread the free list through the nodes, first node first.
    for (size_t i = kNodeCount; i-- > 0;) {
        void* node = m_storage + i * kNodeBytes;
        *static_cast<void**>(node) = m_free;
        m_free = node;
    }
}

bool SamplerNodePool::Owns(const void* block) const {
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    return bytes >= m_storage && bytes < m_storage + sizeof(m_storage);
}

void* SamplerNodePool::Take(size_t bytes) {
    if (bytes <= kNodeBytes && m_free != nullptr) {
        void* node = m_free;
        m_free = *static_cast<void**>(node);
        ++m_pooledInUse;
        return node;
    }
    void* block = Allocate(bytes, 16, 0, -1, 0);
    if (block != nullptr) {
        ++m_heapInUse;
    }
    return block;
}

void SamplerNodePool::Give(void* block) {
    if (block == nullptr) {
        return;
    }
    if (Owns(block)) {
        *static_cast<void**>(block) = m_free;
        m_free = block;
        --m_pooledInUse;
        return;
    }
    Free(block);
    --m_heapInUse;
}

SamplerCache::SamplerCache()
    : m_map(SamplerDescriptionLess(), SamplerNodeAllocator<std::pair<const SamplerDescription, GpuSampler*>>(&m_pool)) {
}

GpuSampler* SamplerCache::Find(const SamplerDescription& description) const {
    const auto found = m_map.find(description);
    return found != m_map.end() ? found->second : nullptr;
}

bool SamplerCache::Insert(const SamplerDescription& description, GpuSampler* sampler) {
    try {
        return m_map.emplace(description, sampler).second;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void SamplerCache::Erase(const SamplerDescription& description) {
    m_map.erase(description);
}

uint32_t SamplerCache::PurgeRetired() {
    uint32_t removed = 0;
    for (auto it = m_map.begin(); it != m_map.end();) {
        if (it->second == nullptr || it->second->GetRefCount() <= 0) {
            it = m_map.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

} // namespace Vantor
