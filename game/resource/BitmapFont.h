#pragma once
// The two bitmap fonts of the game (the main multi-channel font with its symbol and Cyrillic glyphs,
// and the ruby font for readings): glyph records read from binary BMFont files, the page texture, a
// glyph vertex batch and the per-draw state, with proportional and fixed-cell text drawing and
// measuring. A font that cannot be read keeps no glyphs and draws nothing visible; it still counts
// as loaded for start-up. Main thread only.

#include "game/resource/GlyphBatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor {
struct Texture;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

struct FontGlyph {
    uint16_t x = 0; // top-left corner in the page texture, pixels
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
    int16_t verticalShift = 0; // non-zero: a symbol glyph, not enterable
    int16_t cellHeight = -1;   // -1: the font's cell height centres the glyph in a cell
    uint32_t channelMask = 0;  // texture channel that holds the glyph
    std::vector<std::pair<int32_t, int32_t>> kerning; // (second character, amount)
};

// The ARGB word of a colour given as alpha, red, green, blue in 0..1 (each truncated to 0..255).
uint32_t PackColourUnits(const float colour[4]);

// The channel mask of a char record's channel byte (4, 2, 1, 8; anything else 0).
uint32_t FontChannelMask(uint8_t channel);

class BitmapFont;

// Reads a font file into a font: the magic, then the blocks in file order. Blocks that run past the
// data, a common block under 8 bytes and a block type outside 1..5 end the reading (logged); the
// blocks read before stay applied. Only whole 20-byte char and 10-byte kerning records are read.
class FontFileReader {
public:
    FontFileReader(BitmapFont& font, int32_t lineAdjust, int32_t yOffsetAdjust, int32_t yShift)
        : m_font(font), m_lineAdjust(lineAdjust), m_yOffsetAdjust(yOffsetAdjust), m_yShift(yShift) {}

    // 0 when the data ends between blocks; -1 for a wrong magic or a bad block.
    int32_t Read(const void* data, size_t size);
    // The same, with the info and common blocks ignored (extra glyph files).
    int32_t ReadExtra(const void* data, size_t size);

    void OnCommon(int32_t lineHeight, int32_t base, int32_t textureWidth, int32_t textureHeight);
    void OnChar(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xOffset, int32_t yOffset,
                int32_t xAdvance, int32_t page, int32_t channel);
    void OnKerning(int32_t first, int32_t second, int32_t amount);

private:
    int32_t ReadBlocks(const void* data, size_t size, bool extra);

    BitmapFont& m_font;
    int32_t m_lineAdjust;
    int32_t m_yOffsetAdjust;
    int32_t m_yShift;
};

class BitmapFont {
public:
    static constexpr const char* kMainFontFile = "resource/mox7/font/Multi.fnt";
    static constexpr const char* kMainTextureBase = "resource/mox7/font/Multi_0";
    static constexpr const char* kRubyFontFile = "resource/mox7/font/ruby_font0.fnt";
    static constexpr const char* kRubyTextureBase = "resource/mox7/font/ruby_font0_0";
    static constexpr const char* kCyrillicFontFile = "resource/mox7/font/Cyrillic.fnt";
    static constexpr int32_t kDefaultGlyphCode = 0x25A1;
    static constexpr uint32_t kAlphaBlend = 0x06250625u;
    static constexpr int32_t kDecalTechnique = 56;
    static constexpr int32_t kSymbolCell = 40;
    static constexpr int32_t kCyrillicRows = 64;
    // Encodings of drawn byte strings.
    static constexpr int32_t kEncodingUtf8 = 1;
    static constexpr int32_t kEncodingUtf16 = 2;
    // Colour marks written by the text layout: U+F500 + byte, and the reset mark.
    static constexpr int32_t kColourMarkFirst = 0xF500;
    static constexpr int32_t kColourMarkLast = 0xF5FF;
    static constexpr int32_t kResetMark = 0xF600;

    // Technique kinds of BeginDraw.
    enum TechniqueKind : int32_t { kTechniqueNone = 0, kTechniqueDecal = 1, kTechniqueMultiChannel = 2,
                                   kTechniqueMultiChannelRect = 3 };

    // An empty font; its sampler is made in the sampler pool when one exists.
    BitmapFont();
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the font file and then the page texture (texture base + ".dds") synchronously. The
    // texture is made whatever the font file gave; the result is the parse result (-1 also when the
    // font file cannot be read).
    int32_t Load(const std::string& fontFile, const std::string& textureBase, int32_t lineAdjust,
                 int32_t yOffsetAdjust);
    // Reads font file data (y shift 0) and gives the font a fresh glyph batch.
    int32_t Parse(const void* data, size_t size, int32_t lineAdjust, int32_t yOffsetAdjust);
    // Adds the glyphs of the Cyrillic file, placed y shift pixels lower in the same texture.
    void LoadCyrillic(int32_t yShift);
    // A 40 x 40 symbol glyph at (x, y) of the page texture (vertical shift -7, cell height 40).
    void AddSymbolGlyph(int32_t codePoint, int32_t x, int32_t y);
    // Stores a glyph under a code point, replacing an earlier one.
    void SetGlyph(int32_t codePoint, FontGlyph glyph);
    // The stored glyph; an invisible empty glyph for U+F000..U+F8FF; otherwise null.
    const FontGlyph* FindGlyph(int32_t codePoint) const;
    // FindGlyph, or the default glyph.
    const FontGlyph& GlyphOrDefault(int32_t codePoint) const;
    // Replaces every character without a glyph, and every symbol glyph, with U+25A1; true when any
    // was replaced.
    bool ReplaceMissingGlyphs(std::u16string& text) const;
    // Prepares the context for text (see the technique kinds; every flag as named).
    void BeginDraw(Kestra::EmDrawContext& context, bool setMatrix, bool fixedScreen, int32_t techniqueKind,
                   bool bindSampler, bool setBlend);
    // Makes the texture the page texture, taking over one reference the caller holds (null: none);
    // the reference on the previous page is dropped.
    void SetPageTexture(Texture* texture);
    // Binds the page texture to pixel resource slot 0 (nothing without one).
    void BindPage(Kestra::EmDrawContext& context) const;
    // Deletes the glyphs, releases the page texture and the sampler.
    void Release();

