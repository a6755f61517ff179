#pragma once
// Writes material-set images in the layout engine/graphics/MaterialSetImage.h describes: named
// materials with a technique, parameters and an optional shader-variant index, and (from version
// 2.10 on) a shader-variant table.

#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct MaterialSetImageParameter {
    std::string name;        // at most 31 characters
    uint16_t valueType = 0;  // 0 float, 1 integer
    uint16_t kind = 0;       // 0 shader, 1 render state
    uint32_t value = 0;      // raw bits
};

struct MaterialSetImageMaterial {
    std::string name;      // at most 31 characters
    std::string technique; // at most 31 characters
    int16_t variantIndex = -1;
    std::vector<MaterialSetImageParameter> parameters;
};

struct MaterialSetImageVariant {
    bool present = true; // false: the entry's offset is 0
    uint32_t kind = 0;
    std::vector<uint8_t> data;
};

class MaterialSetImageWriter {
public:
    uint16_t versionA = 2;
    uint16_t versionB = 10;
    std::vector<MaterialSetImageMaterial> materials;
    std::vector<MaterialSetImageVariant> variants; // written when non-empty
    bool variantTable = false;                    // write the table even when `variants` is empty

    static MaterialSetImageParameter Float(const std::string& name, float value, uint16_t kind = 0);
    static MaterialSetImageParameter Integer(const std::string& name, int32_t value, uint16_t kind = 1);

    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
