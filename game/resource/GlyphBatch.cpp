#include "game/resource/GlyphBatch.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

// Vertices a quad occupies once its two copied corners are added.
constexpr uint32_t kGlyphBatchQuadVertices = 6;

} // namespace

void GlyphBatch::Reset(Kestra::EmDrawContext* context) {
    mode = kModeQuads;
    m_count = 0;
    m_corner = 0;
    m_cursor = m_vertices.data();
    m_context = context;
}

void GlyphBatch::Restart() {
    Flush();
    m_count = 0;
    m_corner = 0;
    m_cursor = m_vertices.data();
}

void GlyphBatch::AddVertex(float x, float y, float z) {
    if (m_cursor == nullptr || m_context == nullptr) {
        return;
    }
    const bool quads = mode == kModeQuads;
    // A quad starts only where all six of its vertices fit; a single vertex only where it fits.
    const uint32_t needed = quads && m_corner == 0 ? kGlyphBatchQuadVertices : 1;
    if (m_count + needed > kCapacity) {
        Restart();
    }
    *m_cursor++ = GlyphVertex{x, y, z, u, v, colour, channelMask};
    ++m_count;
    if (!quads) {
        return;
    }
    m_corner = (m_corner + 1) % 4;
    if (m_corner == 0 && m_count + 2 <= kCapacity) {
        const GlyphVertex first = m_cursor[-4];
        const GlyphVertex third = m_cursor[-2];
        *m_cursor++ = first;
        *m_cursor++ = third;
        m_count += 2;
    }
}

int32_t GlyphBatch::Flush() {
    if (m_context == nullptr) {
        return -1;
    }
    CommandWriter* writer = m_context->commandContext.GetWriter();
    if (m_count != 0 && mode != kModeSuppressed && writer != nullptr) {
        const uint32_t bytes = m_count * static_cast<uint32_t>(sizeof(GlyphVertex));
        void* vertexData = writer->AllocateAligned(bytes, 16);
        if (vertexData != nullptr) {
            std::memcpy(vertexData, m_vertices.data(), bytes);
            RenderPackets::WriteDrawUser(*writer, kTriangleList, m_count / 3, sizeof(GlyphVertex), vertexData);
        }
    }
    m_cursor = nullptr;
    return 0;
}

} // namespace Vantor::Velk
