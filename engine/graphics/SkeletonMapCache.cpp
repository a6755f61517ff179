#include "engine/graphics/SkeletonMapCache.h"

#include "engine/core/Heap.h"
#include "engine/core/model/Skeleton.h"
#include "engine/graphics/ModelImage.h"

#include <cstring>
#include <new>

namespace Vantor {

namespace {

const char* SkeletonBoneName(const void* owner, int32_t bone) {
    return static_cast<const Skeleton*>(owner)->GetBoneName(bone).c_str();
}

const char* SkeletonBlockBoneName(const void* owner, int32_t bone) {
    const auto* block = static_cast<const uint8_t*>(owner);
    uint32_t table = 0;
    std::memcpy(&table, block + ModelImage::kSkeletonNameTable, 4);
    if (table == 0) {
        return "";
    }
    uint32_t name = 0;
    std::memcpy(&name, block + table + 4 * static_cast<uint64_t>(bone), 4);
    return reinterpret_cast<const char*>(block + name);
}

} // namespace

const char* BoneNameView::GetName(int32_t bone) const {
    return owner != nullptr && name != nullptr && bone >= 0 && bone < boneCount ? name(owner, bone) : "";
}

BoneNameView BoneNameView::Of(const Skeleton& skeleton) {
    BoneNameView view;
    view.owner = &skeleton;
    view.boneCount = skeleton.GetBoneCount();
    view.identifiers[0] = skeleton.GetIdentity(0);
    view.identifiers[1] = skeleton.GetIdentity(1);
    view.name = &SkeletonBoneName;
    return view;
}

BoneNameView BoneNameView::OfBlock(const uint8_t* block) {
    BoneNameView view;
    if (block == nullptr) {
        return view;
    }
    int16_t count = 0;
    std::memcpy(&count, block + ModelImage::kSkeletonBoneCount, 2);
    view.owner = block;
    view.boneCount = count > 0 ? count : 0;
    std::memcpy(view.identifiers, block + ModelImage::kSkeletonIdentifiers, 8);
    view.name = &SkeletonBlockBoneName;
    return view;
}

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
    Build(BoneNameView::Of(self), BoneNameView::Of(other));
}

void SkeletonMap::Build(const BoneNameView& self, const BoneNameView& other) {
    identifiers[0] = other.identifiers[0];
    identifiers[1] = other.identifiers[1];
    m_identity = 1;
    m_indices.assign(static_cast<size_t>(self.boneCount), -1);
    for (int32_t i = 0; i < self.boneCount; ++i) {
        const std::string name = self.GetName(i);
        for (int32_t j = 0; j < other.boneCount && !name.empty(); ++j) {
            if (SameBoneName(name, other.GetName(j))) {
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
    return Create(skeleton != nullptr ? BoneNameView::Of(*skeleton) : BoneNameView{}, place);
}

SkeletonMapCache* SkeletonMapCache::Create(const BoneNameView& skeleton, void* place) {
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
    return other != nullptr ? Get(BoneNameView::Of(*other)) : nullptr;
}

const SkeletonMap* SkeletonMapCache::Get(const BoneNameView& other) {
    if (other.owner == nullptr || m_skeleton.owner == nullptr) {
        return nullptr;
    }
    const int32_t i0 = other.identifiers[0];
    const int32_t i1 = other.identifiers[1];
    if (i0 == m_skeleton.identifiers[0] && i1 == m_skeleton.identifiers[1]) {
        return &SkeletonMap::GetIdentity();
    }
    return FindOrBuildInRing(
        m_entries, m_start, m_end,
        [i0, i1](const SkeletonMap& map) { return map.identifiers[0] == i0 && map.identifiers[1] == i1; },
        [this, &other](SkeletonMap& map) {
            map.needsBuild = 1;
            map.Build(m_skeleton, other);
            ++m_builds;
        });
}

} // namespace Vantor
