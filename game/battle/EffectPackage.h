#pragma once
// The effect package reader: turns effect N of an effect package (".eepk") into the parts of an
// effect file, and builds the parts' live objects. Game thread only.
//
// Package layout (little-endian; every offset is checked against the package size):
//   header        "#EPK" at 0; u16 at 12: number of effects; u32 at 16: offset of the effect
//                 table from the start of the file (0 = none)
//   effect        48 bytes each, effect N at table + 48 x N; u16 at 30: number of part records;
//                 u32 at 32: offset of the part records from the start of this effect (0 = none)
//   part record   12 bytes each; u8 at 3: number of names; u16 at 4: the model part's clip index;
//                 u32 at 8: offset, from the start of this record, of its table of name offsets
//                 (0 = none); the other bytes are zero
//   name table    one u32 per name: offset, from the start of the part record, of a zero-terminated
//                 file name, relative to the package's folder
// A part's first name says what the part is: a name containing ".emp" makes an emitter part (names:
// particle file, material file, texture file), one containing ".emo" a model part (names: model,
// material, texture and animation file). A missing material or texture name is the first name
// with its ".emp"/".emo" replaced by ".emm" or ".emb"; a model part without a fourth name has no
// animation. Records with no names or another first name are skipped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

class EffectFile;
struct EffectEmitterPart;

namespace EffectPackage {
constexpr char kMagic[4] = {'#', 'E', 'P', 'K'};
constexpr size_t kHeaderBytes = 20;
constexpr size_t kEffectBytes = 48;
constexpr size_t kPartBytes = 12;

// The names of one part record and its model clip index.
struct PartNames {
    std::vector<std::string> names;
    uint16_t clip = 0;
};

// The part records of effect `effectNumber`, in order (every offset checked first): null, or the
// reason the package was refused (parts then empty).
const char* ReadPartNames(const uint8_t* data, size_t size, int32_t effectNumber, std::vector<PartNames>* parts);
// The files a part record names: kind 1 an emitter part (particle, material, texture file), 2 a
// model part (model, material, texture, animation file; the last empty without one), 0 neither.
// Missing material and texture names are made from the first name.
struct PartFiles {
    int32_t kind = 0;
    std::string files[4];
};
PartFiles ResolvePartFiles(const PartNames& part);

// The package's number of effects, or -1 for data that is not an effect package.
int32_t EffectCount(const uint8_t* data, size_t size);

// Reads effect `effectNumber` of the package into the file's emitter and model parts, reading each
// part file from `directory` + its name (a part file that cannot be read stays null): 0; -3 without
// a file object or data; -1 (logged) for a package that is not one, an effect number outside it,
// or an offset, count or name outside the package.
int32_t Parse(EffectFile* file, const uint8_t* data, size_t size, const std::string& directory, int32_t mode,
              int32_t effectNumber);

// The live objects of the parts Parse filled. A model part with a model file and no model yet: its
// model (none for a bad image), a material set bound to nothing yet and a texture pack of its
// texture image. An emitter part with a particle file and no effect data yet: a material set, a
// texture pack of its texture image, the particle file as effect data, registered with the
// particle engine "ParticleEngine" and played as the part's effect (none without the engine or
// for a bad image).
void BuildParts(EffectFile* file);

// Loads the particle file a package names into `part`, for an effect played outside the package
// loader: the package's effects are walked in order and, of each, only the first part record
// counts, and only when it has a name; the first such name is taken. When it names a particle
// file (".emp"), that file becomes the part's particle file and effect data, and the material and
// texture files of the same name (".emm", ".emb") become its material set and texture pack.
// Returns the effect data, or null (logged) when the package cannot be read or is refused, names
// no part, names something else, or the particle file cannot be read; `part` is then left empty.
uint8_t* LoadParticlePackage(const std::string& path, EffectEmitterPart* part);
} // namespace EffectPackage

} // namespace Vantor::Velk
