#include "engine/core/model/Skeleton.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/model/NodeNameList.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

#include <cmath>
#include <cstring>

namespace Vantor {

namespace {

constexpr const char* kSkeletonLogChannel = "Model";
constexpr uint64_t kSkeletonSectionBytes = 36;
constexpr uint64_t kResourceSkeletonOffset = 16;
constexpr uint64_t kResourceAttachTableOffset = 24;

std::string UpperCased(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

using SkeletonBytes = ImageBytes;

Skeleton* RefuseSkeleton(Skeleton* skeleton, const char* what) {
    LogPrint(kSkeletonLogChannel, "skeleton not made: %s", what);
    delete skeleton;
    return nullptr;
}

float PositionLength(const BoneTransform& transform) {
    const float* p = transform.position;
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

} // namespace

bool SameBoneName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && UpperCased(a) == UpperCased(b);
}

// ---- Skeleton -----------------------------------------------------------------------------------

int32_t Skeleton::AddBone(const std::string& name) {
    const auto bone = static_cast<int32_t>(m_names.size());
    m_names.push_back(name);
    if (!name.empty()) {
        m_index[UpperCased(name)] = bone;
    }
    return bone;
}

int32_t Skeleton::FindBoneIndex(const std::string& name) const {
    if (name.empty()) {
        return -1;
    }
    const auto found = m_index.find(UpperCased(name));
    return found == m_index.end() ? -1 : found->second;
}

const std::string& Skeleton::GetBoneName(int32_t bone) const {
    static const std::string kNoName;
    return bone >= 0 && bone < GetBoneCount() ? m_names[static_cast<size_t>(bone)] : kNoName;
}

const BoneTransform* Skeleton::GetRestTransform(int32_t bone) const {
    if (!HasRestTransforms() || bone < -1 || bone >= GetBoneCount()) {
        return nullptr;
    }
    return &m_restTransforms[static_cast<size_t>(bone + 1)];
}

Skeleton* CreateSkeleton(const uint8_t* resource, uint64_t size, int32_t key) {
    if (SkeletonRegistry::GetInstance() == nullptr) {
        return nullptr;
    }
    auto* skeleton = new Skeleton();
    if (skeleton == nullptr) {
        return nullptr;
    }
    skeleton->header.instanceId = static_cast<uint32_t>(key);
    const SkeletonBytes bytes(resource, resource != nullptr ? size : 0);
    uint32_t section = 0;
    if (!bytes.Read(kResourceSkeletonOffset, &section)) {
        return RefuseSkeleton(skeleton, "resource header cut short");
    }
    if (section == 0) {
        return skeleton;
    }
    if (!bytes.Fits(section, kSkeletonSectionBytes)) {
        return RefuseSkeleton(skeleton, "section outside the resource");
    }
    uint16_t count = 0;
    int16_t value = 0;
    uint32_t offsets[6] = {};
    int32_t identity[2] = {};
    bytes.Read(section, &count);
    bytes.Read(section + 2, &value);
    for (int i = 0; i < 6; ++i) {
        bytes.Read(section + 4 + 4 * static_cast<uint64_t>(i), &offsets[i]);
    }
    bytes.Read(section + 28, &identity[0]);
    bytes.Read(section + 32, &identity[1]);
    skeleton->sectionValue = value;
    skeleton->SetIdentity(identity[0], identity[1]);
    const uint64_t n = count;
    auto at = [section](uint32_t offset) { return uint64_t{section} + offset; };

    if (offsets[0] != 0 && !bytes.ReadArray(at(offsets[0]), n, &skeleton->hierarchy)) {
        return RefuseSkeleton(skeleton, "hierarchy table outside the resource");
    }
    std::vector<uint32_t> nameOffsets;
    if (offsets[1] != 0 && !bytes.ReadArray(at(offsets[1]), n, &nameOffsets)) {
        return RefuseSkeleton(skeleton, "name table outside the resource");
    }
    for (uint64_t bone = 0; bone < n; ++bone) {
        std::string name;
        if (!nameOffsets.empty() && nameOffsets[bone] != 0 && !bytes.ReadText(at(nameOffsets[bone]), &name)) {
            return RefuseSkeleton(skeleton, "bone name outside the resource or without its terminator");
        }
        skeleton->AddBone(name);
    }
    if (offsets[2] != 0) {
        std::vector<BoneTransform> rest;
        if (!bytes.ReadArray(at(offsets[2]), n, &rest)) {
            return RefuseSkeleton(skeleton, "rest transforms outside the resource");
        }
        skeleton->m_restTransforms.assign(1, BoneTransform{});
        skeleton->m_restTransforms.insert(skeleton->m_restTransforms.end(), rest.begin(), rest.end());
    }
    if (offsets[3] != 0 && !bytes.ReadArray(at(offsets[3]), n, &skeleton->matrices)) {
        return RefuseSkeleton(skeleton, "matrices outside the resource");
    }
    if (offsets[4] != 0) {
        uint8_t records = 0;
        if (!bytes.Read(at(offsets[4]), &records)) {
            return RefuseSkeleton(skeleton, "constraint list outside the resource");
        }
        uint64_t record = at(offsets[4]) + 4;
        for (uint32_t i = 0; i < records; ++i) {
            uint16_t kind = 0;
            uint16_t next = 0;
            if (!bytes.Read(record, &kind) || !bytes.Read(record + 2, &next)) {
                return RefuseSkeleton(skeleton, "constraint record outside the resource");
            }
            if (kind == 0) {
                std::vector<std::array<uint8_t, 12>> data;
                if (!bytes.ReadArray(record + 4, 1, &data)) {
                    return RefuseSkeleton(skeleton, "constraint data outside the resource");
                }
                skeleton->constraintsKind0.push_back(data[0]);
            } else if (kind == 1) {
                std::vector<std::array<uint8_t, 20>> data;
                if (!bytes.ReadArray(record + 4, 1, &data)) {
                    return RefuseSkeleton(skeleton, "constraint data outside the resource");
                }
                skeleton->constraintsKind1.push_back(data[0]);
            }
            if (next == 0) {
                break;
            }
            record += next;
        }
    }
    if (offsets[5] != 0 && !bytes.ReadArray(at(offsets[5]), n, &skeleton->secondTable)) {
        return RefuseSkeleton(skeleton, "second table outside the resource");
    }
    return skeleton;
}

// ---- Attach points -------------------------------------------------------------------------------

AttachPoint* CreateAttachPoint(const char* boneName, const char* name, const BoneTransform& transform) {
    auto* point = new AttachPoint();
    if (point == nullptr) {
        return nullptr;
    }
    point->hasBoneName = boneName != nullptr;
    point->hasName = name != nullptr;
    point->boneName = boneName != nullptr ? boneName : "";
    point->name = name != nullptr ? name : "";
    for (BoneTransform& copy : point->transforms) {
        copy = transform;
    }
    const Quaternion rotation{transform.rotation[0], transform.rotation[1], transform.rotation[2],
                              transform.rotation[3]};
    point->matrix.FromQuaternion(rotation);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            point->matrix.m[row][column] *= transform.scale[row];
        }
    }
    for (int column = 0; column < 4; ++column) {
        point->matrix.m[3][column] = transform.position[column];
    }
    return point;
}

