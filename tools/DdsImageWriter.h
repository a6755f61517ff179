#pragma once
// Writer of DDS images for sample data and tests: small uncompressed 32-bit RGBA images, and images
// of any header (legacy pixel format or the "DX10" extension) over given surface bytes.

#include <cstdint>
#include <vector>

namespace Velk::Tools {

// A "DDS " file: the 124-byte header with an uncompressed 32-bit RGBA pixel format, then width x
// height texels of the given colour (bytes R, G, B, A).
std::vector<uint8_t> BuildDdsImage(uint32_t width, uint32_t height, uint32_t rgba);

// What a general DDS file says of itself.
struct DdsImageSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 0;
    uint32_t mipCount = 1;
    uint32_t headerFlags = 0x1 | 0x2 | 0x4 | 0x1000; // caps, height, width, pixel format
    uint32_t headerSize = 124;
    uint32_t caps2 = 0;
    // Pixel format block.
    uint32_t pixelFormatSize = 32;
    uint32_t pixelFlags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0}; // R, G, B, A
    // The "DX10" extension, written when pixelFlags has 0x4 and fourCC is "DX10".
    uint32_t dxgiFormat = 0;
    uint32_t dimension = 3;
    uint32_t miscFlag = 0;
    uint32_t arraySize = 1;
    uint32_t miscFlags2 = 0;
};

// The four characters of a FourCC code as its 32-bit value.
constexpr uint32_t DdsFourCC(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

// The header (with the extension when the spec names "DX10"), then the surface bytes as given.
std::vector<uint8_t> BuildDdsFile(const DdsImageSpec& spec, const std::vector<uint8_t>& surfaces);

// A BC3 (DXT5) file of width x height with the given number of levels; every byte of level i
// (i from 0) holds the value i + 1.
std::vector<uint8_t> BuildBc3DdsImage(uint32_t width, uint32_t height, uint32_t levels);

} // namespace Velk::Tools
