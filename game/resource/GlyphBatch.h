#pragma once
// The glyph vertex batch of a bitmap font: a fixed buffer of 300 vertices that collects the quads of
// the glyphs being drawn, turns each quad into two triangles and emits them as one user-vertex draw
// per flush into the draw context of the current view. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

// A glyph vertex, 28 bytes: position, texture coordinates, colour and the channel mask that the
// multi-channel font techniques read as a second colour.
struct GlyphVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t colour = 0;
    uint32_t channelMask = 0;
};
static_assert(sizeof(GlyphVertex) == 28);

class GlyphBatch {
public:
    static constexpr uint32_t kCapacity = 300; // a multiple of 6: whole quads fill it exactly
    static constexpr uint32_t kModeQuads = 1;
    static constexpr uint32_t kModeSuppressed = 2;
    static constexpr uint32_t kTriangleList = 4;

    GlyphBatch() = default;
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    // Opens the batch for the context (may be null): quad mode, count and corner 0.
    void Reset(Kestra::EmDrawContext* context);
    // Appends one vertex with the current attributes; nothing while the batch is closed or without a
    // draw context. In quad mode the fourth corner of a quad also appends copies of the first and
    // third corners (A, B, C, D become A, B, C and D, A, C). A quad that would not fit whole
    // flushes before its first corner, so nothing is written past the capacity.
    void AddVertex(float x, float y, float z);
    // Draws what is collected (not in mode 2, not when empty) and closes the batch; the count stays
    // until the next Reset. 0, or -1 without a draw context.
    int32_t Flush();

    bool IsOpen() const { return m_cursor != nullptr; }
    uint32_t GetCount() const { return m_count; }
    const GlyphVertex& GetVertex(uint32_t index) const { return m_vertices[index]; }

    uint32_t mode = kModeQuads;
    uint32_t colour = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t channelMask = 0;

private:
    void Restart();

    std::array<GlyphVertex, kCapacity> m_vertices{};
    GlyphVertex* m_cursor = nullptr;
    uint32_t m_count = 0;
    uint32_t m_corner = 0;
    Kestra::EmDrawContext* m_context = nullptr;
};

} // namespace Vantor::Velk
