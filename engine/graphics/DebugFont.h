#pragma once
// A minimal bitmap-font text drawer for debug screens: glyph metrics from a binary BMFont
// (version 3) file, one line of 8-bit text drawn as textured quads through a render command
// context. Used by the thread that records the context.

#include <cstdint>

namespace Vantor {

class GpuObject;
class RenderCommandContext;

struct DebugFontGlyph {
    uint16_t x = 0;
    uint16_t y = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

// A vertex of the drawn text (24 bytes).
struct DebugFontVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(DebugFontVertex) == 24);

class DebugFont {
public:
    static constexpr int32_t kBadData = -4;
    static constexpr float kPenStart = 50.0f;

    // Reads the font file: 0, or kBadData for null data, data without the "BMF" magic and version
    // 3, a block that runs past the data or a common block under 8 bytes (checked before any glyph
    // changes). Glyphs the file does not name keep their contents; ids from 256 on are ignored.
    int32_t Load(const void* data, uint32_t length);
    // Draws one line at height y from x = 50: the texture (when set) at pixel slot 0, then six
    // vertices per character in the command stream and one triangle-list draw. Nothing for null or
    // empty text or without a render context.
    void DrawText(float y, const char* text);

    RenderCommandContext* renderContext = nullptr; // used, not owned
    GpuObject* texture = nullptr;                  // used, not owned
    int32_t scaleWidth = 1;
    int32_t scaleHeight = 1;
    int32_t reserved = 1;
    int32_t lineHeight = 1;
    DebugFontGlyph glyphs[256];
    float scale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

} // namespace Vantor
