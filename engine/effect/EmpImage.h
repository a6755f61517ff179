#pragma once
// The effect data image (".emp") as the particle engine reads it: a checked view of loaded bytes
// and the accessors of its node records. The engine reads and (for the version upgrade) writes the
// image in place; the bytes must outlive every registration and effect built on them.

#include "engine/effect/EmPtclUtil.h"

#include <cstddef>
#include <cstdint>

namespace Vantor::Kestra {

// Byte offsets of the image header and of the node records. Offsets inside a record are relative
// to the record; an offset of 0 means none.
namespace Emp {
inline constexpr size_t kHeaderSize = 20;
inline constexpr size_t kVersion = 8;
inline constexpr size_t kMinorVersion = 10;
inline constexpr size_t kFirstRoot = 16;

inline constexpr size_t kName = 0;
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kFlags = 32;
inline constexpr size_t kKind = 36;
inline constexpr size_t kMaxInstances = 38;
inline constexpr size_t kLifeBase = 40;
inline constexpr size_t kLifeRandom = 42;
inline constexpr size_t kDelayBase = 44;
inline constexpr size_t kDelayRandom = 45;
inline constexpr size_t kIntervalBase = 46;
inline constexpr size_t kIntervalRandom = 47;
inline constexpr size_t kCountBase = 52;
inline constexpr size_t kCountRandom = 54;
inline constexpr size_t kOffset = 0x40;
inline constexpr size_t kOffsetRandom = 0x50;
inline constexpr size_t kRotation = 0x60;
inline constexpr size_t kRotationRandom = 0x70;
inline constexpr size_t kTrackBlock = 0x88;
inline constexpr size_t kFieldCount = 144;
inline constexpr size_t kChildCount = 146;
inline constexpr size_t kFieldTable = 148;
inline constexpr size_t kNextSibling = 152;
inline constexpr size_t kFirstChild = 156;
inline constexpr size_t kDrawGroup = 160;
inline constexpr size_t kMaterialIndex = 176;
inline constexpr size_t kTextureCount = 178;
inline constexpr size_t kTextureTable = 180;
inline constexpr size_t kUpgradeSource = 188;
inline constexpr size_t kUpgradeTarget = 196;
// Emitter records.
inline constexpr size_t kDistanceBase = 0xA0;
inline constexpr size_t kDistanceRandom = 0xA4;
inline constexpr size_t kSpeedBase = 0xA8;
inline constexpr size_t kSpeedRandom = 0xAC;
inline constexpr size_t kShapeParam = 0xB0;
inline constexpr size_t kShapeParamRandom = 0xB4;
inline constexpr size_t kRadius = 0xB8;
inline constexpr size_t kRadiusRandom = 0xBC; // mesh emitters: offset of the mesh sub-record
inline constexpr size_t kMeshRecord = 0xBC;
inline constexpr size_t kDepth = 0xC0;
inline constexpr size_t kDepthRandom = 0xC4;
inline constexpr size_t kShape = 0xC8;
inline constexpr size_t kPhaseStep = 0xCC;

// Record sizes by kind.
inline constexpr size_t kCommonRecordSize = 184;
inline constexpr size_t kEmitterRecordSize = 208;
inline constexpr size_t kParticleRecordSize = 200;

// Node kinds.
inline constexpr uint16_t kKindNull = 0;
inline constexpr uint16_t kKindCone = 256;
inline constexpr uint16_t kKindSphere = 257;
inline constexpr uint16_t kKindRing = 258;
inline constexpr uint16_t kKindArea = 259;
inline constexpr uint16_t kKindMesh = 260;
inline constexpr uint16_t kParticleBit = 0x200;
inline constexpr uint16_t kEmitterBit = 0x100;

// Node flags.
inline constexpr uint32_t kFlagLoop = 0x2;
inline constexpr uint32_t kFlagNoRotationUpdate = 0x8;
inline constexpr uint32_t kFlagFaceVelocity = 0x10;
inline constexpr uint32_t kFlagStartHidden = 0x800;
inline constexpr uint32_t kFlagChildrenAtOwnPoint = 0x1000;
inline constexpr uint32_t kFlagStepMode = 0x100000;

// Field records and key tracks.
inline constexpr size_t kFieldRecordSize = 8;
inline constexpr size_t kTrackSize = 16;

// Texture entries.
inline constexpr size_t kTextureEntryHeader = 12;
inline constexpr size_t kFrameRecordSize = 24;
inline constexpr size_t kTextureKeySize = 28;

// Mesh sub-record.
inline constexpr size_t kMeshPartHeaderSize = 32;
inline constexpr size_t kIndexBlockIndices = 54;

inline bool IsParticleKind(uint16_t kind) {
    return (kind & kParticleBit) != 0;
}
inline bool IsEmitterKind(uint16_t kind) {
    return kind >= kKindCone && kind <= kKindMesh;
}

// Node record accessors. `node` points at a record of a checked image.
inline const char* NodeName(const uint8_t* node) {
    return reinterpret_cast<const char*>(node + kName);
}
inline uint32_t NodeFlags(const uint8_t* node) {
    return ReadEmp<uint32_t>(node + kFlags);
}
inline uint16_t NodeKind(const uint8_t* node) {
    return ReadEmp<uint16_t>(node + kKind);
}
// Maximum live instances; 0 or less reads as 65535.
inline int32_t NodeMaxInstances(const uint8_t* node) {
    const int16_t value = ReadEmp<int16_t>(node + kMaxInstances);
    return value <= 0 ? 65535 : value;
}
inline float NodeFloat(const uint8_t* node, size_t offset) {
    return ReadEmp<float>(node + offset);
}
inline uint32_t NodeDrawGroup(const uint8_t* node) {
    return ReadEmp<uint32_t>(node + kDrawGroup);
}
inline int16_t NodeFieldCount(const uint8_t* node) {
    return ReadEmp<int16_t>(node + kFieldCount);
}
inline int16_t NodeChildCount(const uint8_t* node) {
    return ReadEmp<int16_t>(node + kChildCount);
}
inline int16_t NodeMaterialIndex(const uint8_t* node) {
    return ReadEmp<int16_t>(node + kMaterialIndex);
}
inline int16_t NodeTextureCount(const uint8_t* node) {
    return ReadEmp<int16_t>(node + kTextureCount);
}
// A record reached through a relative offset of the record, or null for 0.
inline const uint8_t* Relative(const uint8_t* record, size_t offsetField) {
    const uint32_t offset = ReadEmp<uint32_t>(record + offsetField);
    return offset == 0 ? nullptr : record + offset;
}
inline const uint8_t* NodeNextSibling(const uint8_t* node) {
    return Relative(node, kNextSibling);
}
// The first child, only when the child count is positive.
inline const uint8_t* NodeFirstChild(const uint8_t* node) {
    return NodeChildCount(node) > 0 ? Relative(node, kFirstChild) : nullptr;
}
inline const uint8_t* NodeFieldTable(const uint8_t* node) {
    return Relative(node, kFieldTable);
}
// Texture entry j of a particle node (j below the texture count), or null for an empty position.
const uint8_t* NodeTextureEntry(const uint8_t* node, int j);
// The node's key-track block (nulls and emitters).
inline const uint8_t* NodeTrackBlock(const uint8_t* node) {
    return node + kTrackBlock;
}
} // namespace Emp

// A checked view of a loaded ".emp" image. The check runs once, when the view is made: every
// offset and count the engine follows is confirmed to lie inside the bytes; a failed image logs
// one line naming the record and the offset and reads as invalid. The bytes are not owned.
class EmpImage {
public:
    // Checks the bytes; bytes may be null (invalid).
    EmpImage(uint8_t* bytes, size_t size);

