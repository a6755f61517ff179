#include "engine/graphics/PoseBuffer.h"

#include "engine/core/Heap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Vantor {

namespace {

constexpr uint64_t PoseRaise16(uint64_t value) {
    return (value + 15) & ~uint64_t{15};
}

} // namespace

uint64_t PoseBuffer::ComputeSize(uint32_t bones, uint32_t groups, uint32_t materials) {
    const uint64_t total = (2 * uint64_t{bones} + 1) * 64 + PoseRaise16(4 * uint64_t{groups}) +
                           sizeof(PoseMaterialRecord) * uint64_t{materials} + 303;
    return total & ~uint64_t{127};
}

PoseBuffer* PoseBuffer::Create(uint32_t bones, uint32_t groups, uint32_t materials, void* place) {
    const uint64_t size = ComputeSize(bones, groups, materials);
    void* memory = place != nullptr ? place : Allocate(size, 16, 0, -1, 0);
    if (memory == nullptr) {
        return nullptr;
    }
    std::memset(memory, 0, size);
    auto* buffer = new (memory) PoseBuffer();
    buffer->m_boneCount = bones;
    buffer->m_groupCount = groups;
    buffer->m_materialCount = materials;
    buffer->m_owned = place == nullptr ? 1 : 0;
    buffer->m_offsets[0] = kInstanceTransformOffset;
    buffer->m_offsets[1] = kSecondTransformOffset;
    uint64_t next = kIdentityOffset;
    if (bones != 0) {
        *buffer->At<Matrix44>(kIdentityOffset) = Matrix44::Identity();
        buffer->m_offsets[2] = kBoneMatrixOffset;
        buffer->m_offsets[3] = static_cast<uint32_t>(kBoneMatrixOffset + 64 * uint64_t{bones});
        next = kBoneMatrixOffset + 128 * uint64_t{bones};
    }
    if (groups != 0) {
        buffer->m_offsets[4] = static_cast<uint32_t>(next);
        next = PoseRaise16(next + 4 * uint64_t{groups});
    }
    if (materials != 0) {
        buffer->m_offsets[5] = static_cast<uint32_t>(next);
    }
    *buffer->At<Matrix44>(kInstanceTransformOffset) = Matrix44::Identity();
    *buffer->At<Matrix44>(kSecondTransformOffset) = Matrix44::Identity();
    return buffer;
}

void PoseBuffer::Destroy(PoseBuffer* buffer) {
    if (buffer != nullptr && buffer->m_owned != 0) {
        Free(buffer);
    }
}

void PoseBuffer::CopyFrom(const PoseBuffer& source, uint32_t parts) {
    if ((parts & kCopyInstanceTransform) != 0) {
        InstanceTransform() = *source.At<Matrix44>(source.m_offsets[0]);
    }
    if ((parts & kCopySecondTransform) != 0) {
        SecondTransform() = *source.At<Matrix44>(source.m_offsets[1]);
    }
    const uint32_t bones = std::min(m_boneCount, source.m_boneCount);
    if ((parts & kCopyBones) != 0 && bones != 0) {
        std::memcpy(BoneMatrices(), source.At<Matrix44>(source.m_offsets[2]), sizeof(Matrix44) * bones);
    }
    if ((parts & kCopySkinning) != 0) {
        if (bones != 0) {
            std::memcpy(SkinningMatrices(), source.At<Matrix44>(source.m_offsets[3]), sizeof(Matrix44) * bones);
        }
        m_skinned = source.m_skinned;
    }
    const uint32_t groups = std::min(m_groupCount, source.m_groupCount);
    if ((parts & kCopySelection) != 0 && groups != 0) {
        std::memcpy(Selection(), source.At<int32_t>(source.m_offsets[4]), sizeof(int32_t) * groups);
    }
    const uint32_t materials = std::min(m_materialCount, source.m_materialCount);
    if ((parts & kCopyMaterials) != 0 && materials != 0) {
        std::memcpy(Materials(), source.At<PoseMaterialRecord>(source.m_offsets[5]),
                    sizeof(PoseMaterialRecord) * materials);
    }
}

} // namespace Vantor
