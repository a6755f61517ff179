#pragma once
// Writes effect packages (".eepk") in the layout game/battle/EffectPackage.h describes: the "#EPK"
// header, the 48-byte effect records, the 12-byte part records with their name-offset tables and the
// names. Little-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct EffectPackagePart {
    // Emitter part: particle, material, texture file; model part: model, material, texture,
    // animation file. Relative to the package's folder.
    std::vector<std::string> names;
    uint16_t clipIndex = 0;
};

struct EffectPackageEffect {
    std::vector<EffectPackagePart> parts;
};

std::vector<uint8_t> BuildEffectPackage(const std::vector<EffectPackageEffect>& effects);

} // namespace Velk::Tools
