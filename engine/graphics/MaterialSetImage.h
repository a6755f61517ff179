#pragma once
// The layout of a material-set image, as MaterialSet::Load reads it. Little-endian; table offsets
// are relative to the image, record offsets to their table.
//
//   header (20 bytes): "#EMM", marker 0xFFFE (uint16 at 4), 2 bytes not read, version words A
//       (uint16 at 8) and B (uint16 at 10), material table (uint32 at 12), shader-variant table
//       (uint32 at 16; read from version 2.10 on)
//   material table: material count (uint16 at 0), 2 bytes not read, one record offset per material
//       from 4
//   material record (68 bytes + 40 per parameter): material name (32 bytes, NUL-terminated),
//       technique name (32 bytes at 32), parameter count (uint16 at 64), shader-variant index
//       (int16 at 66, negative = none), parameters from 68
//   parameter (40 bytes, ParamRecord): name (32), value type (uint16 at 32: 0 float, 1 integer),
//       class (uint16 at 34: 0 shader, 1 render state), value (4 bytes at 36)
//   shader-variant table: entry count (uint16 at 0), entry offsets (uint32, 0 = none) from 0x40 + 4
//       x index; entry: variant kind (uint32 at 0), data size (uint32 at 8), data offset (uint32 at
//       12, relative to the entry)

#include <cstdint>

namespace Vantor::MaterialSetImage {

constexpr char kMagic[4] = {'#', 'E', 'M', 'M'};
constexpr uint32_t kMarkerOffset = 4;
constexpr uint16_t kMarker = 0xFFFE;
constexpr uint32_t kHeaderBytes = 20;
constexpr uint32_t kVersionA = 8;
constexpr uint32_t kVersionB = 10;
constexpr uint32_t kMaterialTable = 12;
constexpr uint32_t kVariantTable = 16;

constexpr uint32_t kTableHeaderBytes = 4;

constexpr uint32_t kNameBytes = 32;
constexpr uint32_t kRecordTechnique = 32;
constexpr uint32_t kRecordParameterCount = 64;
constexpr uint32_t kRecordVariantIndex = 66;
constexpr uint32_t kRecordHeaderBytes = 68;
constexpr uint32_t kParameterBytes = 40;

constexpr uint32_t kVariantEntries = 0x40;
constexpr uint32_t kVariantEntryKind = 0;
constexpr uint32_t kVariantEntryDataSize = 8;
constexpr uint32_t kVariantEntryData = 12;
constexpr uint32_t kVariantEntryBytes = 16;

// Version 2.10, the first with a shader-variant table.
constexpr uint32_t kFirstVariantVersion = 0x1280;

// The packed version: A itself when its bit 15 is set, else (A & 15) << 11 | (B & 31) << 6.
constexpr uint32_t PackVersion(uint16_t a, uint16_t b) {
    return (a & 0x8000u) != 0 ? a : ((a & 15u) << 11) | ((b & 31u) << 6);
}

} // namespace Vantor::MaterialSetImage
