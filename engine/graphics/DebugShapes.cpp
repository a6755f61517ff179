#include "engine/graphics/DebugShapes.h"

#include "engine/core/Log.h"
#include "engine/core/Matrix44.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/VertexFormatList.h"
#include "engine/graphics/ViewState.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace Vantor {

namespace {

constexpr uint32_t kDebugShapeRed = 0xFFFF0000u;
constexpr uint32_t kDebugShapeGreen = 0xFF00FF00u;
constexpr uint32_t kDebugShapeBlue = 0xFF0000FFu;
constexpr uint32_t kDebugShapeWhite = 0xFFFFFFFFu;
constexpr uint32_t kDebugShapeMagenta = 0xFFFF00FFu;
constexpr uint32_t kDebugShapeMaxSphereSegments = 32;
constexpr uint32_t kDebugShapeConeLines = 8;

struct DebugShapePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

DebugShapePoint DebugShapeAdd(DebugShapePoint a, DebugShapePoint b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

DebugShapePoint DebugShapeScale(DebugShapePoint a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

DebugShapePoint DebugShapeOf(const Vector4& v) {
    return {v.x, v.y, v.z};
}

float DebugShapeLength(DebugShapePoint a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// (0, v.z, -v.y) normalised, or (0, 1, 0) when v.y and v.z are both zero.
DebugShapePoint DebugShapeSideOf(DebugShapePoint v) {
    if (v.y == 0.0f && v.z == 0.0f) {
        return {0.0f, 1.0f, 0.0f};
    }
    const DebugShapePoint side{0.0f, v.z, -v.y};
    return DebugShapeScale(side, 1.0f / DebugShapeLength(side));
}

DebugDrawVertex DebugShapeVertex(DebugShapePoint p, uint32_t colour) {
    return {p.x, p.y, p.z, colour};
}

// Frame command data for `count` vertices of type T (16-byte aligned), or null without a writer.
template <typename T>
T* DebugShapeData(Kestra::EmDrawContext* context, uint32_t count) {
    if (context == nullptr) {
        return nullptr;
    }
    CommandWriter* writer = context->commandContext.GetWriter();
    if (writer == nullptr) {
        return nullptr;
    }
    return static_cast<T*>(writer->AllocateAligned(static_cast<uint32_t>(sizeof(T)) * count, 16));
}

void DebugShapeUploadScreen(Kestra::EmDrawContext* context) {
    if (context->commandContext.GetWriter() != nullptr) {
        context->commandContext.GetSink().SetVertexConstants(0, &context->viewState.screenTransform.m[0][0], 4);
    }
}

// Top-left, top-right, bottom-left, bottom-right positions of a rectangle.
void DebugShapeCorners(const float rect[4], float xs[4], float ys[4]) {
    xs[0] = rect[0];
    ys[0] = rect[1];
    xs[1] = rect[2];
    ys[1] = rect[1];
    xs[2] = rect[0];
    ys[2] = rect[3];
    xs[3] = rect[2];
    ys[3] = rect[3];
}

// Colours arrive top-left, top-right, bottom-right, bottom-left; the strip goes TL, TR, BL, BR.
constexpr int kDebugShapeColourOfCorner[4] = {0, 1, 3, 2};

// A textured rectangle strip of vertex type T; colours only for vertices that carry one.
template <typename T>
void DebugShapeTexturedRect(Kestra::EmDrawContext* context, const float rect[4], const float texRect[4],
                            const uint32_t colours[4]) {
    T* v = DebugShapeData<T>(context, 4);
    if (v == nullptr) {
        return;
    }
    float xs[4];
    float ys[4];
    float us[4];
    float vs[4];
    DebugShapeCorners(rect, xs, ys);
    DebugShapeCorners(texRect, us, vs);
    for (int i = 0; i < 4; ++i) {
        v[i] = T{};
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = us[i];
        v[i].v = vs[i];
        if constexpr (std::is_same_v<T, TexturedColorRectVertex>) {
            v[i].colour = colours[kDebugShapeColourOfCorner[i]];
        }
    }
    context->commandContext.Draw(DebugTopology::kTriangleStrip, 2, v, sizeof(T));
}

} // namespace

namespace DebugTechnique {

const char* NameOf(int32_t kind) {
    static constexpr const char* kNames[kCount] = {"White", "Color", "Decal", "DecalColor"};
    return kind >= 0 && kind < kCount ? kNames[kind] : nullptr;
}

} // namespace DebugTechnique

void MakeOrthoOffCenter(Matrix44* out, float left, float right, float bottom, float top, float nearDepth,
                        float farDepth) {
    if (out != nullptr) {
        *out = Matrix44::OrthoOffCenter(left, right, bottom, top, nearDepth, farDepth);
    }
}

} // namespace Vantor

namespace Vantor::Kestra {

void EmDrawContext::BindDebugTechnique(EmDrawContext* context, int32_t kind) {
    const char* name = DebugTechnique::NameOf(kind);
    if (context == nullptr || name == nullptr || context->commandContext.GetWriter() == nullptr) {
        return;
    }
    // The per-draw constants: the projection-scale switch and, when on, its point's scale.
    context->viewState.UploadProjectionScale();
    const TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    const int32_t index = registry.Find(name);
    if (index < 0) {
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true)) {
            LogPrint("Graphics", "debug technique \"%s\" is not registered: nothing bound", name);
        }
        return;
    }
    registry.Bind(*context, index);
}

void EmDrawContext::SetDebugTransform(EmDrawContext* context, bool useCurrentWorld, const Matrix44* matrix) {
    if (context == nullptr || context->commandContext.GetWriter() == nullptr) {
        return;
    }
    ViewState& state = context->viewState;
    const Matrix44 saved = state.world;
    Matrix44 base = useCurrentWorld ? saved : Matrix44::Identity();
    if (matrix != nullptr) {
        base = *matrix * base;
    }
    state.world = base;
    state.matrixDirty |= ViewDirty::kAllMatrices;
    Matrix44 transposed;
    GetWorldViewProjectionTransposed(state, &transposed);
    context->commandContext.GetSink().SetVertexConstants(0, &transposed.m[0][0], 4);
    state.world = saved;
    state.matrixDirty |= ViewDirty::kAllMatrices;
}

void EmDrawContext::DrawAxes(EmDrawContext* context) {
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 6);
    if (v == nullptr) {
        return;
    }
    v[0] = {0.0f, 0.0f, 0.0f, kDebugShapeRed};
    v[1] = {0.1f, 0.0f, 0.0f, kDebugShapeRed};
    v[2] = {0.0f, 0.0f, 0.0f, kDebugShapeGreen};
    v[3] = {0.0f, 0.1f, 0.0f, kDebugShapeGreen};
    v[4] = {0.0f, 0.0f, 0.0f, kDebugShapeBlue};
    v[5] = {0.0f, 0.0f, 0.1f, kDebugShapeBlue};
    context->commandContext.Draw(DebugTopology::kLineList, 3, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawGrid(EmDrawContext* context, const Vector4& axisA, const Vector4& axisB,
                             const Vector4& centre, uint32_t colour) {
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 12);
    if (v == nullptr) {
        return;
    }
    const DebugShapePoint a = DebugShapeOf(axisA);
    const DebugShapePoint b = DebugShapeOf(axisB);
    const DebugShapePoint c = DebugShapeOf(centre);
    int n = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const DebugShapePoint step = pass == 0 ? a : b;
        const DebugShapePoint span = pass == 0 ? b : a;
        for (int s = -1; s <= 1; ++s) {
            const DebugShapePoint mid = DebugShapeAdd(c, DebugShapeScale(step, static_cast<float>(s)));
            v[n++] = DebugShapeVertex(DebugShapeAdd(mid, DebugShapeScale(span, -1.0f)), colour);
            v[n++] = DebugShapeVertex(DebugShapeAdd(mid, span), colour);
        }
    }
    context->commandContext.Draw(DebugTopology::kLineList, 6, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawUnitBox(EmDrawContext* context) {
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 8);
    uint16_t* indices = v != nullptr ? DebugShapeData<uint16_t>(context, 24) : nullptr;
    if (indices == nullptr) {
        return;
    }
    static constexpr float kCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},
                                             {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1}};
    static constexpr uint16_t kEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    for (int i = 0; i < 8; ++i) {
        v[i] = {kCorners[i][0], kCorners[i][1], kCorners[i][2], kDebugShapeGreen};
    }
    for (int i = 0; i < 24; ++i) {
        indices[i] = kEdges[i];
    }
    context->commandContext.DrawIndexed(DebugTopology::kLineList, 8, 12, indices, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawLine(EmDrawContext* context, const Vector4& a, const Vector4& b) {
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 2);
    if (v == nullptr) {
        return;
    }
    v[0] = DebugShapeVertex(DebugShapeOf(a), kDebugShapeWhite);
    v[1] = DebugShapeVertex(DebugShapeOf(b), kDebugShapeMagenta);
    context->commandContext.Draw(DebugTopology::kLineList, 1, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawArrow(EmDrawContext* context, const float origin[3], const Vector4& vector,
                              uint32_t colour) {
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 3);
    if (v == nullptr) {
        return;
    }
    const DebugShapePoint o{origin[0], origin[1], origin[2]};
    const DebugShapePoint d = DebugShapeOf(vector);
    const float length = DebugShapeLength(d);
    const DebugShapePoint barb = DebugShapeScale(DebugShapeSideOf(d), 0.1625f * length);
    v[0] = DebugShapeVertex(o, colour);
    v[1] = DebugShapeVertex(DebugShapeAdd(o, d), colour);
    v[2] = DebugShapeVertex(DebugShapeAdd(DebugShapeAdd(o, DebugShapeScale(d, 0.75f)), barb), colour);
    context->commandContext.Draw(DebugTopology::kLineStrip, 2, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawCircle(EmDrawContext* context, const Vector4& centre, const Vector4& axis1,
                               const Vector4& axis2, uint32_t colour, uint32_t segments) {
    if (segments == 0) {
        return;
    }
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, segments + 1);
    if (v == nullptr) {
        return;
    }
    const DebugShapePoint c = DebugShapeOf(centre);
    const DebugShapePoint e1 = DebugShapeOf(axis1);
    const DebugShapePoint e2 = DebugShapeOf(axis2);
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (uint32_t k = 1; k <= segments; ++k) {
        const float t = static_cast<float>(segments - k) * step;
        v[k] = DebugShapeVertex(
            DebugShapeAdd(c, DebugShapeAdd(DebugShapeScale(e1, std::cos(t)), DebugShapeScale(e2, std::sin(t)))),
            colour);
    }
    v[0] = v[segments];
    context->commandContext.Draw(DebugTopology::kLineStrip, segments, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawSphere(EmDrawContext* context, const Vector4& centre, float radius, uint32_t colour,
                               uint32_t segments) {
    if (context == nullptr || segments < 1 || segments > kDebugShapeMaxSphereSegments) {
        return;
    }
    const Vector4 x{radius, 0.0f, 0.0f, 0.0f};
    const Vector4 y{0.0f, radius, 0.0f, 0.0f};
    const Vector4 z{0.0f, 0.0f, radius, 0.0f};
    DrawCircle(context, centre, y, z, colour, segments);
    DrawCircle(context, centre, z, x, colour, segments);
    DrawCircle(context, centre, x, y, colour, segments);
}

void EmDrawContext::DrawCone(EmDrawContext* context, const Vector4& apex, const Vector4& axis, float radius,
                             uint32_t colour) {
    if (context == nullptr || context->commandContext.GetWriter() == nullptr) {
        return;
    }
    DebugShapePoint d = DebugShapeOf(axis);
    const float length = DebugShapeLength(d);
    if (length != 0.0f) {
        d = DebugShapeScale(d, 1.0f / length);
    }
    const DebugShapePoint u = DebugShapeSideOf(d);
    // d x u: perpendicular to both, of unit length as d and u are.
    const DebugShapePoint w{d.y * u.z - d.z * u.y, d.z * u.x - d.x * u.z, d.x * u.y - d.y * u.x};
    const DebugShapePoint e = DebugShapeScale(u, radius);
    const DebugShapePoint f = DebugShapeScale(w, radius);
    const DebugShapePoint top = DebugShapeOf(apex);
    const DebugShapePoint baseCentre = DebugShapeAdd(top, DebugShapeOf(axis));
    if (radius != 0.0f) {
        DrawCircle(context, Vector4{baseCentre.x, baseCentre.y, baseCentre.z, 0.0f}, Vector4{e.x, e.y, e.z, 0.0f},
                   Vector4{f.x, f.y, f.z, 0.0f}, colour, kDebugShapeConeLines);
    }
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 2 * kDebugShapeConeLines);
    if (v == nullptr) {
        return;
    }
    const float quarter = std::numbers::pi_v<float> / 4.0f;
    for (uint32_t k = 0; k < kDebugShapeConeLines; ++k) {
        const float t = static_cast<float>(k) * quarter;
        v[2 * k] = DebugShapeVertex(top, colour);
        v[2 * k + 1] = DebugShapeVertex(
            DebugShapeAdd(baseCentre, DebugShapeAdd(DebugShapeScale(e, std::sin(t)), DebugShapeScale(f, std::cos(t)))),
            colour);
    }
    context->commandContext.Draw(DebugTopology::kLineList, kDebugShapeConeLines, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawColorRect(EmDrawContext* context, const float rect[4], const uint32_t colours[4]) {
    DebugDrawVertex* v = DebugShapeData<DebugDrawVertex>(context, 4);
    if (v == nullptr) {
        return;
    }
    float xs[4];
    float ys[4];
    DebugShapeCorners(rect, xs, ys);
    for (int i = 0; i < 4; ++i) {
        v[i] = {xs[i], ys[i], 0.0f, colours[kDebugShapeColourOfCorner[i]]};
    }
    context->commandContext.Draw(DebugTopology::kTriangleStrip, 2, v, sizeof(DebugDrawVertex));
}

void EmDrawContext::DrawTexturedRect(EmDrawContext* context, const float rect[4], const float texRect[4]) {
    DebugShapeTexturedRect<TexturedRectVertex>(context, rect, texRect, nullptr);
}

void EmDrawContext::DrawTexturedScreenRect(EmDrawContext* context, const float rect[4], const float texRect[4]) {
    if (context == nullptr) {
        return;
    }
    BindDebugTechnique(context, DebugTechnique::kDecal);
    VertexFormatList::GetInstance().Bind(*context, DebugVertexFormat::kPositionTexture);
    DebugShapeUploadScreen(context);
    DrawTexturedRect(context, rect, texRect);
}

void EmDrawContext::DrawTexturedColorRect(EmDrawContext* context, const float rect[4], const float texRect[4],
                                          const uint32_t colours[4]) {
    DebugShapeTexturedRect<TexturedColorRectVertex>(context, rect, texRect, colours);
}

void EmDrawContext::FillScreenGradient(EmDrawContext* context, const uint32_t colours[4]) {
    if (context == nullptr) {
        return;
    }
    BindDebugTechnique(context, DebugTechnique::kColor);
    VertexFormatList::GetInstance().Bind(*context, DebugVertexFormat::kPositionColor);
    DebugShapeUploadScreen(context);
    const float rect[4] = {0.0f, 0.0f, static_cast<float>(context->viewState.screenWidth),
                           static_cast<float>(context->viewState.screenHeight)};
    DrawColorRect(context, rect, colours);
}

void EmDrawContext::DrawFullScreenQuad(EmDrawContext* context, uint32_t colour) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    FillScreenGradient(context, colours);
}

} // namespace Vantor::Kestra
