#include "tools/DdsImageWriter.h"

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

} // namespace Velk::Tools
