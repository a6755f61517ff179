#include "engine/graphics/ViewState.h"

#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/RenderCommandPackets.h"

#include <cmath>
#include <numbers>

namespace Vantor {

namespace {

Matrix44 Rows(const float rows[4][4]) {
    Matrix44 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.m[r][c] = rows[r][c];
        }
    }
    return result;
}

Matrix44 LookAtOf(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz) {
    const float eye[3] = {ex, ey, ez};
    const float target[3] = {tx, ty, tz};
    const float up[3] = {ux, uy, uz};
    return Matrix44::LookAt(eye, target, up);
}

Matrix44 ProjectedMapBias() {
    constexpr float kCentre = 0.5f + 1.0f / 2048.0f;
    const float rows[4][4] = {{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 1, 0}, {kCentre, kCentre, 0, 1}};
    return Rows(rows);
}

float RowLength(const Matrix44& matrix, int row) {
    const float* r = matrix.m[row];
    return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// Transforms a point (w = 1) as a row vector.
Vector4 TransformPoint(const Vector4& p, const Matrix44& m) {
    Vector4 out;
    float* lanes[4] = {&out.x, &out.y, &out.z, &out.w};
    for (int c = 0; c < 4; ++c) {
        *lanes[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
    }
    return out;
}

Vector4 AmbientTerm(const Vector4& a, const Vector4& b, const Vector4& c, float wa, float wb, float wc, float scale) {
    Vector4 out;
    out.x = (a.x * a.w * wa + b.x * b.w * wb + c.x * c.w * wc) * scale;
    out.y = (a.y * a.w * wa + b.y * b.w * wb + c.y * c.w * wc) * scale;
    out.z = (a.z * a.w * wa + b.z * b.w * wb + c.z * c.w * wc) * scale;
    out.w = 1.0f;
    return out;
}

namespace Register {
constexpr uint32_t kTransform = 0;
constexpr uint32_t kAmbientOcclusionColour = 40;
constexpr uint32_t kDepthFade = 44;
constexpr uint32_t kProjectionScale = 45;
constexpr uint32_t kFogRanges = 50;
constexpr uint32_t kFog = 51;
constexpr uint32_t kPixelOption = 7;
constexpr uint32_t kFogColourA = 8;
constexpr uint32_t kFogColourB = 9;
constexpr uint32_t kFadeColours = 10;
constexpr uint32_t kIntProjectionScale = 2;
constexpr uint32_t kIntAmbientOcclusion = 3;
constexpr uint32_t kIntFog = 2;
constexpr uint32_t kIntPixelOption = 3;
constexpr uint32_t kIntDepthFade = 4;
} // namespace Register

void PixelInt(const PacketSink& sink, uint32_t reg, int32_t value) {
    RenderPackets::WriteSetPixelIntConstants(*sink.writer, reg, &value, 1);
}

void VertexVector(const PacketSink& sink, uint32_t reg, const Vector4& v) {
    const float data[4] = {v.x, v.y, v.z, v.w};
    sink.SetVertexConstants(reg, data, 1);
}

void PixelVector(const PacketSink& sink, uint32_t reg, const Vector4& v) {
    const float data[4] = {v.x, v.y, v.z, v.w};
    sink.SetPixelConstants(reg, data, 1);
}

} // namespace

void ViewState::ResetViewState() {
    constexpr float kPi = std::numbers::pi_v<float>;
    world = Matrix44::Identity();
    view = LookAtOf(7, 4, 7, 0, 0, 0, 0, 1, 0);
    projection = Matrix44::Perspective(kPi / 4.0f, 16.0f / 9.0f, 0.1f, 1000.0f);
    SetScreenSize(1280, 720);
    secondProjection = projection;
    previousWorld = world;
    previousView = view;
    previousProjection = projection;
    for (int i = 0; i < 4; ++i) {
        lightDirections[i] = {0, -1, 0, 0};
        lightDiffuse[i] = i == 0 ? Vector4{1, 1, 1, 1} : Vector4{0, 0, 0, 1};
        lightSpecular[i] = lightDiffuse[i];
        userFlags[i] = 0;
        colourOverrides[i] = {};
        scrollOverrides[i] = {};
    }
    overrideMask = 0;
    ambientA = {0.8f, 0.8f, 0.8f, 1};
    ambientB = {0.5f, 0.5f, 0.5f, 1};
    ambientC = {0.2f, 0.2f, 0.2f, 1};
    for (Vector4& term : ambientTerms) {
        term = {};
    }
    rimColour = {1, 1, 1, 1};
    rimLow = 0.0f;
    rimHigh = 1.0f;
    edgeOverrideOn = 0;
    edgeFactor = 0.0f;
    edgeColour = {1, 1, 1, 1};
    brushOverrideOn = 0;
    brushFactor = 0.0f;
    brushValues = {6, 3, 6, 3};
    fogOn = 0;
    fogStart = 10.0f;
    fogEnd = 200.0f;
    fogColourA = {0.7f, 0.6f, 0.5f, 1};
    fogColourB = {0.5f, 0.6f, 0.7f, 1};
    fog2Start = -999.0f;
    fog2End = -1000.0f;
    fog3Start = 10.0f;
    fog3End = 200.0f;
    elapsedTime = {};
    projectedMapLightView = LookAtOf(0, 0, 0, 0, 5, 0, 0, 0, 1);
    projectedMapLightProjection = Matrix44::Perspective(kPi / 4.0f, 1.0f, 1.0f, 20.0f);
    projectedMapBias = ProjectedMapBias();
    shadowMapLightView = projectedMapLightView;
    shadowMapLightProjection = projectedMapLightProjection;
    shadowMapBias = projectedMapBias;
    fadeVectors[0] = {1, 1, 1, 0};
    fadeVectors[1] = {0, 0, 0, 1};
    fadeVectors[2] = {0, 0, 0, 1};
    ambientOcclusionColour = {0, 0, 0, 1};
    sceneVector = {1, 1, 1, 1};
    const float scene[16] = {1024, 1.0f / 1024.0f, 0.001f, 1,    0.5f, 0.5f, 0.5f, 0, 5, 10,
                             20,   1000,           0.5f,   0.5f, 0.5f, 1};
    for (int i = 0; i < 16; ++i) {
        sceneValues[i] = scene[i];
    }
    projectionScalePoint = {0, 0, 0, 1};
    skinningFlag = 0;
    ambientOcclusionFlag = 0;
    projectionScaleFlag = 0;
    pixelOption = {1, 1, 1, 1};
    depthFadeNear = 0.1f;
    depthFadeFar = 10.0f;
    glareOutput = 0;
    depthFadeOn = 0;
    matrixDirty = ViewDirty::kAllMatrices;
    ambientDirty = ViewDirty::kAllAmbient;
    matrixStack.clear();
    matrixStack.shrink_to_fit();
    cachedWorldView = Matrix44::Identity();
    cachedWorldViewProjection = Matrix44::Identity();
    cachedProjectedMapLight = Matrix44::Identity();
    cachedShadowMapLight = Matrix44::Identity();
    trailing[0] = 1.0f;
    trailing[1] = 1000.0f;
}

void ViewState::SetScreenSize(int32_t width, int32_t height) {
    const int32_t w = width > 0 ? width : 1;
    const int32_t h = height > 0 ? height : 1;
    screenWidth = static_cast<uint32_t>(w);
    screenHeight = static_cast<uint32_t>(h);
    const float rows[4][4] = {
        {2.0f / static_cast<float>(w), 0, 0, -1}, {0, -2.0f / static_cast<float>(h), 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    screenTransform = Rows(rows);
}

void ViewState::UpdateAmbientTerms() {
    if ((ambientDirty & 1u) != 0) {
        ambientTerms[0] = AmbientTerm(ambientA, ambientB, ambientC, 1.0f, -2.0f, 1.0f, 0.25f);
    }
    if ((ambientDirty & 2u) != 0) {
        ambientTerms[1] = AmbientTerm(ambientA, ambientB, ambientC, 1.0f, 0.0f, -1.0f, 0.5f);
    }
    if ((ambientDirty & 4u) != 0) {
        ambientTerms[2] = AmbientTerm(ambientA, ambientB, ambientC, 1.0f, 2.0f, 1.0f, 0.25f);
    }
    ambientDirty &= ~ViewDirty::kAllAmbient;
}

const Matrix44& ViewState::GetWorldView() {
    if ((matrixDirty & ViewDirty::kWorldView) != 0) {
        cachedWorldView = world * view;
        matrixDirty &= ~ViewDirty::kWorldView;
    }
    return cachedWorldView;
}

void GetWorldViewProjectionTransposed(ViewState& state, Matrix44* out) {
    if ((state.matrixDirty & ViewDirty::kWorldViewProjection) != 0) {
        state.cachedWorldViewProjection = state.world * state.view * state.projection;
        state.matrixDirty &= ~ViewDirty::kWorldViewProjection;
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[r][c] = state.cachedWorldViewProjection.m[c][r];
        }
    }
}

void GetWorldViewTransposed(ViewState& state, Matrix44* out) {
    *out = state.GetWorldView().Transpose();
}

const Matrix44& GetLightViewProjectionPM(ViewState& state) {
    if ((state.matrixDirty & ViewDirty::kProjectedMapLight) != 0) {
        state.cachedProjectedMapLight = state.projectedMapLightView * state.projectedMapLightProjection;
        state.matrixDirty &= ~ViewDirty::kProjectedMapLight;
    }
    return state.cachedProjectedMapLight;
}

const Matrix44& GetLightViewProjectionSM(ViewState& state) {
    if ((state.matrixDirty & ViewDirty::kShadowMapLight) != 0) {
        state.cachedShadowMapLight = state.shadowMapLightView * state.shadowMapLightProjection;
        state.matrixDirty &= ~ViewDirty::kShadowMapLight;
    }
    return state.cachedShadowMapLight;
}

void ViewState::UploadWorldViewProjection() {
    Matrix44 transposed;
    GetWorldViewProjectionTransposed(*this, &transposed);
    sink->SetVertexConstants(Register::kTransform, &transposed.m[0][0], 4);
}

void ViewState::UploadScreenTransform() {
    sink->SetVertexConstants(Register::kTransform, &screenTransform.m[0][0], 4);
}

void ViewState::UploadAmbientOcclusion() {
    sink->SetVertexIntConstants(Register::kIntAmbientOcclusion, &ambientOcclusionFlag, 1);
    VertexVector(*sink, Register::kAmbientOcclusionColour, ambientOcclusionColour);
}

void ViewState::UploadProjectionScale() {
    sink->SetVertexIntConstants(Register::kIntProjectionScale, &projectionScaleFlag, 1);
    if (projectionScaleFlag == 0) {
        return;
    }
    const Vector4& p = projectionScalePoint;
    const float z = p.x * view.m[0][2] + p.y * view.m[1][2] + p.z * view.m[2][2] + view.m[3][2];
    if (z > 0.0f) {
        VertexVector(*sink, Register::kProjectionScale, {1.0f / z, 1.0f / z, 0.0f, p.w});
    }
}

void ViewState::SetPixelOption(int32_t on) {
    PixelInt(*sink, Register::kIntPixelOption, on);
    if (on != 0) {
        PixelVector(*sink, Register::kPixelOption, pixelOption);
    }
}

void ViewState::SetDepthFade(int32_t on) {
    PixelInt(*sink, Register::kIntDepthFade, on);
    if (on != 0) {
        const float range = depthFadeFar - depthFadeNear;
        VertexVector(*sink, Register::kDepthFade, {depthFadeNear, range, depthFadeFar / range, -1.0f / range});
    }
}

void ViewState::UploadFadeColors() {
    for (uint32_t i = 0; i < 3; ++i) {
        PixelVector(*sink, Register::kFadeColours + i, fadeVectors[i]);
    }
}

void ViewState::UploadFog() {
    PixelInt(*sink, Register::kIntFog, fogOn);
    const float range = fogEnd - fogStart;
    VertexVector(*sink, Register::kFog, {fogStart, fogEnd, fogEnd / range, -1.0f / range});
    const float range2 = fog2End - fog2Start;
    const float range3 = fog3End - fog3Start;
    VertexVector(*sink, Register::kFogRanges, {fog2End / range2, -1.0f / range2, fog3End / range3, -1.0f / range3});
    PixelVector(*sink, Register::kFogColourA, fogColourA);
    PixelVector(*sink, Register::kFogColourB, fogColourB);
}

int32_t ViewState::PopMatrix(Matrix44* out) {
    if (matrixStack.empty()) {
        return 0;
    }
    *out = matrixStack.back();
    matrixStack.pop_back();
    if (matrixStack.empty()) {
        matrixStack.shrink_to_fit();
    }
    return 1;
}

void ViewState::PushMatrix(const Matrix44& matrix) {
    matrixStack.push_back(matrix);
}

int32_t TestBoundsInView(Vector4* outPoint, const Matrix44& world, const Matrix44& view, const ViewFrustum& frustum,
                         const ViewBounds& bounds) {
    const Vector4 p = TransformPoint(TransformPoint(bounds.centre, world), view);
    *outPoint = p;
    const float ex = (bounds.maximum.x - bounds.minimum.x) * RowLength(world, 0);
    const float ey = (bounds.maximum.y - bounds.minimum.y) * RowLength(world, 1);
    const float ez = (bounds.maximum.z - bounds.minimum.z) * RowLength(world, 2);
    const float r = std::sqrt(ex * ex + ey * ey + ez * ez);
    return TestSphereInView(p, r, bounds.maximum.w, frustum);
}

int32_t TestSphereInView(const Vector4& p, float r, float margin, const ViewFrustum& frustum) {
    const float nearGap = p.z - frustum.nearDistance + r;
    if (nearGap < 0.0f) {
        return 0;
    }
    const float farGap = p.z - frustum.farDistance - r;
    if (farGap > 0.0f) {
        return 0;
    }
    const float hc = frustum.horizontalPlane[0];
    const float hs = frustum.horizontalPlane[1];
    const float vc = frustum.verticalPlane[0];
    const float vs = frustum.verticalPlane[1];
    float sides[4] = {p.z * hs - hc * p.x, p.z * hs + hc * p.x, p.z * vs - vc * p.y, p.z * vs + vc * p.y};
    if (frustum.fieldOfView < 0.0f) {
        sides[0] += hc * frustum.nearWidth * 0.5f;
        sides[1] += hc * frustum.nearWidth * 0.5f;
        sides[2] += vc * frustum.nearHeight * 0.5f;
        sides[3] += vc * frustum.nearHeight * 0.5f;
    }
    const float r2 = r * r;
    bool clear = true;
    for (float d : sides) {
        if (d < 0.0f && d * d >= r2) {
            return 0;
        }
        if (d * d < r2) {
            clear = false;
        }
    }
    return clear && nearGap >= margin && farGap <= -margin ? 1 : -1;
}

ViewSettings::ViewSettings() {
    frustum.nearWidth = 0.14727594f;
    frustum.nearHeight = 0.08284271f;
    frustum.nearDistance = 0.1f;
    frustum.farDistance = 1000.0f;
    frustum.UpdateSidePlanes();
    frustum.aspect = 16.0f / 9.0f;
    frustum.fieldOfView = std::numbers::pi_v<float> / 4.0f;
}

} // namespace Vantor
