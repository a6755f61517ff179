#include "engine/graphics/SkeletonInstance.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/model/ModelInstanceRegistries.h"
#include "engine/graphics/ModelGeometry.h"
#include "engine/graphics/MotionPlayer.h"
#include "engine/graphics/PartSet.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kSkeletonInstanceLogChannel = "Model";
constexpr uint32_t kPartDataOffset = 0x14;

uint64_t SkeletonInstanceRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

Quaternion ToQuaternion(const float (&v)[4]) {
    return Quaternion{v[0], v[1], v[2], v[3]};
}

void FromQuaternion(float (&out)[4], const Quaternion& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// q (x) (v, 0) (x) conj(q), the w lane dropped.
void Rotate(float (&out)[4], const float (&q)[4], const float (&v)[4]) {
    Quaternion turned = ToQuaternion(q);
    turned.Multiply(Quaternion{v[0], v[1], v[2], 0.0f});
    turned.Multiply(Quaternion{-q[0], -q[1], -q[2], q[3]});
    out[0] = turned.x;
    out[1] = turned.y;
    out[2] = turned.z;
    out[3] = 0.0f;
}

// P.T + rotate(P.R, L.T x P.S with w 0).
void PlaceUnderParent(float (&out)[4], const BoneTransform& parent, const float (&local)[4]) {
    const float scaled[4] = {local[0] * parent.scale[0], local[1] * parent.scale[1], local[2] * parent.scale[2], 0.0f};
    float offset[4];
    Rotate(offset, parent.rotation, scaled);
    for (int lane = 0; lane < 4; ++lane) {
        out[lane] = parent.position[lane] + offset[lane];
    }
}

void Lerp(float (&out)[4], const float (&a)[4], const float (&b)[4], float weight) {
    for (int lane = 0; lane < 4; ++lane) {
        out[lane] = a[lane] + (b[lane] - a[lane]) * weight;
    }
}

// -1 for a skeleton without hierarchy.
int16_t HierarchyLink(const Skeleton& skeleton, int32_t node, int32_t which) {
    int16_t link = -1;
    if (skeleton.hierarchy.empty()) {
        return link;
    }
    std::memcpy(&link, skeleton.hierarchy[static_cast<size_t>(node)].data() + 2 * which, 2);
    return link;
}

// Parents before their nodes, children and next siblings after them: every walk ends.
bool HierarchyInOrder(const Skeleton& skeleton) {
    const auto count = static_cast<int32_t>(skeleton.hierarchy.size());
    for (int32_t node = 0; node < count; ++node) {
        const int16_t parent = HierarchyLink(skeleton, node, 0);
        const int16_t child = HierarchyLink(skeleton, node, 1);
        const int16_t sibling = HierarchyLink(skeleton, node, 2);
        if (parent >= node || parent < -1 || (child > 0 && (child <= node || child >= count)) ||
            (sibling > 0 && (sibling <= node || sibling >= count))) {
            return false;
        }
    }
    return true;
}

} // namespace

BoneTransform ComposeTransform(const BoneTransform& parent, const BoneTransform& local) {
    BoneTransform world;
    const bool moved = local.position[0] != 0.0f || local.position[1] != 0.0f || local.position[2] != 0.0f ||
                       local.position[3] != 0.0f;
    if (moved) {
        PlaceUnderParent(world.position, parent, local.position);
    } else {
        std::memcpy(world.position, parent.position, sizeof(world.position));
    }
    if (local.rotation[0] == 0.0f && local.rotation[1] == 0.0f && local.rotation[2] == 0.0f &&
        local.rotation[3] == 1.0f) {
        std::memcpy(world.rotation, parent.rotation, sizeof(world.rotation));
    } else {
        Quaternion rotation = ToQuaternion(parent.rotation);
        rotation.Multiply(ToQuaternion(local.rotation));
        FromQuaternion(world.rotation, rotation);
    }
    for (int lane = 0; lane < 4; ++lane) {
        world.scale[lane] = local.scale[lane] * parent.scale[lane];
    }
    return world;
}

