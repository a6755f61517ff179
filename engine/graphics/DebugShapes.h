#pragma once
// Vertex layouts, the technique table and the projection builder of the immediate-mode debug
// shapes and screen rectangles (the drawing operations are static members of
// Kestra::EmDrawContext, DrawContext.h).

#include "engine/graphics/DebugFont.h"

#include <cstdint>

namespace Vantor {

struct Matrix44;

// 16 bytes: position, then colour as ARGB (alpha in the top byte).
struct DebugDrawVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
};
static_assert(sizeof(DebugDrawVertex) == 16);

// 20 bytes: position and one texture coordinate.
struct TexturedRectVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(TexturedRectVertex) == 20);

// 24 bytes: position, colour (ARGB), texture coordinate (the debug font's vertex).
using TexturedColorRectVertex = DebugFontVertex;

// Kinds of BindDebugTechnique and the built-in techniques they name.
namespace DebugTechnique {
constexpr int32_t kWhite = 0;
constexpr int32_t kColor = 1;
constexpr int32_t kDecal = 2;
constexpr int32_t kDecalColor = 3;
constexpr int32_t kCount = 4;
// The technique name of a kind, null outside 0..3.
const char* NameOf(int32_t kind);
} // namespace DebugTechnique

// Built-in vertex formats the rectangles bind.
namespace DebugVertexFormat {
constexpr int32_t kPositionColor = 1;
constexpr int32_t kPositionTexture = 2;
} // namespace DebugVertexFormat

// Direct3D 11 topology numbers the shapes draw with.
namespace DebugTopology {
constexpr uint32_t kLineList = 2;
constexpr uint32_t kLineStrip = 3;
constexpr uint32_t kTriangleList = 4;
constexpr uint32_t kTriangleStrip = 5;
} // namespace DebugTopology

// The off-centre orthographic projection (row vectors, depth 0..1) into *out.
void MakeOrthoOffCenter(Matrix44* out, float left, float right, float bottom, float top, float nearDepth,
                        float farDepth);

} // namespace Vantor
