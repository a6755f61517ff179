#pragma once
// The text block every screen draws: a UTF-8 text with ruby readings ("[base]{reading}") and colour
// codes ("/cAARRGGBB" ... "/c"), drawn in one of two modes decided at every call:
// - markup mode (flag bit 1, or flag bit 0 clear and the text language Japanese): lines of wide
//   characters, each centred in a fixed cell with the main font, readings above with the ruby font;
// - plain mode: the UTF-8 text drawn proportionally with the main font, optionally wrapped and
//   squeezed, colour codes turned into the font's colour marks.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class BitmapFont;

struct RubyItem {
    std::u16string reading;
    uint16_t firstCell = 0;
    uint16_t cellCount = 0;
};

struct ColourSpan {
    int32_t first = 0;
    int32_t last = -1; // inclusive; -1 while open (to the end of the line)
    uint32_t colour = 0;
};

class TextLine {
public:
    // Empties the line and parses one line of markup.
    void Parse(BitmapFont* mainFont, std::u16string_view line, BitmapFont* rubyFont);
    // The colour of the first span holding the cell.
    std::optional<uint32_t> FindSpanColour(int32_t cell) const;
    // position {x, y, z, w}; cells {w, h}; colour {alpha, red, green, blue} in 0..1.
    void Draw(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2], float pitch,
              const float rubyCell[2], float rubyOffset, const float colour[4], bool beginDraw) const;

    std::u16string cells;
    std::vector<RubyItem> ruby;
    std::vector<ColourSpan> spans;
    BitmapFont* mainFont = nullptr;
    BitmapFont* rubyFont = nullptr;
};

class TextLayout {
public:
    static constexpr uint8_t kFlagPlain = 0x1;  // plain mode without colour-code conversion
    static constexpr uint8_t kFlagMarkup = 0x2; // markup mode in every language

    // Deletes the lines, empties the text, caret -1, size adjustment, offsets and spacings 0.
    void Clear();
    // Markup mode: parses the text, true. Plain mode: stores it (line feeds flattened to spaces when
    // asked; colour codes converted unless flag bit 0), false. Null fonts mean the game's two fonts.
    bool SetText(BitmapFont* mainFont, std::string_view text, BitmapFont* rubyFont, bool flattenLineFeeds);
    bool ParseMarkup(BitmapFont* mainFont, std::u16string_view text, BitmapFont* rubyFont);
    // True when the layout draws in markup mode now.
    bool IsMarkupMode() const;

    // The five draw operations (alignment codes 0..4 in this order). position {x, y, z, w}; cells
    // {w, h}; colour {alpha, red, green, blue} in 0..1. A line pitch not above 0 means base cell h +
    // ruby cell h; a ruby offset below 0 means ruby cell h.
    void DrawLeft(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2], float pitch,
                  const float rubyCell[2], float rubyOffset, float linePitch, const float colour[4], bool beginDraw);
    void DrawCentered(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2], float pitch,
                      const float rubyCell[2], float rubyOffset, float linePitch, const float colour[4],
                      bool beginDraw);
    void DrawRight(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2], float pitch,
                   const float rubyCell[2], float rubyOffset, float linePitch, const float colour[4], bool beginDraw);
    void DrawMiddleLeft(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2],
                        float pitch, const float rubyCell[2], float rubyOffset, float linePitch, const float colour[4],
                        bool beginDraw);
    void DrawMiddleCentered(Kestra::EmDrawContext* context, const float position[4], const float baseCell[2],
                            float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                            const float colour[4], bool beginDraw);
    // The draw operation of an alignment code 0..4 (others draw nothing).
    void DrawAligned(int32_t alignment, Kestra::EmDrawContext* context, const float position[4],
                     const float baseCell[2], float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                     const float colour[4], bool beginDraw);
    // Width and height the text takes.
    std::pair<float, float> Measure(const float baseCell[2], float pitch, const float rubyCell[2],
                                    float linePitch) const;

    const std::vector<TextLine>& GetLines() const { return m_lines; }
    const std::string& GetText() const { return m_text; }

    int16_t sizeAdjust = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t letterSpacing = 0;
    int16_t lineSpacing = 0;
    int16_t wrapWidth = 0;
    int16_t maxWidth = 0;
    uint8_t flags = 0;
    int16_t caretIndex = -1;

private:
    BitmapFont& MainFont() const;
    void DrawMarkup(int32_t alignment, bool middle, Kestra::EmDrawContext* context, const float position[4],
                    const float baseCell[2], float pitch, const float rubyCell[2], float rubyOffset, float linePitch,
                    const float colour[4], bool beginDraw) const;
    void DrawPlain(Kestra::EmDrawContext* context, float x, float y, float z, const float baseCell[2],
                   const float colour[4], bool beginDraw, int32_t alignment);
    void DrawPlainAt(int32_t alignment, bool middle, Kestra::EmDrawContext* context, const float position[4],
                     const float baseCell[2], const float rubyCell[2], float rubyOffset, const float colour[4],
                     bool beginDraw);

    std::vector<TextLine> m_lines;
    std::string m_text;
    BitmapFont* m_mainFont = nullptr;
    BitmapFont* m_rubyFont = nullptr;
};

// Plain-mode conversion of colour codes into the font's colour marks (see TextLayout).
std::string ConvertColourCodes(std::string_view text);
// Word-wraps a text at width with the main font scaled for the cell height (not in Japanese).
std::string WrapTextToWidth(const std::string& text, float width, const float cell[2]);

} // namespace Vantor::Velk
