// The drawing half of BitmapFont: proportional runs, lines, word wrapping and fixed-cell drawing.
#include "game/resource/BitmapFont.h"

#include "engine/graphics/DrawContext.h"
#include "game/resource/DecodeUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr int32_t kFontDrawLineFeed = 10;
constexpr int32_t kFontDrawSpace = 32;
constexpr float kFontDrawScreenBottom = 720.0f;

bool IsColourMark(int32_t c) {
    return c >= BitmapFont::kColourMarkFirst && c <= BitmapFont::kColourMarkLast;
}

} // namespace

uint32_t PackColourUnits(const float colour[4]) {
    const auto unit = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFF; };
    return (unit(colour[0]) << 24) | (unit(colour[1]) << 16) | (unit(colour[2]) << 8) | unit(colour[3]);
}

struct BitmapFont::WrapLine {
    int32_t begin = 0; // first byte of the first word
    int32_t end = 0;   // byte after the last word
    float width = 0.0f;
    int32_t words = 0;
    bool byWrap = false; // ended by the wrap rule (not by a line feed or the end)
};

int32_t BitmapFont::DecodeChar(const uint8_t* data, int32_t length, int32_t* position) const {
    const int32_t at = *position;
    if (at >= length) {
        *position = at + 1;
        return -1;
    }
    const int32_t remaining = length - at;
    if (encoding == kEncodingUtf8) {
        int32_t size = 0;
        const int32_t c = DecodeUtf8(data + at, static_cast<size_t>(remaining), &size);
        *position = at + (c < 0 ? 1 : size);
        return c;
    }
    if (encoding == kEncodingUtf16) {
        if (remaining < 2) {
            *position = length;
            return -1;
        }
        const auto unit = [&](int32_t offset) { return static_cast<int32_t>(data[offset] | (data[offset + 1] << 8)); };
        const int32_t high = unit(at);
        if (high >= 0xD800 && high <= 0xDBFF && remaining >= 4) {
            const int32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                *position = at + 4;
                return 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00);
            }
        }
        *position = at + 2;
        return high >= 0xD800 && high <= 0xDFFF ? -1 : high;
    }
    *position = at + 1;
    return data[at];
}

int32_t BitmapFont::TextLength(const uint8_t* data) const {
    if (data == nullptr) {
        return 0;
    }
    if (encoding == kEncodingUtf16) {
        int32_t at = 0;
        while (data[at] != 0 || data[at + 1] != 0) {
            at += 2;
        }
        return at;
    }
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data)));
}

int32_t BitmapFont::FindLineBreak(const uint8_t* data, int32_t from, int32_t limit) const {
    for (int32_t at = from; at < limit;) {
        const int32_t start = at;
        if (DecodeChar(data, limit, &at) == kFontDrawLineFeed) {
            return start;
        }
    }
    return -1;
}

int32_t BitmapFont::KerningAmount(const FontGlyph& glyph, int32_t next) const {
    for (const auto& [second, amount] : glyph.kerning) {
        if (second == next) {
            return amount;
        }
    }
    return 0;
}

float BitmapFont::MeasureRun(const uint8_t* data, int32_t length, float letterSpacing) const {
    float width = 0.0f;
    int32_t at = 0;
    while (at < length) {
        const int32_t c = DecodeChar(data, length, &at);
        const FontGlyph& glyph = GlyphOrDefault(c);
        width += static_cast<float>(glyph.xAdvance) * scale;
        if (at < length) {
            int32_t peek = at;
            width += static_cast<float>(KerningAmount(glyph, DecodeChar(data, length, &peek))) * scale;
        }
        width += letterSpacing;
    }
    return width;
}

void BitmapFont::StartQuads(bool* started) {
    if (*started) {
        return;
    }
    *started = true;
    m_batch->Flush();
    BindPage(*m_drawContext);
    m_batch->Reset(m_drawContext);
}

void BitmapFont::AddQuad(float left, float top, float right, float bottom, float z, const FontGlyph& glyph,
                         uint32_t quadColour) {
    const float width = static_cast<float>(std::max<uint16_t>(textureWidth, 1));
    const float height = static_cast<float>(std::max<uint16_t>(textureHeight, 1));
    const float u0 = static_cast<float>(glyph.x) / width;
    const float u1 = static_cast<float>(glyph.x + glyph.width) / width;
    const float v0 = static_cast<float>(glyph.y) / height;
    const float v1 = static_cast<float>(glyph.y + glyph.height) / height;
    GlyphBatch& batch = *m_batch;
    batch.colour = quadColour;
    batch.channelMask = glyph.channelMask;
    const float corners[4][4] = {{right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1},
                                 {left, top, u0, v0}};
    for (const auto& corner : corners) {
        batch.u = corner[2];
        batch.v = corner[3];
        batch.AddVertex(corner[0], corner[1], z);
    }
}

