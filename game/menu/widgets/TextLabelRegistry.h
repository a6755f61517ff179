#pragma once
// Named text labels of the menus: each label is a UTF-8 text placed in the 1280 x 720 layout space with
// an alignment, font metrics (usually one of the 102 text styles) and a colour. A registry keeps its
// labels ordered by name (byte order) and draws those of one screen, in that order, through the text
// layout. The free functions place, measure and wrap texts in a style. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

// One label, owned by its registry.
struct alignas(16) TextLabelEntry : HeapObject {
    std::string text;      // UTF-8
    int32_t screen = 0;    // 0 or 1: that player's screen; 2: every screen
    int32_t alignment = 0; // 0..4 (as the text styles)
    float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float glyphSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float advance = 0.0f;
    float rubySize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float rubyOffset = 0.0f;
    float linePitch = 0.0f;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // red, green, blue, alpha in 0..1
    // Outside data read at every draw (not owned; null: none): a position that replaces `position`, a
    // vector added to it, and four bytes blue, green, red, alpha that replace `colour`.
    const float* anchor = nullptr;
    const float* offset = nullptr;
    const uint8_t* byteColour = nullptr;
    int32_t styleIndex = -1;
    int16_t wrapWidth = 0; // plain drawing wraps here; 0: no wrapping
    int16_t maxWidth = 0;  // plain drawing squeezes a wider text to this; 0: no limit
    uint8_t plainFlag = 0;
    uint8_t markupFlag = 0;
    uint8_t flattenLineBreaks = 0;
};

class TextLabelRegistry {
public:
    TextLabelRegistry() = default;
    virtual ~TextLabelRegistry();
    TextLabelRegistry(const TextLabelRegistry&) = delete;
    TextLabelRegistry& operator=(const TextLabelRegistry&) = delete;

    // Creates the label or overwrites a known one (text, screen, alignment, position, sizes, advance, ruby
    // offset, line pitch and colour; its outside sources, style index, widths and flags stay). The
    // colour is red, green, blue, alpha. Null only when the engine heap has no room for a new entry.
    TextLabelEntry* SetLabel(std::string_view name, std::string_view text, int32_t screen, int32_t alignment,
                             const float position[4], const float glyphSize[4], float advance,
                             const float rubySize[4], float rubyOffset, float linePitch, const float colour[4]);
    // SetLabel with the metrics of a text style, the position moved by ApplyTextStyleAlignment, and the
    // colour (red, green, blue, alpha); stores the style index. Note: alpha comes first here. A style
    // outside the table sets nothing (null).
    TextLabelEntry* SetLabelStyled(std::string_view name, std::string_view text, int32_t screen,
                                   const float position[4], int32_t styleIndex, float alpha, float red, float green,
                                   float blue);
    // A styled label at a zero position in white that follows an outside position (the style rule is
    // applied at every draw) and takes an outside colour (blue, green, red, alpha bytes; null: white).
    TextLabelEntry* SetLabelStyledLinked(const std::string& name, std::string_view text, int32_t screen,
                                         int32_t styleIndex, const float* anchor, const uint8_t* byteColour);

    // Empty for an unknown name.
    std::string GetText(const std::string& name) const;
    // The per-name setters do nothing for an unknown name.
    void SetText(const std::string& name, std::string_view text);
    bool Remove(const std::string& name);
    // Empties the registry; the entries are kept for the labels made after it.
    void Clear();
    void SetAnchor(const std::string& name, const float* anchor);
    void SetOffsetSource(const std::string& name, const float* offset);
    void SetColourSource(const std::string& name, const uint8_t* byteColour);
    void SetDrawFlag(const std::string& name, bool plain);
    void SetMarkupFlag(const std::string& name, bool markup);
    void SetFontParams(const std::string& name, int16_t wrapWidth, bool flattenLineBreaks);
    void SetMaxWidth(const std::string& name, int16_t maxWidth);

    // Draws the labels of the screen (and those of screen 2) in name order with the main font; nothing
    // while the game shader pack is missing or not ready. fixedLayoutSpace: the 1280 x 720 projection,
    // else the viewport's pixels; clipped: the text is clipped to the rectangle last set in the context.
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t screen, bool fixedLayoutSpace = true,
              bool clipped = false) const;

    // The label of the name, or null.
    const TextLabelEntry* Find(const std::string& name) const;
    size_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

private:
    struct Slot {
        std::string name;
        std::unique_ptr<TextLabelEntry> entry;
    };

    // Index of the first label whose name is not below the name (m_count: none).
    size_t LowerBound(std::string_view name) const;
    TextLabelEntry* FindMutable(std::string_view name) const;
    // The entry of the name, made (reused from the spare slots when there are some) when unknown; null
    // when the engine heap has no room for a new one.
    TextLabelEntry* FindOrCreate(std::string_view name);

    // The first m_count slots are the labels in name order; the slots after them were emptied by Clear
    // and are reused, each with its entry, by the labels made next.
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// The style placement: codes 0 and 3 move x left by half the glyph width, code 2 right; codes 3 and 4
// keep y, the others move it up by the glyph height and, when the ruby offset is not negative, down by
// (ruby height - ruby offset). z and w are copied. A style outside the table copies the position.
void ApplyTextStyleAlignment(const float position[4], int32_t styleIndex, float out[4]);
// Width of the text laid out in the style (plain layout when plainFlag is set); 0 outside the table.
float MeasureTextStyled(std::string_view text, int32_t styleIndex, bool plainFlag);
// Width of the text laid out with the metrics (layout flags clear).
float MeasureText(std::string_view text, const float glyphSize[4], float advance, const float rubySize[4],
                  float linePitch);
// Every language but Japanese: the text word-wrapped to the width by the main font scaled for the style;
// Japanese: the text unchanged.
void WrapTextStyled(std::string& out, std::string_view text, int16_t width, int32_t styleIndex);

} // namespace Vantor::Velk::Menu