    // ---- Text drawing and measuring (texts in the font's encoding; a length of 0 or less means
    // TextLength) ----

    // One character at position: the code point (-1 for a malformed or cut sequence) and the next
    // position. Never reads at or past `length`.
    int32_t DecodeChar(const uint8_t* data, int32_t length, int32_t* position) const;
    int32_t TextLength(const uint8_t* data) const;
    // The first line feed at or after from and before limit, or -1.
    int32_t FindLineBreak(const uint8_t* data, int32_t from, int32_t limit) const;
    float MeasureRun(const uint8_t* data, int32_t length, float letterSpacing) const;
    void DrawRun(float x, float y, float z, const uint8_t* data, int32_t length, float spaceExtra, float letterSpacing,
                 float squeeze);
    // Alignment 1 centres each line on x, 2 ends each line at x, others start at x.
    void DrawText(Kestra::EmDrawContext* context, float x, float y, float z, const char* text, int32_t alignment,
                  float lineSpacing, float letterSpacing, float squeeze);
    // Widest line and total height.
    std::pair<float, float> MeasureText(const char* text, float lineSpacing, float letterSpacing) const;
    // Word-wrapped drawing (alignment 0 left, 1 centre, 2 right, 3 justified): the y below the last line.
    float DrawWrapped(Kestra::EmDrawContext* context, float x, float y, float z, float wrapWidth, const char* text,
                      int32_t alignment, float lineSpacing, float letterSpacing, float squeeze);
    // The wrap width and the total height of the wrapped text.
    std::pair<float, float> MeasureWrapped(const char* text, float wrapWidth, float lineSpacing,
                                           float letterSpacing) const;
    // The text with a line feed at every break word wrapping makes.
    std::string WrapText(float wrapWidth, const char* text) const;
    // Fixed-cell drawing of characters [first, first + count) (absolute indexes, a negative first
    // starts at 0); colour is alpha, red, green, blue in 0..1.
    void DrawCells(Kestra::EmDrawContext* context, const char16_t* characters, int32_t characterCount, int32_t first,
                   int32_t count, const float position[3], const float cell[2], float pitch, const float colour[4],
                   float designSize);

    // ---- State ----
    bool IsLoaded() const { return m_loaded; }
    bool IsFailed() const { return m_failed; }
    bool HasTexture() const { return m_texture != nullptr; }
    const Texture* GetTexture() const { return m_texture; }
    uint32_t GetSampler() const { return m_sampler; }
    size_t GlyphCount() const { return m_glyphs.size(); }
    GlyphBatch* GetBatch() { return m_batch.get(); }
    Kestra::EmDrawContext* GetDrawContext() const { return m_drawContext; }
    void SetDrawContext(Kestra::EmDrawContext* context) { m_drawContext = context; }

    int32_t caretIndex = -1;
    uint16_t lineHeight = 0;
    uint16_t cellHeight = 0;
    uint16_t base = 0;
    uint16_t textureWidth = 0;
    uint16_t textureHeight = 0;
    FontGlyph defaultGlyph;
    float scale = 1.0f;
    int32_t encoding = kEncodingUtf8;
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t resetColour = 0xFFFFFFFFu;

private:
    friend class FontFileReader;

    void EnsureSampler();
    // Before the first quad of a call: flush, bind the page, reopen the batch.
    void StartQuads(bool* started);
    void AddQuad(float left, float top, float right, float bottom, float z, const FontGlyph& glyph, uint32_t quadColour);
    int32_t KerningAmount(const FontGlyph& glyph, int32_t next) const;
    struct WrapLine;
    template <class LineVisitor>
    void WalkWrappedLines(const uint8_t* data, int32_t length, float wrapWidth, float letterSpacing,
                          LineVisitor&& visitor) const;

    std::map<int32_t, FontGlyph> m_glyphs;
    std::unique_ptr<GlyphBatch> m_batch;
    Kestra::EmDrawContext* m_drawContext = nullptr;
    Texture* m_texture = nullptr; // owned reference
    uint32_t m_sampler = 0xFFFFFFFFu;
    bool m_loaded = false;
    bool m_failed = false;
};

// Loads the main font (line -15, y-offset -9) with its symbol glyphs and Cyrillic glyphs, and the ruby
// font (line -12, y-offset -6).
void LoadFonts();
// The symbol glyph walk of LoadFonts over the font's current texture size; the texture height grows
// by 40 for every row reached.
void AddSymbolGlyphs(BitmapFont& font);
// Releases both fonts (the root's finalisation).
void UnloadFonts();
BitmapFont& GetMainFont();
BitmapFont& GetRubyFont();

} // namespace Vantor::Velk