void BitmapFont::DrawRun(float x, float y, float z, const uint8_t* data, int32_t length, float spaceExtra,
                         float letterSpacing, float squeeze) {
    if (m_texture == nullptr || m_drawContext == nullptr) {
        return;
    }
    if (!m_batch) {
        m_batch = std::make_unique<GlyphBatch>();
    }
    m_batch->Reset(m_drawContext);
    float caretX = -1.0f;
    int32_t drawn = 0;
    bool started = false;
    uint8_t markBytes[4] = {};
    int32_t markCount = 0;
    int32_t at = 0;
    while (at < length) {
        const int32_t c = DecodeChar(data, length, &at);
        if (c == kResetMark) {
            colour = resetColour;
            continue;
        }
        if (IsColourMark(c)) {
            markBytes[markCount++ % 4] = static_cast<uint8_t>(c & 0xFF);
            if (markCount % 4 == 0) {
                colour = (static_cast<uint32_t>(markBytes[3]) << 24) | (static_cast<uint32_t>(markBytes[2]) << 16) |
                         (static_cast<uint32_t>(markBytes[1]) << 8) | markBytes[0];
            }
            continue;
        }
        if (caretIndex >= 0 && caretIndex == drawn) {
            caretX = x;
        }
        const FontGlyph& glyph = GlyphOrDefault(c);
        const float top = y + static_cast<float>(glyph.yOffset + glyph.verticalShift) * scale;
        if (top + static_cast<float>(glyph.height) * scale >= 0.0f && top <= kFontDrawScreenBottom) {
            StartQuads(&started);
            const float left = x + static_cast<float>(glyph.xOffset) * scale * squeeze;
            const float right = left + static_cast<float>(glyph.width) * scale * squeeze;
            const float bottom = top + static_cast<float>(glyph.height) * scale;
            AddQuad(left, top, right, bottom, z, glyph, colour);
        }
        x += static_cast<float>(glyph.xAdvance) * scale * squeeze;
        if (c == kFontDrawSpace) {
            x += spaceExtra * squeeze;
        }
        if (at < length) {
            int32_t peek = at;
            x += static_cast<float>(KerningAmount(glyph, DecodeChar(data, length, &peek))) * scale * squeeze;
        }
        ++drawn;
        x += letterSpacing * squeeze;
    }
    if (caretIndex >= 0 && (caretIndex == drawn || length == 0)) {
        caretX = x;
    }
    if (caretX >= 0.0f) {
        StartQuads(&started);
        GlyphBatch& batch = *m_batch;
        batch.colour = colour;
        batch.channelMask = 0;
        batch.u = 1.0f;
        batch.v = 1.0f;
        const float left = caretX - scale;
        const float right = caretX + scale;
        const float bottom = y + static_cast<float>(base) * scale;
        batch.AddVertex(right, y, z);
        batch.AddVertex(right, bottom, z);
        batch.AddVertex(left, bottom, z);
        batch.AddVertex(left, y, z);
    }
    m_batch->Flush();
}

void BitmapFont::DrawText(Kestra::EmDrawContext* context, float x, float y, float z, const char* text,
                          int32_t alignment, float lineSpacing, float letterSpacing, float squeeze) {
    m_drawContext = context;
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = TextLength(data);
    if (length <= 0) {
        if (caretIndex >= 0) {
            DrawRun(x, y, z, data, 0, 0.0f, letterSpacing, squeeze);
        }
        return;
    }
    for (int32_t start = 0;;) {
        const int32_t lineBreak = FindLineBreak(data, start, length);
        const int32_t end = lineBreak < 0 ? length : lineBreak;
        const float width = MeasureRun(data + start, end - start, letterSpacing);
        float lineX = x;
        if (alignment == 1) {
            lineX = x - width * 0.5f * squeeze;
        } else if (alignment == 2) {
            lineX = x - width * squeeze;
        }
        DrawRun(lineX, y, z, data + start, end - start, 0.0f, letterSpacing, squeeze);
        if (lineBreak < 0) {
            break;
        }
        start = lineBreak + 1;
        y += static_cast<float>(lineHeight) * scale + lineSpacing;
    }
}

std::pair<float, float> BitmapFont::MeasureText(const char* text, float lineSpacing, float letterSpacing) const {
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = TextLength(data);
    float widest = 0.0f;
    float height = 0.0f;
    if (length <= 0) {
        return {widest, height};
    }
    for (int32_t start = 0;;) {
        const int32_t lineBreak = FindLineBreak(data, start, length);
        const int32_t end = lineBreak < 0 ? length : lineBreak;
        if (end > start) {
            widest = std::max(widest, MeasureRun(data + start, end - start, letterSpacing));
        }
        height += static_cast<float>(lineHeight) * scale + lineSpacing;
        if (lineBreak < 0) {
            break;
        }
        start = lineBreak + 1;
    }
    return {widest, height};
}