SkeletonInstance* SkeletonInstance::Create(const uint8_t* image, uint64_t size) {
    if (image == nullptr || SkeletonRegistry::GetInstance() == nullptr) {
        return nullptr;
    }
    Skeleton* resource = CreateSkeleton(image, size, 0);
    if (resource == nullptr) {
        return nullptr;
    }
    const auto nodes = static_cast<uint32_t>(resource->GetBoneCount());
    if (!HierarchyInOrder(*resource)) {
        LogPrint(kSkeletonInstanceLogChannel, "skeleton refused: a node's links run backwards or past the nodes");
        ReleaseSharedSkeleton(SkeletonRegistry::GetInstance(), resource);
        return nullptr;
    }
    const bool skinned = nodes != 0 && resource->matrices.size() == nodes;
    const uint64_t poseBytes = SkeletonInstanceRaise16(sizeof(BoneTransform) * (uint64_t{nodes} + 1));
    const uint64_t matrixBytes = sizeof(Matrix44) * (uint64_t{nodes} + 1);
    uint64_t total = SkeletonInstanceRaise16(sizeof(SkeletonInstance));
    if (nodes != 0) {
        total += 3 * poseBytes + matrixBytes + (skinned ? sizeof(Matrix44) * uint64_t{nodes} : 0);
    }
    void* block = Allocate(total, 16, 0, -1, 0);
    if (block == nullptr) {
        ReleaseSharedSkeleton(SkeletonRegistry::GetInstance(), resource);
        return nullptr;
    }
    auto* instance = new (block) SkeletonInstance(resource);
    instance->m_tag = resource->sectionValue;
    instance->m_nodeCount = nodes;
    if (nodes != 0) {
        auto* at = static_cast<uint8_t*>(block) + SkeletonInstanceRaise16(sizeof(SkeletonInstance));
        BoneTransform* arrays[3];
        for (BoneTransform*& array : arrays) {
            array = new (at) BoneTransform[nodes + 1] + 1;
            at += poseBytes;
        }
        instance->m_rest = arrays[0];
        instance->m_local = arrays[1];
        instance->m_world = arrays[2];
        instance->m_matrices = new (at) Matrix44[nodes + 1] + 1;
        at += matrixBytes;
        instance->m_matrices[-1] = Matrix44::Identity();
        if (resource->HasRestTransforms()) {
            // Without rest transforms every node starts at the identity transform.
            for (uint32_t node = 0; node < nodes; ++node) {
                instance->m_rest[node] = *resource->GetRestTransform(static_cast<int32_t>(node));
            }
        }
        std::memcpy(instance->m_local, instance->m_rest, sizeof(BoneTransform) * nodes);
        instance->UpdateWorld();
        instance->ApplyConstraints();
        instance->UpdateMatrices();
        if (skinned) {
            instance->m_skinning = new (at) Matrix44[nodes];
            instance->UpdateUsedNodes();
            instance->UpdateSkinning(1);
        }
    }
    instance->m_used.assign(nodes, 0);

    uint32_t partData = 0;
    if (size >= kPartDataOffset + 4) {
        std::memcpy(&partData, image + kPartDataOffset, 4);
    }
    if (partData != 0 && partData < size) {
        instance->m_partData = InstantiateGeometry(image + partData, static_cast<size_t>(size - partData), 0, nullptr);
        PartSet* set = PartSet::Create(instance->m_partData);
        if (set != nullptr) {
            instance->Attach(set, 0, 1);
        }
    }
    instance->m_locators.AddFromResource(image, size);
    return instance;
}

void SkeletonInstance::Delete(SkeletonInstance* instance) {
    if (instance != nullptr) {
        instance->Destroy();
        instance->~SkeletonInstance();
        Free(instance);
    }
}

void SkeletonInstance::Destroy() {
    for (auto& [slot, attachment] : m_attachments) {
        DestroySet(attachment);
    }
    m_attachments.clear();
    if (m_partData != nullptr) {
        ReleaseGeometry(nullptr, m_partData);
        m_partData = nullptr;
    }
    if (m_resource != nullptr) {
        ReleaseSharedSkeleton(SkeletonRegistry::GetInstance(), m_resource);
        m_resource = nullptr;
    }
    m_used.clear();
}

void SkeletonInstance::DestroySet(const Attachment& attachment) {
    if (attachment.owned != 0) {
        PartSet::Destroy(attachment.set);
    } else {
        attachment.set->slot = -1;
    }
}

int32_t SkeletonInstance::Parent(int32_t node) const {
    return HierarchyLink(*m_resource, node, 0);
}

int32_t SkeletonInstance::FirstChild(int32_t node) const {
    return HierarchyLink(*m_resource, node, 1);
}

int32_t SkeletonInstance::NextSibling(int32_t node) const {
    return HierarchyLink(*m_resource, node, 2);
}

