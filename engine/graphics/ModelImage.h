#pragma once
// The layout of a model image, as the model data and the mesh group objects read it. All values are
// little-endian; section offsets are relative to the image, table offsets to the record holding the
// table.
//
//   image header (20 bytes): "#EMO", marker 0xFFFE (uint16 at 4), 6 bytes not read, group section
//       (uint32 at 12), skeleton section (uint32 at 16)
//   skeleton section (64 bytes): bone count (int16 at 0), inverse-kinematics record count (int16
//       at 4), bone records (8), name offsets (12, one uint32 per bone, relative to the section),
//       per-bone table (24, 0 = none; only its presence is read), skinning matrices (28, 0 = none;
//       one 4x4 float matrix per bone), first inverse-kinematics record (32, 0 = none), kept bone
//       (int16 at 54), identifiers (56, 60); offsets relative to the section
//   bone record (80 bytes): parent, first child, next sibling and one more value (int16 x 4), two
//       bytes, the bone flags (uint16), the bone length (float), then the local matrix (16 floats,
//       translation in the fourth row)
//   inverse-kinematics record: kind (uint16 at 0), record size in bytes (uint16 at 2; the next
//       record starts that far on); kind 0 (chain): solver (uint8 at 4), flags (uint8 at 5), five
//       bone indices (int16 at 6 to 14); kind 1 (constraint): flags (uint8 at 5), constrained bone
//       and two source bones (int16 at 6, 8, 10), position, rotation and scale weights (floats at
//       12, 16, 20); other kinds are skipped
//   group section: group count (int16 at 0), material record count (int16 at 2), group offsets
//       from 8
//   group entry: sub-object count (int16 at 0), sub-object offsets from 4 (relative to the entry;
//       0 = none); each sub-object is a mesh group record
//   mesh group record: sub-group count (int16 at 0), sub-group offsets from 4 (relative to it)
//   sub-group record: mesh count (int16 at 0), bone (int16 at 2), mesh offsets from 4
//   mesh record (96 bytes): vertex data {format value (uint16), primitive type (uint16: 0 list,
//       1 strip), vertex count, vertex stride}, bounds (centre, minimum, maximum: 12 floats
//       at 16), submesh count (int16 at 64), built-in material (int16 at 66, -1 none), texture
//       tables flag (uint16 at 68), texture table count (uint16 at 70), submesh offsets (72),
//       texture table offsets (76)
//   submesh record: material name (32 bytes, NUL-terminated), texture table (int16 at 32, -1
//       none), skinning bone count (uint16 at 34), index count (uint32 at 36), the 16-bit indices
//       from 40, then the 16-bit skinning bone indices
//   texture table: entry count (uint16), 2 bytes, then 12-byte entries {flags, texture index,
//       address byte (high nibble U, low nibble V), filter byte (low nibble first), A, B (floats)}

#include <cstdint>

namespace Vantor::ModelImage {

constexpr char kMagic[4] = {'#', 'E', 'M', 'O'};
constexpr uint32_t kMarkerOffset = 4;
constexpr uint16_t kMarker = 0xFFFE;
constexpr uint32_t kHeaderBytes = 20;
constexpr uint32_t kGroupSectionOffset = 12;
constexpr uint32_t kSkeletonSectionOffset = 16;

constexpr uint32_t kSkeletonBytes = 64;
constexpr uint32_t kSkeletonBoneCount = 0;
constexpr uint32_t kSkeletonIkCount = 4;
constexpr uint32_t kSkeletonBoneRecords = 8;
constexpr uint32_t kSkeletonNameTable = 12;
constexpr uint32_t kSkeletonBoneTable = 24;
constexpr uint32_t kSkeletonSkinningMatrices = 28;
constexpr uint32_t kSkeletonFirstIk = 32;
constexpr uint32_t kSkeletonKeptBone = 54;
constexpr uint32_t kSkeletonIdentifiers = 56;

constexpr uint32_t kBoneRecordBytes = 80;
constexpr uint32_t kBoneFlags = 10;
constexpr uint32_t kBoneLength = 12;
constexpr uint32_t kBoneMatrixOffset = 16;
constexpr uint32_t kSkinningMatrixBytes = 64;

constexpr uint32_t kIkHeaderBytes = 4;
constexpr uint16_t kIkKindChain = 0;
constexpr uint16_t kIkKindConstraint = 1;
constexpr uint32_t kIkChainBytes = 16;
constexpr uint32_t kIkConstraintBytes = 24;

constexpr uint32_t kGroupSectionHeaderBytes = 8;
constexpr uint32_t kGroupEntryHeaderBytes = 4;
constexpr uint32_t kMeshGroupHeaderBytes = 4;
constexpr uint32_t kSubGroupHeaderBytes = 4;

constexpr uint32_t kMeshRecordBytes = 96;
constexpr uint32_t kMeshBounds = 16;
constexpr uint32_t kMeshSubmeshCount = 64;
constexpr uint32_t kMeshBuiltInMaterial = 66;
constexpr uint32_t kMeshTextureTablesFlag = 68;
constexpr uint32_t kMeshTextureTableCount = 70;
constexpr uint32_t kMeshSubmeshTable = 72;
constexpr uint32_t kMeshTextureTables = 76;

constexpr uint32_t kMaterialNameBytes = 32;
constexpr uint32_t kSubmeshTextureTable = 32;
constexpr uint32_t kSubmeshBoneCount = 34;
constexpr uint32_t kSubmeshIndexCount = 36;
constexpr uint32_t kSubmeshIndices = 40;

constexpr uint32_t kTextureTableHeaderBytes = 4;
constexpr uint32_t kTextureEntryBytes = 12;

} // namespace Vantor::ModelImage
