#pragma once
// The sample effect data images (".emp") of the sample tree and one effect package over them
// ("sample.eepk"): written below "resource/Battle/effect/" and packed into the battle archive with the
// rest of that folder.

#include "tools/EffectPackageWriter.h"
#include "tools/EmpImageWriter.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

// The sample images by file name. Every one finishes within 600 updates of one frame.
std::vector<std::pair<std::string, EmpImageWriter>> SampleEffectImages();

// The sample package: effect 0 plays "null_tree.emp" and "particle_textures.emp" (their material and
// texture files are left out), effect 1 has no parts.
std::vector<EffectPackageEffect> SampleEffectPackage();

// Writes them below root/resource/Battle/effect/. False with *error when a file cannot be written.
bool WriteSampleEffects(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
