#pragma once
// Pose buffers: the per-frame state of one model instance in one block — the instance's world
// matrix and a second matrix, the bones' model-space and skinning matrices, which variant of each
// mesh group is shown, and the per-material parameter overrides. A model instance keeps three.
// Used by the thread that animates or draws the instance.

#include "engine/core/Matrix44.h"

#include <cstdint>

namespace Vantor {

// One material's overrides: bit k of the mask makes vector k replace the material's parameter k.
struct PoseMaterialRecord {
    uint32_t overrideMask;
    uint32_t reserved[3];
    float vectors[8][4];
};
static_assert(sizeof(PoseMaterialRecord) == 144);

class PoseBuffer {
public:
    static constexpr uint32_t kInstanceTransformOffset = 48;
    static constexpr uint32_t kSecondTransformOffset = 112;
    static constexpr uint32_t kIdentityOffset = 176;
    static constexpr uint32_t kBoneMatrixOffset = 240;

    // Parts of CopyFrom.
    static constexpr uint32_t kCopyInstanceTransform = 1u << 0;
    static constexpr uint32_t kCopySecondTransform = 1u << 1;
    static constexpr uint32_t kCopyBones = 1u << 2;
    static constexpr uint32_t kCopySkinning = 1u << 3;
    static constexpr uint32_t kCopySelection = 1u << 4;
    static constexpr uint32_t kCopyMaterials = 1u << 5;

    // ((2 x bones + 1) x 64 + 4 x groups raised to 16 + 144 x materials + 303) cut down to a
    // multiple of 128.
    static uint64_t ComputeSize(uint32_t bones, uint32_t groups, uint32_t materials);
    // Builds a buffer at `place` (16-byte aligned, ComputeSize bytes), or, without a place, in a
    // block of the engine heap that the buffer owns; null when memory runs out.
    static PoseBuffer* Create(uint32_t bones, uint32_t groups, uint32_t materials, void* place);
    // Frees an owned buffer; a placed one is left to its caller.
    static void Destroy(PoseBuffer* buffer);

    // Copies the parts of the mask from the source; arrays copy the smaller of the two counts.
    void CopyFrom(const PoseBuffer& source, uint32_t parts);

    uint32_t GetOffset(int32_t field) const { return m_offsets[static_cast<uint32_t>(field) % 6]; }
    uint32_t GetBoneCount() const { return m_boneCount; }
    uint32_t GetGroupCount() const { return m_groupCount; }
    uint32_t GetMaterialCount() const { return m_materialCount; }
    int32_t IsSkinned() const { return m_skinned; }
    void SetSkinned(int32_t skinned) { m_skinned = skinned; }
    int32_t IsOwned() const { return m_owned; }

    Matrix44& InstanceTransform() { return *At<Matrix44>(m_offsets[0]); }
    Matrix44& SecondTransform() { return *At<Matrix44>(m_offsets[1]); }
    // Null when the buffer has no bones.
    Matrix44* BoneMatrices() { return m_offsets[2] != 0 ? At<Matrix44>(m_offsets[2]) : nullptr; }
    Matrix44* SkinningMatrices() { return m_offsets[3] != 0 ? At<Matrix44>(m_offsets[3]) : nullptr; }
    // The shown variant of each mesh group (negative: hidden); null without groups.
    int32_t* Selection() { return m_offsets[4] != 0 ? At<int32_t>(m_offsets[4]) : nullptr; }
    PoseMaterialRecord* Materials() { return m_offsets[5] != 0 ? At<PoseMaterialRecord>(m_offsets[5]) : nullptr; }
    const Matrix44* Identity() const {
        return m_boneCount != 0 ? reinterpret_cast<const Matrix44*>(Bytes() + kIdentityOffset) : nullptr;
    }

private:
    PoseBuffer() = default;
    template <class T> T* At(uint32_t offset) { return reinterpret_cast<T*>(Bytes() + offset); }
    template <class T> const T* At(uint32_t offset) const { return reinterpret_cast<const T*>(Bytes() + offset); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }

    // Instance transform, second transform, bone matrices, skinning matrices, selection, materials.
    uint32_t m_offsets[6] = {};
    uint32_t m_boneCount = 0;
    uint32_t m_groupCount = 0;
    uint32_t m_materialCount = 0;
    int32_t m_skinned = 0;
    int32_t m_owned = 0;
    uint32_t m_reserved = 0;
};
static_assert(sizeof(PoseBuffer) == 48);

} // namespace Vantor