void SkeletonInstance::ComposeNode(int32_t node) {
    m_world[node] = ComposeTransform(m_world[Parent(node)], m_local[node]);
}

void SkeletonInstance::UpdateWorld() {
    for (uint32_t node = 0; node < m_nodeCount; ++node) {
        ComposeNode(static_cast<int32_t>(node));
    }
}

void SkeletonInstance::UpdateSubtree(int32_t node) {
    for (int32_t i = node; i > 0 && static_cast<uint32_t>(i) < m_nodeCount; i = NextSibling(i)) {
        ComposeNode(i);
        if (FirstChild(i) > 0) {
            UpdateSubtree(FirstChild(i));
        }
    }
}

void SkeletonInstance::UpdateWorldFrom(int32_t node) {
    if (node < 0 || static_cast<uint32_t>(node) >= m_nodeCount) {
        return;
    }
    ComposeNode(node);
    if (FirstChild(node) > 0) {
        UpdateSubtree(FirstChild(node));
    }
}

void SkeletonInstance::ApplyConstraints() {
    if (m_resource == nullptr || m_resource->hierarchy.empty()) {
        return;
    }
    for (const std::array<uint8_t, 20>& record : m_resource->constraintsKind1) {
        ApplyConstraint(record.data());
    }
}

void SkeletonInstance::ApplyConstraint(const uint8_t* record) {
    if (record == nullptr || m_nodeCount == 0 || m_world == nullptr) {
        return;
    }
    int16_t nodes[3] = {};
    float weights[3] = {};
    std::memcpy(nodes, record + 2, 6);
    std::memcpy(weights, record + 8, 12);
    const uint8_t flags = record[1];
    const int32_t target = nodes[0];
    // A record naming a node outside the skeleton is skipped (no node outside the arrays is read).
    for (const int16_t node : nodes) {
        if (node < 0 || static_cast<uint32_t>(node) >= m_nodeCount) {
            return;
        }
    }
    const BoneTransform& parent = m_world[Parent(target)];
    const BoneTransform& a = m_world[nodes[1]];
    const BoneTransform& b = m_world[nodes[2]];
    const BoneTransform& local = m_local[target];
    BoneTransform& world = m_world[target];
    if ((flags & 1) != 0) {
        Lerp(world.position, a.position, b.position, weights[0]);
    } else {
        PlaceUnderParent(world.position, parent, local.position);
    }
    if ((flags & 2) != 0) {
        Lerp(world.rotation, a.rotation, b.rotation, weights[1]);
    } else {
        Quaternion rotation = ToQuaternion(parent.rotation);
        rotation.Multiply(ToQuaternion(local.rotation));
        FromQuaternion(world.rotation, rotation);
    }
    if ((flags & 4) != 0) {
        Lerp(world.scale, a.scale, b.scale, weights[2]);
    } else {
        std::memcpy(world.scale, parent.scale, sizeof(world.scale));
    }
    if (FirstChild(target) >= 0) {
        UpdateSubtree(FirstChild(target));
    }
}

void SkeletonInstance::UpdateMatrices() {
    for (uint32_t node = 0; node < m_nodeCount; ++node) {
        const BoneTransform& world = m_world[node];
        Matrix44& matrix = m_matrices[node];
        matrix.FromQuaternion(ToQuaternion(world.rotation));
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                matrix.m[row][column] *= world.scale[row];
            }
        }
        std::memcpy(matrix.m[3], world.position, sizeof(matrix.m[3]));
    }
}

void SkeletonInstance::UpdateSkinning(int32_t all) {
    if (m_skinning == nullptr) {
        return;
    }
    for (uint32_t node = 0; node < m_nodeCount; ++node) {
        if (all != 0 || m_used[node] != 0) {
            m_skinning[node] = (m_resource->matrices[node] * m_matrices[node]).Transpose();
        }
    }
}

int32_t SkeletonInstance::Attach(PartSet* set, int32_t slot, int32_t owned) {
    if (set == nullptr) {
        return 0;
    }
    for (const auto& [at, attachment] : m_attachments) {
        if (attachment.set == set) {
            return at == slot ? 1 : 0;
        }
    }
    Detach(slot);
    m_attachments.emplace(slot, Attachment{set, owned});
    set->slot = slot;
    auto find = [this](const char* name) {
        return name != nullptr && m_resource != nullptr ? m_resource->FindBoneIndex(name) : -1;
    };
    for (uint32_t g = 0; g < set->groupCount; ++g) {
        for (uint32_t m = 0; m < set->groups[g].meshCount; ++m) {
            PartSetMesh& mesh = set->groups[g].meshes[m];
            mesh.nodeIndex = find(mesh.data->name);
            for (uint32_t s = 0; s < mesh.submeshCount; ++s) {
                for (uint32_t b = 0; b < mesh.submeshes[s].batchCount; ++b) {
                    PartSetBatch& batch = mesh.submeshes[s].batches[b];
                    for (uint32_t k = 0; k < batch.paletteSize; ++k) {
                        batch.palette[k] = find(batch.data->names[k]);
                    }
                }
            }
        }
    }
    UpdateUsedNodes();
    return 1;
}

