#pragma once
// The shader-visible state of one view: transforms, lights, ambient terms, fog, shadow-light
// matrices and scene values, with cached matrix products and a matrix stack; and the view settings
// block (view flags and camera frustum). Uploads go through the view's packet sink. A view state
// belongs to its draw context and the thread drawing that view; it has no lock.

#include "engine/core/Matrix44.h"
#include "engine/graphics/Frustum.h"

#include <cstdint>
#include <cstddef>
#include <deque>

namespace Vantor {

class PacketSink;
class RenderCommandContext;

// Matrix dirty bits: whoever changes an input sets the bits of the products depending on it.
namespace ViewDirty {
constexpr uint32_t kWorldView = 1;
constexpr uint32_t kWorldViewProjection = 2;
constexpr uint32_t kProjectedMapLight = 4;
constexpr uint32_t kShadowMapLight = 8;
// The projection changed: the near and far distances derived from it are stale.
constexpr uint32_t kProjection = 0x10;
constexpr uint32_t kAllMatrices = 31;
constexpr uint32_t kAllAmbient = 7;
} // namespace ViewDirty

// A bounds record: centre, minimum and maximum corners in 16-byte slots; max.w is a margin.
struct ViewBounds {
    Vector4 centre;
    Vector4 minimum;
    Vector4 maximum;
};

class ViewState {
public:
    ViewState() { ResetViewState(); }

    // Every default, screen size 1280 x 720, dirty words 31 and 7, empty matrix stack, identity
    // caches. The sink and context pointers are kept.
    void ResetViewState();
    // Stores the size (a non-positive side is taken as 1) and rebuilds the screen transform.
    void SetScreenSize(int32_t width, int32_t height);
    // Recomputes the ambient terms whose dirty bits are set.
    void UpdateAmbientTerms();

    // The uploads below write through `sink`, which must be set.
    void UploadWorldViewProjection();
    void UploadScreenTransform();
    void UploadAmbientOcclusion();
    void UploadProjectionScale();
    void SetPixelOption(int32_t on);
    void SetDepthFade(int32_t on);
    void UploadFadeColors();
    void UploadFog();

    // The cached world x view, recomputed first when its dirty bit is set (the bit is then cleared).
    const Matrix44& GetWorldView();

    // 0 when the stack is empty (out unchanged); otherwise pops the last matrix into out and
    // returns 1.
    int32_t PopMatrix(Matrix44* out);
    void PushMatrix(const Matrix44& matrix);
    size_t MatrixStackSize() const { return matrixStack.size(); }

    Matrix44 world;
    Matrix44 view;
    Matrix44 projection;
    Matrix44 screenTransform;
    Matrix44 secondProjection;
    Matrix44 previousWorld;
    Matrix44 previousView;
    Matrix44 previousProjection;
    Vector4 lightDirections[4];
    Vector4 lightDiffuse[4];
    Vector4 lightSpecular[4];
    Vector4 ambientA;
    Vector4 ambientB;
    Vector4 ambientC;
    Vector4 ambientTerms[3];
    Vector4 rimColour;
    float rimLow = 0.0f;
    float rimHigh = 1.0f;
    int32_t edgeOverrideOn = 0;
    float edgeFactor = 0.0f;
    Vector4 edgeColour;
    int32_t brushOverrideOn = 0;
    float brushFactor = 0.0f;
    Vector4 brushValues;
    int32_t fogOn = 0;
    float fogStart = 10.0f;
    float fogEnd = 200.0f;
    Vector4 fogColourA;
    Vector4 fogColourB;
    float fog2Start = -999.0f;
    float fog2End = -1000.0f;
    float fog3Start = 10.0f;
    float fog3End = 200.0f;
    Vector4 elapsedTime;
    int32_t userFlags[4] = {};
    Vector4 colourOverrides[4];
    Vector4 scrollOverrides[4];
    // Bit i (0-7) replaces material colour i by colour override i (0-3 only exist), bit 16 + i
    // (0-3) material scroll i by scroll override i.
    uint32_t overrideMask = 0;
    Matrix44 projectedMapLightView;
    Matrix44 projectedMapLightProjection;
    Matrix44 projectedMapBias;
    Matrix44 shadowMapLightView;
    Matrix44 shadowMapLightProjection;
    Matrix44 shadowMapBias;
    Vector4 fadeVectors[3];
    Vector4 ambientOcclusionColour;
    Vector4 sceneVector;
    float sceneValues[16] = {};
    Vector4 projectionScalePoint;
    int32_t skinningFlag = 0;
    int32_t ambientOcclusionFlag = 0;
    int32_t projectionScaleFlag = 0;
    Vector4 pixelOption;
    float depthFadeNear = 0.1f;
    float depthFadeFar = 10.0f;
    // Whether glare-marked materials write the glare output (with pixelOption as its constant) and
    // whether depth fade is on (between depthFadeNear and depthFadeFar).
    int32_t glareOutput = 0;
    int32_t depthFadeOn = 0;
    uint32_t screenWidth = 1280;
    uint32_t screenHeight = 720;
    const PacketSink* sink = nullptr;               // used, not owned
    RenderCommandContext* commandContext = nullptr; // used, not owned
    uint32_t matrixDirty = ViewDirty::kAllMatrices;
    uint32_t ambientDirty = ViewDirty::kAllAmbient;
    std::deque<Matrix44> matrixStack;
    Matrix44 cachedWorldView;
    Matrix44 cachedWorldViewProjection;
    Matrix44 cachedProjectedMapLight;
    Matrix44 cachedShadowMapLight;
    float trailing[2] = {1.0f, 1000.0f};
    // The near and far distances last derived from the projection (valid while kProjection is clear).
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// The cached W x V x P (recomputed when its dirty bit is set, which is then cleared), written
// transposed: out row k = column k.
void GetWorldViewProjectionTransposed(ViewState& state, Matrix44* out);

// The cached W x V written transposed (the same cache and dirty bit as ViewState::GetWorldView).
void GetWorldViewTransposed(ViewState& state, Matrix44* out);
// The cached light view x light projection of the projected-map and the shadow-map light
// (dirty bits 4 and 8), untransposed.
const Matrix44& GetLightViewProjectionPM(ViewState& state);
const Matrix44& GetLightViewProjectionSM(ViewState& state);

// 1 inside, -1 intersecting, 0 outside. The bounds centre transformed by world then view is
// written to outPoint.
int32_t TestBoundsInView(Vector4* outPoint, const Matrix44& world, const Matrix44& view, const ViewFrustum& frustum,
                         const ViewBounds& bounds);
// The same test for a sphere whose centre is given in view space: 1 inside (by at least `margin`
// from the near and far planes), -1 intersecting, 0 outside.
int32_t TestSphereInView(const Vector4& centre, float radius, float margin, const ViewFrustum& frustum);

// The per-view settings: feature flags and the camera frustum.
struct ViewSettings {
    uint32_t flags = 0x87;
    uint64_t words[2] = {};
    uint32_t word0 = 0;
    uint32_t word1 = 7;
    ViewFrustum frustum;
    Matrix44 matrix = Matrix44::Identity();
    int32_t value = 4; // the render mode word
    // What the post-effect chain hands the scene's shaders: two switches and the scene block
    // (colour, factor, range start and end).
    int32_t switches[2] = {};
    float sceneColour[3] = {};
    float sceneFactor = 0.0f;
    float sceneRangeStart = 0.0f;
    float sceneRangeEnd = 0.0f;

    ViewSettings();
};

} // namespace Vantor