template <class LineVisitor>
void BitmapFont::WalkWrappedLines(const uint8_t* data, int32_t length, float wrapWidth, float letterSpacing,
                                  LineVisitor&& visitor) const {
    const uint8_t space = kFontDrawSpace;
    const float spaceWidth = MeasureRun(&space, 1, letterSpacing);
    WrapLine line;
    int32_t at = 0;
    while (at < length) {
        // The word: characters up to a space, a line feed or the end.
        const int32_t wordStart = at;
        int32_t wordEnd = at;
        int32_t stop = -1;
        while (wordEnd < length) {
            int32_t next = wordEnd;
            const int32_t c = DecodeChar(data, length, &next);
            if (c == kFontDrawSpace || c == kFontDrawLineFeed) {
                stop = c;
                break;
            }
            wordEnd = next;
        }
        if (wordEnd > wordStart) {
            const float width = MeasureRun(data + wordStart, wordEnd - wordStart, letterSpacing);
            const float gap = line.words == 0 ? 0.0f : spaceWidth;
            if (line.words > 0 && wrapWidth < line.width + gap + width) {
                line.byWrap = true;
                visitor(line);
                line = WrapLine();
                line.width = width;
                line.begin = wordStart;
                line.end = wordEnd;
                line.words = 1;
            } else {
                if (line.words == 0) {
                    line.begin = wordStart;
                }
                line.width += gap + width;
                line.end = wordEnd;
                ++line.words;
            }
        } else if (stop == kFontDrawSpace && line.words >= 2) {
            line.width += spaceWidth;
        }
        if (stop < 0) {
            line.byWrap = false;
            visitor(line);
            return;
        }
        at = wordEnd + 1; // the space or line feed is consumed
        if (stop == kFontDrawLineFeed) {
            line.byWrap = false;
            visitor(line);
            line = WrapLine();
            line.begin = at;
            line.end = at;
        } else if (line.words == 0) {
            line.begin = at;
            line.end = at;
        }
    }
}

float BitmapFont::DrawWrapped(Kestra::EmDrawContext* context, float x, float y, float z, float wrapWidth,
                              const char* text, int32_t alignment, float lineSpacing, float letterSpacing,
                              float squeeze) {
    m_drawContext = context;
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = TextLength(data);
    WalkWrappedLines(data, length, wrapWidth, letterSpacing, [&](const WrapLine& line) {
        float lineX = x;
        if (alignment == 2) {
            lineX = x - line.width * squeeze;
        } else if (alignment == 1) {
            lineX = x - line.width * 0.5f * squeeze;
        }
        float spaceExtra = 0.0f;
        if (alignment == 3 && line.byWrap && line.words >= 2) {
            spaceExtra = (wrapWidth - line.width) / static_cast<float>(line.words - 1);
        }
        if (line.end > line.begin) {
            DrawRun(lineX, y, z, data + line.begin, line.end - line.begin, spaceExtra, letterSpacing, squeeze);
        }
        y += static_cast<float>(lineHeight) * scale + lineSpacing;
    });
    return y;
}

std::pair<float, float> BitmapFont::MeasureWrapped(const char* text, float wrapWidth, float lineSpacing,
                                                   float letterSpacing) const {
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    float height = 0.0f;
    WalkWrappedLines(data, TextLength(data), wrapWidth, letterSpacing,
                     [&](const WrapLine&) { height += static_cast<float>(lineHeight) * scale + lineSpacing; });
    return {wrapWidth, height};
}

std::string BitmapFont::WrapText(float wrapWidth, const char* text) const {
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    std::string wrapped;
    WalkWrappedLines(data, TextLength(data), wrapWidth, 0.0f, [&](const WrapLine& line) {
        if (!wrapped.empty()) {
            wrapped.push_back('\n');
        }
        wrapped.append(text + line.begin, text + line.end);
    });
    return wrapped;
}

void BitmapFont::DrawCells(Kestra::EmDrawContext* context, const char16_t* characters, int32_t characterCount,
                           int32_t first, int32_t count, const float position[3], const float cell[2], float pitch,
                           const float cellColour[4], float designSize) {
    const float w = cell[0];
    const float h = cell[1];
    if (pitch < 0.0f) {
        pitch = w;
    }
    const uint32_t word = PackColourUnits(cellColour);
    m_drawContext = context;
    if (context == nullptr || m_texture == nullptr) {
        return;
    }
    if (!m_batch) {
        m_batch = std::make_unique<GlyphBatch>();
    }
    m_batch->Reset(context);
    const int32_t begin = std::max(first, 0);
    const int64_t limit = std::min<int64_t>(static_cast<int64_t>(first) + count, characterCount);
    const float sx = w / designSize;
    const float sy = h / designSize;
    bool started = false;
    for (int32_t k = begin; k < limit; ++k) {
        const FontGlyph& glyph = GlyphOrDefault(characters[k]);
        StartQuads(&started);
        const float advance = static_cast<float>(glyph.xAdvance) * scale;
        const float glyphCell = glyph.cellHeight > 0 ? glyph.cellHeight : cellHeight;
        const float left = position[0] + static_cast<float>(k) * pitch + (w - sx * advance) / 2.0f +
                           static_cast<float>(glyph.xOffset) * scale * sx;
        const float right = left + sx * static_cast<float>(glyph.width) * scale;
        const float top = position[1] + (h - sy * glyphCell) / 2.0f + static_cast<float>(glyph.yOffset) * scale * sy;
        const float bottom = top + sy * static_cast<float>(glyph.height) * scale;
        AddQuad(left, top, right, bottom, position[2], glyph, word);
    }
    m_batch->Flush();
}

} // namespace Vantor::Velk
