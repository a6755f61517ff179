#pragma once
// Texel encoding and region copies over resource memory, used by the context's clears, updates
// and copies. Layer-internal.

#include "platform/gpu/Formats.h"

#include <cstdint>
#include <vector>

namespace Platform::Gpu::Detail {

// Size of the smallest addressable unit of a format: a 4x4 block for block-compressed formats, a
// pixel pair for the packed two-pixel formats, eight pixels for R1, otherwise one pixel.
struct ElementSize {
    uint32_t blockWidth = 1;
    uint32_t blockHeight = 1;
    uint32_t bytes = 0;
};
ElementSize ElementOf(Format format);

// Encodes a colour (RGBA, floats) as one texel. False for formats without an encoding here
// (integer, block-compressed, depth, packed and shared-exponent formats, among others).
bool EncodeColor(Format format, const float color[4], std::vector<uint8_t>& texel);

// Encodes four integer values as one texel of an integer or 32-bit format; false otherwise.
bool EncodeUint(Format format, const uint32_t values[4], std::vector<uint8_t>& texel);

// Applies a depth and/or stencil clear (ClearFlag bits) to one texel of a depth format in place.
// False for formats that are not depth-stencil formats.
bool ApplyDepthStencil(Format format, uint32_t clearFlags, float depth, uint8_t stencil, uint8_t* texel);

// Copies a region of elements between two memory blocks. Offsets and sizes are in elements
// (blocks), pitches in bytes.
struct Region {
    uint32_t x = 0, y = 0, z = 0;              // first element in the destination
    uint32_t width = 0, height = 0, depth = 0; // in elements
};
void CopyRegion(uint8_t* destination, uint32_t destinationRowPitch, uint32_t destinationDepthPitch,
                const Region& region, const uint8_t* source, uint32_t sourceRowPitch, uint32_t sourceDepthPitch,
                uint32_t elementBytes);

} // namespace Platform::Gpu::Detail
