#pragma once
// Writes font files in the binary BMFont layout (version 3) that the engine's DebugFont and the
// game's bitmap fonts read: the bytes "BMF" and version 3, then blocks of {type byte, 32-bit size,
// content}: an info block (1), the common block (2: line height, base, scale width, scale height,
// then pages and flags), optionally a pages block (3: NUL-terminated page names), the characters
// block (4: 20 bytes per glyph) and, when there are pairs, the kerning block (5: 10 bytes per pair).
// Little-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct BmFontGlyphRecord {
    uint32_t id = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
    uint8_t page = 0;
    uint8_t channel = 15;
};

struct BmFontKerningRecord {
    uint32_t first = 0;
    uint32_t second = 0;
    int16_t amount = 0;
};

class BmFontWriter {
public:
    uint16_t lineHeight = 16;
    uint16_t base = 12;
    uint16_t scaleWidth = 256;
    uint16_t scaleHeight = 256;
    std::vector<std::string> pages; // written as a pages block when not empty
    std::vector<BmFontGlyphRecord> glyphs;
    std::vector<BmFontKerningRecord> kerning;

    // The whole file image.
    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
