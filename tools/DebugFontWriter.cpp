#include "tools/DebugFontWriter.h"

#include <cstring>

namespace Velk::Tools {

namespace {

template <class T> void AppendDebugFontValue(std::vector<uint8_t>& out, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void AppendDebugFontBlock(std::vector<uint8_t>& out, uint8_t type, const std::vector<uint8_t>& content) {
    out.push_back(type);
    AppendDebugFontValue<uint32_t>(out, static_cast<uint32_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
}

} // namespace

std::vector<uint8_t> DebugFontWriter::Write() const {
    std::vector<uint8_t> out = {0x42, 0x4D, 0x46, 3};
    // Info: font size, flags, charset, stretch, antialiasing, padding, spacing, outline, name "debug".
    std::vector<uint8_t> info = {16, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 1, 0, 'd', 'e', 'b', 'u', 'g', 0};
    AppendDebugFontBlock(out, 1, info);
    std::vector<uint8_t> common;
    AppendDebugFontValue<uint16_t>(common, lineHeight);
    AppendDebugFontValue<uint16_t>(common, base);
    AppendDebugFontValue<uint16_t>(common, scaleWidth);
    AppendDebugFontValue<uint16_t>(common, scaleHeight);
    AppendDebugFontValue<uint16_t>(common, 1); // pages
    common.insert(common.end(), {0, 0, 0, 0, 0});
    AppendDebugFontBlock(out, 2, common);
    std::vector<uint8_t> chars;
    for (const DebugFontGlyphRecord& glyph : glyphs) {
        AppendDebugFontValue<uint32_t>(chars, glyph.id);
        AppendDebugFontValue<uint16_t>(chars, glyph.x);
        AppendDebugFontValue<uint16_t>(chars, glyph.y);
        AppendDebugFontValue<uint16_t>(chars, glyph.width);
        AppendDebugFontValue<uint16_t>(chars, glyph.height);
        AppendDebugFontValue<int16_t>(chars, glyph.xOffset);
        AppendDebugFontValue<int16_t>(chars, glyph.yOffset);
        AppendDebugFontValue<int16_t>(chars, glyph.xAdvance);
        chars.push_back(0);  // page
        chars.push_back(15); // channel
    }
    AppendDebugFontBlock(out, 4, chars);
    return out;
}

} // namespace Velk::Tools
