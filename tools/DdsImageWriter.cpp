#include "tools/DdsImageWriter.h"

#include <algorithm>
#include <cstring>

namespace Velk::Tools {

namespace {

void PutDdsWord(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

std::vector<uint8_t> BuildDdsImage(uint32_t width, uint32_t height, uint32_t rgba) {
    std::vector<uint8_t> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    PutDdsWord(out, 4, 124);                  // header size
    PutDdsWord(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8); // caps, height, width, pixel format, pitch
    PutDdsWord(out, 12, height);
    PutDdsWord(out, 16, width);
    PutDdsWord(out, 20, width * 4);           // pitch
    PutDdsWord(out, 28, 1);                   // mip levels
    PutDdsWord(out, 76, 32);                  // pixel format size
    PutDdsWord(out, 80, 0x41);                // RGB with alpha
    PutDdsWord(out, 88, 32);                  // bits per pixel
    PutDdsWord(out, 92, 0x000000FF);          // red mask
    PutDdsWord(out, 96, 0x0000FF00);          // green mask
    PutDdsWord(out, 100, 0x00FF0000);         // blue mask
    PutDdsWord(out, 104, 0xFF000000);         // alpha mask
    PutDdsWord(out, 108, 0x1000);             // texture caps
    for (uint32_t i = 0; i < width * height; ++i) {
        for (int c = 0; c < 4; ++c) {
            out.push_back(static_cast<uint8_t>(rgba >> (24 - 8 * c)));
        }
    }
    return out;
}

std::vector<uint8_t> BuildDdsFile(const DdsImageSpec& spec, const std::vector<uint8_t>& surfaces) {
    const bool extended = (spec.pixelFlags & 0x4) != 0 && spec.fourCC == DdsFourCC("DX10");
    std::vector<uint8_t> out(extended ? 148 : 128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    PutDdsWord(out, 4, spec.headerSize);
    PutDdsWord(out, 8, spec.headerFlags);
    PutDdsWord(out, 12, spec.height);
    PutDdsWord(out, 16, spec.width);
    PutDdsWord(out, 24, spec.depth);
    PutDdsWord(out, 28, spec.mipCount);
    PutDdsWord(out, 76, spec.pixelFormatSize);
    PutDdsWord(out, 80, spec.pixelFlags);
    PutDdsWord(out, 84, spec.fourCC);
    PutDdsWord(out, 88, spec.bitCount);
    for (int i = 0; i < 4; ++i) {
        PutDdsWord(out, 92 + 4 * static_cast<size_t>(i), spec.masks[i]);
    }
    PutDdsWord(out, 108, 0x1000);
    PutDdsWord(out, 112, spec.caps2);
    if (extended) {
        PutDdsWord(out, 128, spec.dxgiFormat);
        PutDdsWord(out, 132, spec.dimension);
        PutDdsWord(out, 136, spec.miscFlag);
        PutDdsWord(out, 140, spec.arraySize);
        PutDdsWord(out, 144, spec.miscFlags2);
    }
    out.insert(out.end(), surfaces.begin(), surfaces.end());
    return out;
}

std::vector<uint8_t> BuildBc3DdsImage(uint32_t width, uint32_t height, uint32_t levels) {
    DdsImageSpec spec;
    spec.width = width;
    spec.height = height;
    spec.mipCount = levels;
    spec.headerFlags |= 0x20000; // mip count
    spec.pixelFlags = 0x4;
    spec.fourCC = DdsFourCC("DXT5");
    std::vector<uint8_t> surfaces;
    uint32_t w = width;
    uint32_t h = height;
    for (uint32_t level = 0; level < levels; ++level) {
        const size_t bytes = static_cast<size_t>(std::max(1u, (w + 3) / 4)) * 16 * std::max(1u, (h + 3) / 4);
        surfaces.insert(surfaces.end(), bytes, static_cast<uint8_t>(level + 1));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return BuildDdsFile(spec, surfaces);
}

} // namespace Velk::Tools