int32_t SkeletonInstance::Detach(int32_t slot) {
    const auto found = m_attachments.find(slot);
    if (found == m_attachments.end()) {
        return 0;
    }
    DestroySet(found->second);
    m_attachments.erase(found);
    UpdateUsedNodes();
    return 1;
}

PartSet* SkeletonInstance::FindAttachment(int32_t slot) const {
    const auto found = m_attachments.find(slot);
    return found != m_attachments.end() ? found->second.set : nullptr;
}

void SkeletonInstance::UpdateUsedNodes() {
    m_used.assign(m_nodeCount, 0);
    if (m_skinning == nullptr) {
        return;
    }
    for (const auto& [slot, attachment] : m_attachments) {
        const PartSet& set = *attachment.set;
        for (uint32_t g = 0; g < set.groupCount; ++g) {
            for (uint32_t m = 0; m < set.groups[g].meshCount; ++m) {
                const PartSetMesh& mesh = set.groups[g].meshes[m];
                for (uint32_t s = 0; s < mesh.submeshCount; ++s) {
                    for (uint32_t b = 0; b < mesh.submeshes[s].batchCount; ++b) {
                        const PartSetBatch& batch = mesh.submeshes[s].batches[b];
                        for (uint32_t k = 0; k < batch.paletteSize; ++k) {
                            const int32_t node = batch.palette[k];
                            if (node >= 0 && static_cast<uint32_t>(node) < m_nodeCount) {
                                m_used[static_cast<size_t>(node)] = 1;
                            }
                        }
                    }
                }
            }
        }
    }
}

void CopyMotionPose(MotionPlayer* player, SkeletonInstance& instance) {
    if (player == nullptr || player->GetKind() != 0) {
        return;
    }
    const BoneRetargetMap* map = instance.GetNodeMaps().Get(player->GetNodes());
    if (map == nullptr) {
        return;
    }
    const int32_t playerNodes = player->GetNodeCount();
    const int32_t* masks = player->Masks();
    const auto nodes = static_cast<int32_t>(instance.GetNodeCount());
    for (int32_t i = 0; i < nodes; ++i) {
        const int32_t a = map->GetTargetBone(i);
        if (a < 0 || a >= playerNodes) {
            continue;
        }
        const MotionVector* values = player->Values(a);
        const BoneTransform& rest = instance.RestPose(i);
        BoneTransform& local = instance.LocalPose(i);
        const int32_t mask = masks[a];
        std::memcpy(local.position, (mask & MotionPlayer::kTranslationBit) != 0 ? values[0].v : rest.position, 16);
        std::memcpy(local.rotation, (mask & MotionPlayer::kRotationBit) != 0 ? values[1].v : rest.rotation, 16);
        std::memcpy(local.scale, (mask & MotionPlayer::kScaleBit) != 0 ? values[2].v : rest.scale, 16);
    }
}

uint16_t FindBoneBySuffix(const SkeletonInstance& instance, const char* suffix) {
    const Skeleton* skeleton = instance.GetResource();
    if (skeleton == nullptr || suffix == nullptr) {
        return 0xFFFFu;
    }
    const size_t length = std::strlen(suffix);
    const int32_t count = std::min<int32_t>(skeleton->GetBoneCount(), static_cast<int32_t>(instance.GetNodeCount()));
    for (int32_t bone = 0; bone < count && bone < 0x8000; ++bone) {
        const std::string& name = skeleton->GetBoneName(bone);
        if (name.size() < length) {
            continue;
        }
        bool same = true;
        for (size_t k = 0; k < length && same; ++k) {
            same = std::toupper(static_cast<unsigned char>(name[name.size() - length + k])) ==
                   std::toupper(static_cast<unsigned char>(suffix[k]));
        }
        if (same) {
            return static_cast<uint16_t>(bone);
        }
    }
    return 0xFFFFu;
}

} // namespace Vantor
