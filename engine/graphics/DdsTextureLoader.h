#pragma once
// Loader of DDS texture files held in memory: the header checks, the pixel-format table, the
// surface sizes of every format, the choice of levels under a maximum size, and the creation of
// the native texture with a shader-resource view over the levels it made. The file is never
// copied: the native creation reads the surfaces where they lie in the file.

#include "platform/gpu/Formats.h"
#include "platform/gpu/Status.h"

#include <cstddef>
#include <cstdint>

namespace Platform::Gpu {
class Device;
class Resource;
class ShaderResourceView;
} // namespace Platform::Gpu

namespace Vantor {

// The 32-bit value of a four-character code as DDS files store it.
constexpr uint32_t DdsFourCCCode(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

// A little-endian 32-bit word of a DDS header (the caller checks the bounds).
uint32_t ReadDdsWord(const uint8_t* bytes, size_t offset);

// Row pitch, number of rows and bytes of one surface of width x height pixels.
struct DdsSurfaceInfo {
    uint64_t rowPitch = 0;
    uint64_t rows = 0;
    uint64_t size = 0;
};
DdsSurfaceInfo GetDdsSurfaceInfo(uint32_t width, uint32_t height, Platform::Gpu::Format format);

// The format of a legacy pixel-format block (flags, FourCC, bit count, R, G, B, A masks), rows
// tried in table order; Unknown when no row matches.
struct DdsPixelFormat {
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
};
Platform::Gpu::Format DdsFormatFromPixelFormat(const DdsPixelFormat& pixelFormat);

// Creates the texture and its view from a DDS file of size bytes. Levels larger than maxSize in
// any dimension are skipped (maxSize 0: every level). The outs are cleared first; E_INVALIDARG for
// a null device or data or both outs null; E_FAIL for a bad header or no usable level;
// ERROR_INVALID_DATA, ERROR_NOT_SUPPORTED, ERROR_HANDLE_EOF for bad, unsupported or short files;
// or the failing native call's status. Nothing is left allocated on failure.
Platform::Gpu::Status CreateDdsTexture(Platform::Gpu::Device* device, const void* data, size_t size, size_t maxSize,
                                       Platform::Gpu::Resource** texture, Platform::Gpu::ShaderResourceView** view);

} // namespace Vantor
