#include "tools/BmFontWriter.h"

#include <cstring>

namespace Velk::Tools {

namespace {

template <class T> void AppendBmFontValue(std::vector<uint8_t>& out, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void AppendBmFontBlock(std::vector<uint8_t>& out, uint8_t type, const std::vector<uint8_t>& content) {
    out.push_back(type);
    AppendBmFontValue<uint32_t>(out, static_cast<uint32_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
}

} // namespace

std::vector<uint8_t> BmFontWriter::Write() const {
    std::vector<uint8_t> out = {0x42, 0x4D, 0x46, 3};
    // Info: font size, flags, charset, stretch, antialiasing, padding, spacing, outline, name "debug".
    std::vector<uint8_t> info = {16, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 1, 0, 'd', 'e', 'b', 'u', 'g', 0};
    AppendBmFontBlock(out, 1, info);
    std::vector<uint8_t> common;
    AppendBmFontValue<uint16_t>(common, lineHeight);
    AppendBmFontValue<uint16_t>(common, base);
    AppendBmFontValue<uint16_t>(common, scaleWidth);
    AppendBmFontValue<uint16_t>(common, scaleHeight);
    AppendBmFontValue<uint16_t>(common, 1); // pages
    common.insert(common.end(), {0, 0, 0, 0, 0});
    AppendBmFontBlock(out, 2, common);
    if (!pages.empty()) {
        std::vector<uint8_t> names;
        for (const std::string& page : pages) {
            names.insert(names.end(), page.begin(), page.end());
            names.push_back(0);
        }
        AppendBmFontBlock(out, 3, names);
    }
    std::vector<uint8_t> chars;
    for (const BmFontGlyphRecord& glyph : glyphs) {
        AppendBmFontValue<uint32_t>(chars, glyph.id);
        AppendBmFontValue<uint16_t>(chars, glyph.x);
        AppendBmFontValue<uint16_t>(chars, glyph.y);
        AppendBmFontValue<uint16_t>(chars, glyph.width);
        AppendBmFontValue<uint16_t>(chars, glyph.height);
        AppendBmFontValue<int16_t>(chars, glyph.xOffset);
        AppendBmFontValue<int16_t>(chars, glyph.yOffset);
        AppendBmFontValue<int16_t>(chars, glyph.xAdvance);
        chars.push_back(glyph.page);
        chars.push_back(glyph.channel);
    }
    AppendBmFontBlock(out, 4, chars);
    if (!kerning.empty()) {
        std::vector<uint8_t> pairs;
        for (const BmFontKerningRecord& pair : kerning) {
            AppendBmFontValue<uint32_t>(pairs, pair.first);
            AppendBmFontValue<uint32_t>(pairs, pair.second);
            AppendBmFontValue<int16_t>(pairs, pair.amount);
        }
        AppendBmFontBlock(out, 5, pairs);
    }
    return out;
}

} // namespace Velk::Tools
