#pragma once
// Writes debug font files in the binary BMFont layout the engine's DebugFont reads: the bytes
// "BMF" and version 3, then blocks of {type byte, 32-bit size, content}: an info block (1), the
// common block (2: line height, base, scale width, scale height, then pages and flags) and the
// characters block (4: 20 bytes per glyph). Little-endian.

#include <cstdint>
#include <vector>

namespace Velk::Tools {

struct DebugFontGlyphRecord {
    uint32_t id = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

class DebugFontWriter {
public:
    uint16_t lineHeight = 16;
    uint16_t base = 12;
    uint16_t scaleWidth = 256;
    uint16_t scaleHeight = 256;
    std::vector<DebugFontGlyphRecord> glyphs;

    // The whole file image.
    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