AttachPointList::~AttachPointList() {
    for (Entry& entry : m_points) {
        if (entry.owned) {
            delete entry.point;
        }
    }
}

int32_t AttachPointList::Add(AttachPoint* point) {
    if (point == nullptr || point->listIndex != -1) {
        return -1;
    }
    point->bone = m_skeleton != nullptr ? m_skeleton->FindBoneIndex(point->boneName) : -1;
    point->listIndex = static_cast<int32_t>(m_points.size());
    m_points.push_back(Entry{point, true});
    return point->listIndex;
}

AttachPoint* AttachPointList::Get(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_points[static_cast<size_t>(index)].point : nullptr;
}

int32_t AttachPointList::AddFromResource(const uint8_t* resource, uint64_t size) {
    const SkeletonBytes bytes(resource, resource != nullptr ? size : 0);
    uint32_t table = 0;
    if (!bytes.Read(kResourceAttachTableOffset, &table)) {
        LogPrint(kSkeletonLogChannel, "attach points not read: resource header cut short");
        return -1;
    }
    if (table == 0) {
        return 0;
    }
    int32_t count = 0;
    uint32_t recordTable = 0;
    if (!bytes.Read(uint64_t{table} + 16, &count) || !bytes.Read(uint64_t{table} + 20, &recordTable) || count < 0 ||
        !bytes.Fits(uint64_t{table} + recordTable, 4 * static_cast<uint64_t>(count))) {
        LogPrint(kSkeletonLogChannel, "attach points not read: table outside the resource");
        return -1;
    }
    // Every record is checked before any point is made.
    struct Parsed {
        BoneTransform transform;
        std::string boneName;
        std::string name;
        bool hasBone;
        bool hasName;
    };
    std::vector<Parsed> parsed;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t recordOffset = 0;
        bytes.Read(uint64_t{table} + recordTable + 4 * static_cast<uint64_t>(i), &recordOffset);
        const uint64_t record = uint64_t{table} + recordOffset;
        Parsed entry{};
        uint32_t boneOffset = 0;
        uint32_t nameOffset = 0;
        if (!bytes.Read(record, &entry.transform) || !bytes.Read(record + 48, &boneOffset) ||
            !bytes.Read(record + 52, &nameOffset) ||
            (boneOffset != 0 && !bytes.ReadText(record + boneOffset, &entry.boneName)) ||
            (nameOffset != 0 && !bytes.ReadText(record + nameOffset, &entry.name))) {
            LogPrint(kSkeletonLogChannel, "attach points not read: record %d outside the resource", i);
            return -1;
        }
        entry.hasBone = boneOffset != 0;
        entry.hasName = nameOffset != 0;
        parsed.push_back(std::move(entry));
    }
    int32_t added = 0;
    for (const Parsed& entry : parsed) {
        AttachPoint* point = CreateAttachPoint(entry.hasBone ? entry.boneName.c_str() : nullptr,
                                               entry.hasName ? entry.name.c_str() : nullptr, entry.transform);
        if (point != nullptr && Add(point) >= 0) {
            ++added;
        }
    }
    return added;
}

