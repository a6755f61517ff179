#include "game/resource/TextLayout.h"

#include "game/resource/BitmapFont.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr float kTextLayoutBaseDesign = 40.0f;
constexpr float kTextLayoutRubyDesign = 32.0f;
constexpr float kTextLayoutScalePerUnit = 0.025f;
constexpr float kTextLayoutMargin = 6.5f;
constexpr size_t kTextLayoutColourDigits = 8;

bool IsCodeDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

uint32_t CodeDigitValue(char16_t c) {
    return c <= u'9' ? static_cast<uint32_t>(c - u'0') : static_cast<uint32_t>(c - u'A' + 10);
}

// The eight digits at `at` as a colour word, when all eight are there and valid.
template <class Text> std::optional<uint32_t> ReadColourDigits(const Text& text, size_t at) {
    if (at + kTextLayoutColourDigits > text.size()) {
        return std::nullopt;
    }
    uint32_t word = 0;
    for (size_t i = 0; i < kTextLayoutColourDigits; ++i) {
        char16_t c = 0;
        if constexpr (sizeof(text[at + i]) == 1) {
            c = static_cast<char16_t>(static_cast<unsigned char>(text[at + i]));
        } else {
            c = static_cast<char16_t>(text[at + i]);
        }
        if (!IsCodeDigit(c)) {
            return std::nullopt;
        }
        word = (word << 4) | CodeDigitValue(c);
    }
    return word;
}

