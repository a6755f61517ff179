#include "tools/SampleText.h"

#include "tools/DdsImageWriter.h"
#include "tools/MovieFileWriter.h"
#include "tools/ShaderPackWriter.h"

#include <vector>

namespace Velk::Tools {

namespace {

constexpr uint16_t kSampleTextPageWidth = 512;
constexpr uint16_t kSampleTextPageHeight = 256;
constexpr uint16_t kSampleTextCell = 32;
// Symbol rows below the file area (62 cells of 40 in rows of 12) and the Cyrillic rows.
constexpr uint16_t kSampleTextSymbolRows = 6 * 40;
constexpr uint16_t kSampleTextCyrillicRows = 64;

// Glyphs laid out left to right in cells of 32, channels cycling through the four masks.
void AddSampleGlyphs(BmFontWriter& writer, const std::vector<uint32_t>& codes, uint16_t cell, int16_t advance) {
    const uint8_t channels[4] = {4, 2, 1, 8};
    const uint16_t perRow = static_cast<uint16_t>(writer.scaleWidth / cell);
    for (size_t i = writer.glyphs.size(), n = 0; n < codes.size(); ++i, ++n) {
        BmFontGlyphRecord glyph;
        glyph.id = codes[n];
        glyph.x = static_cast<uint16_t>((i % perRow) * cell);
        glyph.y = static_cast<uint16_t>((i / perRow) * cell);
        glyph.width = static_cast<uint16_t>(cell - 2);
        glyph.height = static_cast<uint16_t>(cell - 2);
        glyph.xOffset = 1;
        glyph.yOffset = 4;
        glyph.xAdvance = codes[n] == ' ' ? static_cast<int16_t>(advance / 2) : advance;
        glyph.channel = channels[i % 4];
        writer.glyphs.push_back(glyph);
    }
}

std::vector<uint32_t> SampleCodeRange(uint32_t first, uint32_t last) {
    std::vector<uint32_t> codes;
    for (uint32_t c = first; c <= last; ++c) {
        codes.push_back(c);
    }
    return codes;
}

} // namespace

BmFontWriter SampleMainFont() {
    BmFontWriter writer;
    writer.lineHeight = 55;
    writer.base = 44;
    writer.scaleWidth = kSampleTextPageWidth;
    writer.scaleHeight = kSampleTextPageHeight;
    writer.pages = {"Multi_0.dds"};
    AddSampleGlyphs(writer, SampleCodeRange(0x20, 0x7E), kSampleTextCell, 24);
    AddSampleGlyphs(writer, SampleCodeRange(0x3042, 0x304A), kSampleTextCell, 40); // a few hiragana
    AddSampleGlyphs(writer, {0x25A1}, kSampleTextCell, 40);
    writer.kerning = {{'A', 'V', -2}, {'T', 'o', -3}};
    return writer;
}

BmFontWriter SampleCyrillicFont() {
    BmFontWriter writer;
    writer.lineHeight = 55;
    writer.base = 44;
    writer.scaleWidth = kSampleTextPageWidth;
    writer.scaleHeight = kSampleTextCyrillicRows;
    AddSampleGlyphs(writer, SampleCodeRange(0x0410, 0x041F), kSampleTextCell, 24); // А to П
    return writer;
}

BmFontWriter SampleRubyFont() {
    BmFontWriter writer;
    writer.lineHeight = 36;
    writer.base = 28;
    writer.scaleWidth = 256;
    writer.scaleHeight = 128;
    writer.pages = {"ruby_font0_0.dds"};
    AddSampleGlyphs(writer, SampleCodeRange(0x3042, 0x3093), 24, 32);
    return writer;
}

std::vector<uint8_t> SampleMovie() {
    MovieFileSpec spec;
    spec.width = 128;
    spec.height = 72;
    spec.frameRate = 30;
    spec.frameCount = 30;
    spec.pattern = true;
    return BuildMovieFile(spec);
}

bool WriteSampleTextData(const std::filesystem::path& root, std::string* error) {
    const std::filesystem::path mox7 = root / "resource" / "mox7";
    const uint32_t mainHeight = kSampleTextPageHeight + kSampleTextSymbolRows + kSampleTextCyrillicRows;
    return WriteBinaryFile(mox7 / "font" / "Multi.fnt", SampleMainFont().Write(), error) &&
           WriteBinaryFile(mox7 / "font" / "Cyrillic.fnt", SampleCyrillicFont().Write(), error) &&
           WriteBinaryFile(mox7 / "font" / "ruby_font0.fnt", SampleRubyFont().Write(), error) &&
           WriteBinaryFile(mox7 / "font" / "Multi_0.dds", BuildDdsImage(kSampleTextPageWidth, mainHeight, 0xFFFFFFFF),
                           error) &&
           WriteBinaryFile(mox7 / "font" / "ruby_font0_0.dds", BuildDdsImage(256, 128, 0xFFFFFFFF), error) &&
           WriteBinaryFile(mox7 / "test" / "CMN_WIN.dds", BuildDdsImage(64, 64, 0xE0202040), error) &&
           WriteBinaryFile(mox7 / "test" / "CMN_WIN_ERROR.dds", BuildDdsImage(64, 64, 0xE0202080), error) &&
           WriteBinaryFile(root / "resource" / "movie" / "sample_movie.usm", SampleMovie(), error);
}

} // namespace Velk::Tools