// ---- Retarget maps -------------------------------------------------------------------------------

int32_t BoneRetargetMap::GetTargetBone(int32_t bone) const {
    if (this == &GetSharedIdentity()) {
        return bone;
    }
    return bone >= 0 && static_cast<size_t>(bone) < m_targets.size() ? m_targets[static_cast<size_t>(bone)] : -1;
}

float BoneRetargetMap::GetScale(int32_t bone) const {
    if (this == &GetSharedIdentity()) {
        return 1.0f;
    }
    return bone >= 0 && static_cast<size_t>(bone) < m_scales.size() ? m_scales[static_cast<size_t>(bone)] : 1.0f;
}

const BoneRetargetMap& BoneRetargetMap::GetSharedIdentity() {
    static const BoneRetargetMap identity = [] {
        BoneRetargetMap map;
        map.m_identity = 1;
        map.computed = 1;
        return map;
    }();
    return identity;
}

void BoneRetargetMap::Compute(const Skeleton& source, const Skeleton& target) {
    Compute(SkeletonNodeList(source), SkeletonNodeList(target));
}

void BoneRetargetMap::Compute(const NodeNameList& source, const NodeNameList& target) {
    targetIdentity[0] = static_cast<int32_t>(target.GetIdA());
    targetIdentity[1] = static_cast<int32_t>(target.GetIdB());
    m_identity = 1;
    const int32_t count = source.Count();
    m_targets.assign(static_cast<size_t>(count), -1);
    m_scales.assign(static_cast<size_t>(count), 1.0f);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t match = source.GetName(i) != nullptr ? target.Find(source.GetName(i)) : -1;
        m_targets[static_cast<size_t>(i)] = match;
        if (match != i) {
            m_identity = 0;
        }
    }
    const BoneTransform* sourceRest = source.GetRestPose();
    const BoneTransform* targetRest = target.GetRestPose();
    if (sourceRest != nullptr && targetRest != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            const float a = PositionLength(sourceRest[i]);
            const int32_t j = m_targets[static_cast<size_t>(i)];
            if (j < 0) {
                m_scales[static_cast<size_t>(i)] = a;
                continue;
            }
            const float b = PositionLength(targetRest[j]);
            m_scales[static_cast<size_t>(i)] = b != 0.0f ? a / b : 1.0f;
        }
    }
    computed = 1;
}

BoneRetargetCache::BoneRetargetCache(const Skeleton* source) {
    if (source != nullptr) {
        m_list = new (m_listStorage) SkeletonNodeList(*source);
        m_hasSource = true;
    } else {
        m_list = new (m_listStorage) EmptyNodeList();
    }
}

BoneRetargetCache::BoneRetargetCache(const NodeNameList& source) {
    static_assert(sizeof(SkeletonNodeList) <= kListStorage && sizeof(MotionSetNodeList) <= kListStorage);
    if (source.GetSize() <= kListStorage && source.GetAlignment() <= alignof(std::max_align_t)) {
        m_list = source.CloneInto(m_listStorage);
        m_hasSource = true;
    } else {
        m_list = new (m_listStorage) EmptyNodeList();
    }
}

BoneRetargetCache::~BoneRetargetCache() {
    m_list->Release();
}

const BoneRetargetMap* BoneRetargetCache::Get(const Skeleton* target) {
    return target != nullptr ? Get(SkeletonNodeList(*target)) : nullptr;
}

const BoneRetargetMap* BoneRetargetCache::Get(const NodeNameList& target) {
    if (!m_hasSource) {
        return nullptr;
    }
    const auto s0 = static_cast<int32_t>(m_list->GetIdA());
    const auto s1 = static_cast<int32_t>(m_list->GetIdB());
    const auto t0 = static_cast<int32_t>(target.GetIdA());
    const auto t1 = static_cast<int32_t>(target.GetIdB());
    if (s0 != 0 && s1 != 0 && t0 != 0 && t1 != 0 && s0 == t0 && s1 == t1) {
        return &BoneRetargetMap::GetSharedIdentity();
    }
    return FindOrBuildInRing(
        m_maps, m_start, m_end,
        [t0, t1](const BoneRetargetMap& map) { return map.targetIdentity[0] == t0 && map.targetIdentity[1] == t1; },
        [this, &target](BoneRetargetMap& map) {
            map.computed = 0;
            map.Compute(*m_list, target);
            ++m_computes;
        });
}

} // namespace Vantor