void ColourWordToUnits(uint32_t word, float out[4]) {
    out[0] = static_cast<float>((word >> 24) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
    out[3] = static_cast<float>(word & 0xFF) / 255.0f;
}

void AppendUtf8Mark(std::string& out, int32_t codePoint) {
    out.push_back(static_cast<char>(0xE0 | ((codePoint >> 12) & 0x0F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

float LinePitchOrDefault(float linePitch, const float baseCell[2], const float rubyCell[2]) {
    return linePitch > 0.0f ? linePitch : baseCell[1] + rubyCell[1];
}

float RubyOffsetOrDefault(float rubyOffset, const float rubyCell[2]) {
    return rubyOffset < 0.0f ? rubyCell[1] : rubyOffset;
}

bool IsJapaneseText() {
    return MessageTable::GetInstance().language == static_cast<int32_t>(Language::Japanese);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TextLine

void TextLine::Parse(BitmapFont* main, std::u16string_view line, BitmapFont* rubyFontIn) {
    cells.clear();
    ruby.clear();
    spans.clear();
    mainFont = main;
    rubyFont = rubyFontIn;
    const size_t n = line.size();
    const auto closeSpan = [&]() {
        if (!spans.empty() && spans.back().last == -1) {
            spans.back().last = static_cast<int32_t>(cells.size()) - 1;
        }
    };
    for (size_t i = 0; i < n;) {
        const char16_t c = line[i];
        if (c == u'\n') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const size_t close = line.find(u']', i + 1);
            if (close == std::u16string_view::npos) {
                ++i; // an unmatched "[" is dropped
                continue;
            }
            const std::u16string_view baseText = line.substr(i + 1, close - i - 1);
            if (baseText.empty()) {
                i = close + 1; // "[]" is dropped
                continue;
            }
            const size_t firstCell = cells.size();
            if (close + 1 < n && line[close + 1] == u'{') {
                const size_t braceClose = line.find(u'}', close + 2);
                cells.append(baseText);
                if (braceClose == std::u16string_view::npos) {
                    i = close + 2; // the "{" is dropped, what follows is ordinary text
                    continue;
                }
                const std::u16string_view reading = line.substr(close + 2, braceClose - close - 2);
                if (!reading.empty()) {
                    ruby.push_back(RubyItem{std::u16string(reading), static_cast<uint16_t>(firstCell),
                                            static_cast<uint16_t>(baseText.size())});
                }
                i = braceClose + 1;
                continue;
            }
            cells.append(baseText);
            i = close + 1;
            continue;
        }
        if (c == u'{') {
            const size_t close = line.find(u'}', i + 1);
            if (close == std::u16string_view::npos) {
                ++i; // an unmatched "{" is dropped
                continue;
            }
            const std::u16string_view reading = line.substr(i + 1, close - i - 1);
            // "{}" and a reading with no character before it are dropped.
            if (!reading.empty() && !cells.empty()) {
                ruby.push_back(RubyItem{std::u16string(reading), static_cast<uint16_t>(cells.size() - 1), 1});
            }
            i = close + 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && line[i + 1] == u'c') {
            closeSpan();
            if (const std::optional<uint32_t> word = ReadColourDigits(line, i + 2)) {
                spans.push_back(ColourSpan{static_cast<int32_t>(cells.size()), -1, *word});
                i += 2 + kTextLayoutColourDigits;
            } else {
                i += 2;
            }
            continue;
        }
        cells.push_back(c);
        ++i;
    }
}

std::optional<uint32_t> TextLine::FindSpanColour(int32_t cell) const {
    for (const ColourSpan& span : spans) {
        if (span.first <= cell && (span.last == -1 || span.last >= cell)) {
            return span.colour;
        }
    }
    return std::nullopt;
}

void TextLine::Draw(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2], float pitch,
                    const float rubyCell[2], float rubyOffset, const float colour[4], bool beginDraw) const {
    BitmapFont& main = mainFont != nullptr ? *mainFont : GetMainFont();
    BitmapFont& small = rubyFont != nullptr ? *rubyFont : GetRubyFont();
    if (pitch < 0.0f) {
        pitch = baseCell[0];
    }
    rubyOffset = RubyOffsetOrDefault(rubyOffset, rubyCell);
    if (beginDraw && context != nullptr) {
        main.BeginDraw(*context, true, true, BitmapFont::kTechniqueMultiChannel, true, true);
    }
    const auto count = static_cast<int32_t>(cells.size());
    const float basePosition[3] = {position[0], position[1] + rubyOffset, position[2]};
    const float cellSize[2] = {baseCell[0], baseCell[1]};
    int32_t next = 0;
    for (const ColourSpan& span : spans) {
        if (span.first > next) {
            main.DrawCells(context, cells.data(), count, next, span.first - next, basePosition, cellSize, pitch,
                           colour, kTextLayoutBaseDesign);
        }
        const int32_t last = span.last == -1 ? count - 1 : span.last;
        const int32_t first = std::max(span.first, next);
        if (last >= first) {
            float spanColour[4];
            ColourWordToUnits(span.colour, spanColour);
            main.DrawCells(context, cells.data(), count, first, last - first + 1, basePosition, cellSize, pitch,
                           spanColour, kTextLayoutBaseDesign);
        }
        next = std::max(next, last + 1);
    }
    if (next < count) {
        main.DrawCells(context, cells.data(), count, next, count - next, basePosition, cellSize, pitch, colour,
                       kTextLayoutBaseDesign);
    }
    if (rubyCell[0] <= 0.0f || rubyCell[1] <= 0.0f) {
        return; // the style shows no readings
    }
    for (const RubyItem& item : ruby) {
        const auto n = static_cast<float>(item.reading.size());
        const float baseWidth = static_cast<float>(item.cellCount - 1) * pitch + baseCell[0];
        const float readingWidth = n * rubyCell[0];
        const float x = position[0] + static_cast<float>(item.firstCell) * pitch;
        float rubyPitch = 0.0f;
        float start = 0.0f;
        if (baseWidth <= readingWidth) {
            rubyPitch = std::max(baseWidth / readingWidth, 0.8f) * rubyCell[0];
            start = x - (n * rubyPitch - baseWidth) / 2.0f;
        } else {
            const float gap = (baseWidth - readingWidth) / (n + 1.0f);
            rubyPitch = rubyCell[0] + gap;
            start = x + gap;
        }
        float readingColour[4] = {colour[0], colour[1], colour[2], colour[3]};
        if (const std::optional<uint32_t> word = FindSpanColour(item.firstCell)) {
            ColourWordToUnits(*word, readingColour);
        }
        const float rubyPosition[3] = {start, position[1] - 2.0f, position[2]};
        const float rubySize[2] = {rubyCell[0], rubyCell[1]};
        small.DrawCells(context, item.reading.data(), static_cast<int32_t>(item.reading.size()), 0,
                        static_cast<int32_t>(item.reading.size()), rubyPosition, rubySize, rubyPitch, readingColour,
                        kTextLayoutRubyDesign);
    }
}

// ---------------------------------------------------------------------------------------------
// TextLayout

void TextLayout::Clear() {
    m_lines.clear();
    m_text.clear();
    caretIndex = -1;
    sizeAdjust = 0;
    xOffset = 0;
    yOffset = 0;
    letterSpacing = 0;
    lineSpacing = 0;
}

bool TextLayout::IsMarkupMode() const {
    if ((flags & kFlagMarkup) != 0) {
        return true;
    }
    return (flags & kFlagPlain) == 0 && IsJapaneseText();
}

BitmapFont& TextLayout::MainFont() const {
    return m_mainFont != nullptr ? *m_mainFont : GetMainFont();
}

bool TextLayout::SetText(BitmapFont* mainFont, std::string_view text, BitmapFont* rubyFont, bool flattenLineFeeds) {
    m_mainFont = mainFont;
    m_rubyFont = rubyFont;
    if (IsMarkupMode()) {
        ParseMarkup(mainFont, Utf8ToWide(text), rubyFont);
        return true;
    }
    std::string stored(text);
    if (flattenLineFeeds) {
        std::replace(stored.begin(), stored.end(), '\n', ' ');
    }
    m_text = (flags & kFlagPlain) != 0 ? std::move(stored) : ConvertColourCodes(stored);
    return false;
}

bool TextLayout::ParseMarkup(BitmapFont* mainFont, std::u16string_view text, BitmapFont* rubyFont) {
    Clear();
    m_mainFont = mainFont;
    m_rubyFont = rubyFont;
    size_t start = 0;
    while (start < text.size()) {
        const size_t lineFeed = text.find(u'\n', start);
        const size_t end = lineFeed == std::u16string_view::npos ? text.size() : lineFeed;
        m_lines.emplace_back().Parse(mainFont, text.substr(start, end - start), rubyFont);
        if (lineFeed == std::u16string_view::npos) {
            break;
        }
        start = lineFeed + 1;
    }
    return true;
}

std::string ConvertColourCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool open = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'c') {
            if (open) {
                AppendUtf8Mark(out, BitmapFont::kResetMark);
                open = false;
                i += 2;
                continue;
            }
            if (const std::optional<uint32_t> word = ReadColourDigits(text, i + 2)) {
                for (int shift = 0; shift < 32; shift += 8) {
                    AppendUtf8Mark(out, BitmapFont::kColourMarkFirst + static_cast<int32_t>((*word >> shift) & 0xFF));
                }
                open = true;
                i += 2 + kTextLayoutColourDigits;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

void TextLayout::DrawMarkup(int32_t alignment, bool middle, Kestra::EmDrawContext* context, const float position[4],
                            const float baseCell[2], float pitch, const float rubyCell[2], float rubyOffset,
                            float linePitch, const float colour[4], bool beginDraw) const {
    const float e = LinePitchOrDefault(linePitch, baseCell, rubyCell);
    const float t = RubyOffsetOrDefault(rubyOffset, rubyCell);
    const float p = pitch > 0.0f ? pitch : baseCell[0];
    const auto lineCount = static_cast<float>(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const TextLine& line = m_lines[i];
        const float lineWidth = (static_cast<float>(line.cells.size()) - 1.0f) * p + baseCell[0];
        float x = position[0];
        if (alignment == 1) {
            x -= lineWidth * 0.5f;
        } else if (alignment == 2) {
            x -= lineWidth;
        }
        float y = position[1] + static_cast<float>(i) * e;
        if (middle) {
            y -= lineCount * e * 0.5f + baseCell[1] * 0.5f + t - e * 0.5f;
        }
        const float linePosition[4] = {x, y, position[2], position[3]};
        line.Draw(context, linePosition, baseCell, pitch, rubyCell, t, colour, beginDraw && i == 0);
    }
}

void TextLayout::DrawPlain(Kestra::EmDrawContext* context, float x, float y, float z, const float baseCell[2],
                           const float colour[4], bool beginDraw, int32_t alignment) {
    BitmapFont& font = MainFont();
    const float savedScale = font.scale;
    const uint32_t savedColour = font.colour;
    const uint32_t savedReset = font.resetColour;
    font.scale = (static_cast<float>(sizeAdjust) + baseCell[1]) * kTextLayoutScalePerUnit;
    const float margin = kTextLayoutMargin * font.scale;
    const uint32_t word = PackColourUnits(colour);
    font.colour = word;
    font.resetColour = word;
    if (beginDraw && context != nullptr) {
        font.BeginDraw(*context, true, true, BitmapFont::kTechniqueMultiChannel, true, true);
    }
    font.caretIndex = caretIndex;
    const float startX = x + static_cast<float>(xOffset) + margin;
    const float startY = y + static_cast<float>(yOffset) + margin;
    if (wrapWidth > 0) {
        float squeeze = 1.0f;
        if (maxWidth > 0 && wrapWidth > maxWidth) {
            squeeze = static_cast<float>(maxWidth) / static_cast<float>(wrapWidth);
        }
        font.DrawWrapped(context, startX, startY, z, wrapWidth, m_text.c_str(), alignment, lineSpacing, letterSpacing,
                         squeeze);
    } else {
        float squeeze = 1.0f;
        if (maxWidth > 0) {
            const float widest = font.MeasureText(m_text.c_str(), lineSpacing, letterSpacing).first;
            if (widest > static_cast<float>(maxWidth)) {
                squeeze = static_cast<float>(maxWidth) / widest;
            }
        }
        font.DrawText(context, startX, startY, z, m_text.c_str(), alignment, lineSpacing, letterSpacing, squeeze);
    }
    font.colour = savedColour;
    font.resetColour = savedReset;
    font.scale = savedScale;
    font.caretIndex = -1;
}

void TextLayout::DrawPlainAt(int32_t alignment, bool middle, Kestra::EmDrawContext* context, const float position[4],
                             const float baseCell[2], const float rubyCell[2], float rubyOffset,
                             const float colour[4], bool beginDraw) {
    if (!middle) {
        DrawPlain(context, position[0], position[1] + RubyOffsetOrDefault(rubyOffset, rubyCell), position[2],
                  baseCell, colour, beginDraw, alignment);
        return;
    }
    BitmapFont& font = MainFont();
    const float savedScale = font.scale;
    font.scale = (static_cast<float>(sizeAdjust) + baseCell[1]) * kTextLayoutScalePerUnit;
    const float height = wrapWidth > 0
                             ? font.MeasureWrapped(m_text.c_str(), wrapWidth, lineSpacing, letterSpacing).second
                             : font.MeasureText(m_text.c_str(), lineSpacing, letterSpacing).second;
    font.scale = savedScale;
    DrawPlain(context, position[0], position[1] - height * 0.5f, position[2], baseCell, colour, beginDraw, alignment);
}

void TextLayout::DrawLeft(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2],
                          float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                          const float colour[4], bool beginDraw) {
    if (IsMarkupMode()) {
        DrawMarkup(0, false, context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
    } else {
        DrawPlainAt(0, false, context, position, baseCell, rubyCell, rubyOffset, colour, beginDraw);
    }
}

void TextLayout::DrawCentered(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2],
                              float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                              const float colour[4], bool beginDraw) {
    if (IsMarkupMode()) {
        DrawMarkup(1, false, context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
    } else {
        DrawPlainAt(1, false, context, position, baseCell, rubyCell, rubyOffset, colour, beginDraw);
    }
}

void TextLayout::DrawRight(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2],
                           float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                           const float colour[4], bool beginDraw) {
    if (IsMarkupMode()) {
        DrawMarkup(2, false, context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
    } else {
        DrawPlainAt(2, false, context, position, baseCell, rubyCell, rubyOffset, colour, beginDraw);
    }
}

void TextLayout::DrawMiddleLeft(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2],
                                float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                                const float colour[4], bool beginDraw) {
    if (IsMarkupMode()) {
        DrawMarkup(0, true, context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
    } else {
        DrawPlainAt(0, true, context, position, baseCell, rubyCell, rubyOffset, colour, beginDraw);
    }
}

void TextLayout::DrawMiddleCentered(Kestra::EmDrawContext* context, const float position[4],
                                    const float baseCell[2], float pitch, const float rubyCell[2], float rubyOffset,
                                    float linePitch, const float colour[4], bool beginDraw) {
    if (IsMarkupMode()) {
        DrawMarkup(1, true, context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
    } else {
        DrawPlainAt(1, true, context, position, baseCell, rubyCell, rubyOffset, colour, beginDraw);
    }
}

void TextLayout::DrawAligned(int32_t alignment, Kestra::EmDrawContext* context, const float position[4],
                             const float baseCell[2], float pitch, const float rubyCell[2], float rubyOffset,
                             float linePitch, const float colour[4], bool beginDraw) {
    switch (alignment) {
    case 0:
        DrawLeft(context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
        break;
    case 1:
        DrawCentered(context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
        break;
    case 2:
        DrawRight(context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
        break;
    case 3:
        DrawMiddleLeft(context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
        break;
    case 4:
        DrawMiddleCentered(context, position, baseCell, pitch, rubyCell, rubyOffset, linePitch, colour, beginDraw);
        break;
    default:
        break;
    }
}

std::pair<float, float> TextLayout::Measure(const float baseCell[2], float pitch, const float rubyCell[2],
                                            float linePitch) const {
    if (IsMarkupMode()) {
        const float e = LinePitchOrDefault(linePitch, baseCell, rubyCell);
        const float p = pitch > 0.0f ? pitch : baseCell[0];
        float width = 0.0f;
        for (const TextLine& line : m_lines) {
            width = std::max(width, (static_cast<float>(line.cells.size()) - 1.0f) * p + baseCell[0]);
        }
        return {width, static_cast<float>(m_lines.size()) * e};
    }
    BitmapFont& font = MainFont();
    const float savedScale = font.scale;
    font.scale = baseCell[1] * kTextLayoutScalePerUnit;
    const std::pair<float, float> size = wrapWidth > 0
                                             ? font.MeasureWrapped(m_text.c_str(), wrapWidth, lineSpacing, letterSpacing)
                                             : font.MeasureText(m_text.c_str(), lineSpacing, letterSpacing);
    font.scale = savedScale;
    return size;
}

std::string WrapTextToWidth(const std::string& text, float width, const float cell[2]) {
    if (IsJapaneseText()) {
        return text;
    }
    BitmapFont& font = GetMainFont();
    const float savedScale = font.scale;
    font.scale = cell[1] * kTextLayoutScalePerUnit;
    std::string wrapped = font.WrapText(width, text.c_str());
    font.scale = savedScale;
    return wrapped;
}

} // namespace Vantor::Velk
