#pragma once
// Writer of small uncompressed DDS images (32-bit RGBA, one mip level) for sample data and tests.

#include <cstdint>
#include <vector>

namespace Velk::Tools {

// A "DDS " file: the 124-byte header with an uncompressed 32-bit RGBA pixel format, then width x
// height texels of the given colour (bytes R, G, B, A).
std::vector<uint8_t> BuildDdsImage(uint32_t width, uint32_t height, uint32_t rgba);

} // namespace Velk::Tools
