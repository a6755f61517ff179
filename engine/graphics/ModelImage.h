#pragma once
// The layout of a model image, as the model data and the mesh group objects read it. All values are
// little-endian; section offsets are relative to the image, table offsets to the record holding the
// table.
//
//   image header (32 bytes): "VMDL", version, total size, group section (12), skeleton section (16)
//   skeleton section (64 bytes): bone count (int16 at 0), bone records (8), name offsets (12, one
//       uint32 per bone, relative to the section), extra table (28, 0 = none) and its entry count
//       (32), identifiers (56, 60)
//   bone record (80 bytes): parent and three more links (int16 x 4), two bytes, a 16-bit and a
//       32-bit value, then the local matrix (16 floats, translation in the fourth row)
//   group section: group count (int16 at 0), capacity (int16 at 2), group offsets from 8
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

constexpr char kMagic[4] = {'V', 'M', 'D', 'L'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderBytes = 32;
constexpr uint32_t kGroupSectionOffset = 12;
constexpr uint32_t kSkeletonSectionOffset = 16;

constexpr uint32_t kSkeletonBytes = 64;
constexpr uint32_t kSkeletonBoneCount = 0;
constexpr uint32_t kSkeletonBoneRecords = 8;
constexpr uint32_t kSkeletonNameTable = 12;
constexpr uint32_t kSkeletonExtraTable = 28;
constexpr uint32_t kSkeletonExtraCount = 32;
constexpr uint32_t kSkeletonIdentifiers = 56;

constexpr uint32_t kBoneRecordBytes = 80;
constexpr uint32_t kBoneMatrixOffset = 16;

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