    bool IsValid() const { return m_valid; }
    uint8_t* Bytes() const { return m_bytes; }
    size_t Size() const { return m_size; }
    // The first root node record, or null when the image has none (or is invalid).
    const uint8_t* FirstRoot() const;
    // True when bit 0 of the minor-version word is set: effects of this image are never shared.
    bool IsReuseForbidden() const;
    // Visits every node record, each root, then the records below it, parents first.
    template <typename Visit> void ForEachNode(Visit&& visit) const {
        for (const uint8_t* root = FirstRoot(); root != nullptr; root = Emp::NodeNextSibling(root)) {
            VisitSubtree(root, visit);
        }
    }

    // The 15-bit version of the image header.
    static uint32_t ComputeVersion(uint16_t versionWord, uint16_t minorWord);
    // The upgrade of images older than version 2.11; applies in place, idempotent, leaves the
    // version word as it is.
    void Upgrade() const;

private:
    template <typename Visit> static void VisitSubtree(const uint8_t* node, Visit& visit) {
        visit(node);
        for (const uint8_t* child = Emp::NodeFirstChild(node); child != nullptr; child = Emp::NodeNextSibling(child)) {
            VisitSubtree(child, visit);
        }
    }

    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    bool m_valid = false;
};

} // namespace Vantor::Kestra
