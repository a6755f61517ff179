#pragma once
// Writes aura tables ("QVCharAuraTbl.dat") for tests and the sample data: row count, row stride
// (156 unless set), then the rows of `stride` bytes each (a stride below 156 cuts each row, one
// above pads it with zeros). Row: name (32), variant (i32), sub-variant (i32), six intensity
// levels, six opacity levels (f32), 4 reserved bytes, aura package name (32), spark package name
// (32). Little-endian.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct AuraTableRowSpec {
    std::string name;
    int32_t variant = 0;
    int32_t subVariant = 0;
    std::array<float, 6> intensityLevels{};
    std::array<float, 6> opacityLevels{};
    std::string auraPackage;
    std::string sparkPackage;
};

struct AuraTableWriter {
    int32_t stride = 156;
    // Written as the row count when not negative (else the number of rows).
    int32_t declaredCount = -1;
    std::vector<AuraTableRowSpec> rows;
    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
