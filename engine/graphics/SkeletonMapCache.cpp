#include "engine/graphics/SkeletonMapCache.h"

#include "engine/core/Heap.h"
#include "engine/core/model/Skeleton.h"

#include <new>

namespace Vantor {

int32_t SkeletonMap::Map(int32_t bone) const {
    if (this == &GetIdentity()) {
        return bone;
    }
    return bone >= 0 && static_cast<size_t>(bone) < m_indices.size() ? m_indices[static_cast<size_t>(bone)] : -1;
}

const SkeletonMap& SkeletonMap::GetIdentity() {
    static const SkeletonMap identity = [] {
        SkeletonMap map;
        map.m_identity = 1;
        map.needsBuild = 0;
        return map;
    }();
    return identity;
}

void SkeletonMap::Build(const Skeleton& self, const Skeleton& other) {
    identifiers[0] = other.GetIdentity(0);
    identifiers[1] = other.GetIdentity(1);
    m_identity = 1;
    m_indices.assign(static_cast<size_t>(self.GetBoneCount()), -1);
    for (int32_t i = 0; i < self.GetBoneCount(); ++i) {
        const std::string& name = self.GetBoneName(i);
        for (int32_t j = 0; j < other.GetBoneCount() && !name.empty(); ++j) {
            if (SameBoneName(name, other.GetBoneName(j))) {
                m_indices[static_cast<size_t>(i)] = j;
                break;
            }
        }
        if (m_indices[static_cast<size_t>(i)] != i) {
            m_identity = 0;
        }
    }
    needsBuild = 0;
}

SkeletonMapCache* SkeletonMapCache::Create(const Skeleton* skeleton, void* place) {
    void* memory = place != nullptr ? place : Allocate(sizeof(SkeletonMapCache), 16, 0, -1, 0);
    if (memory == nullptr) {
        return nullptr;
    }
    return new (memory) SkeletonMapCache(skeleton, place == nullptr);
}

void SkeletonMapCache::Release() {
    const bool owned = m_owned;
    this->~SkeletonMapCache();
    if (owned) {
        Free(this);
    }
}

const SkeletonMap* SkeletonMapCache::Get(const Skeleton* other) {
    if (other == nullptr || m_skeleton == nullptr) {
        return nullptr;
    }
    const int32_t i0 = other->GetIdentity(0);
    const int32_t i1 = other->GetIdentity(1);
    if (i0 == m_skeleton->GetIdentity(0) && i1 == m_skeleton->GetIdentity(1)) {
        return &SkeletonMap::GetIdentity();
    }
    return FindOrBuildInRing(
        m_entries, m_start, m_end,
        [i0, i1](const SkeletonMap& map) { return map.identifiers[0] == i0 && map.identifiers[1] == i1; },
        [this, other](SkeletonMap& map) {
            map.needsBuild = 1;
            map.Build(*m_skeleton, *other);
            ++m_builds;
        });
}

} // namespace Vantor
