#pragma once
// The frame operations of the post-effect chain, its switches, the pass callbacks and the screen
// quads they draw. Every entry point does nothing without a PostEffectHolder and its chain (the
// final pass then draws a plain copy). Records into a draw context only; main thread.

#include <cstdint>

namespace Vantor {
class ViewState;
struct Matrix44;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

namespace PostEffects {

// When the chain runs this frame (forced or requested): re-creates the targets after a resize,
// saves the form draw layer and sets it to 1, enables passes 0, 1, 2, 24 and 25, begins the scene
// pass (layer 1), sets render mode 4 with depth test and write on, and hands the scene parameters
// to the context (switches 0 and 1, colour x scale, factor, range start and end).
void BeginScene(Kestra::EmDrawContext& context);
// The same guard: clears the context's switches, ends the scene pass, runs every enabled pass,
// disables passes 0, 1, 2, 24 and 25 again and puts the form draw layer back (saved value := 12).
void EndScene(Kestra::EmDrawContext& context);
// Depth of field: its switch and passes 14-17 (nothing unless the table has 27 passes).
void SetDepthOfField(int32_t value);
// Afterimage and pass 22, depth of field and passes 14-17, the pass-23 switch and pass 23, passes
// 6-13 and sepia off.
void ResetSwitches();

} // namespace PostEffects

// Pass callbacks: each begins and ends its pass (when the index lies inside the table) around its
// drawing.
void TargetsOnlyPassCallback(Kestra::EmDrawContext& context, int32_t index);
// Technique 52 ("Decal"), a screen quad of the pass's size.
void CopyPassCallback(Kestra::EmDrawContext& context, int32_t index);
// "NineConeFilter", a filter quad stepped by the pass's two filter parameters.
void NineConePassCallback(Kestra::EmDrawContext& context, int32_t index);
// "FocusDOF" with vertex register 43 = (screen width, screen height, near, far), a filter quad.
void FocusDofPassCallback(Kestra::EmDrawContext& context, int32_t index);
// Only with the holder's afterimage switch: skips one frame when asked, else draws the previous
// frame's copy with "SpriteDecalColor", enlarged by the spread on each side, at the opacity.
void AfterimagePassCallback(Kestra::EmDrawContext& context, int32_t index);
// "Sepia2" with the sepia switch, else "Fxaa" (with (W, 2H) in vertex register 243 and pixel
// register 110) with the FXAA switch, else technique 52; then a screen quad.
void FinalPassCallback(Kestra::EmDrawContext& context, int32_t index);

// Screen quads: depth test, depth write and culling off, per-draw value 0, an orthographic
// projection over the target (pixels, y down) in vertex registers 0-3, the vertex format, a
// two-triangle strip; then depth and culling back on.
// Format 2 (x, y, z, u, v), the quad's right edge first.
void DrawScreenQuad(Kestra::EmDrawContext& context, float targetWidth, float targetHeight, float quadWidth,
                    float quadHeight, float top, float topV);
// Format 5 (x, y, z, u, v, colour, extra).
void DrawScreenQuadColored(Kestra::EmDrawContext& context, float targetWidth, float targetHeight, float quadWidth,
                           float quadHeight, float left, float top, float topV, uint32_t colour, uint32_t extra);
// Format 7 (x, y, z, u, v, s, t) with (s, t) = (stepX / quadWidth, stepY / quadHeight).
void DrawFilterQuad(Kestra::EmDrawContext& context, float targetWidth, float targetHeight, float quadWidth,
                    float quadHeight, float stepX, float stepY);

// The near and far distances of a perspective projection (depth 0..1): near = -m32 / m22,
// far = -(near x m22) / (1 - m22).
void ProjectionNearFar(const Matrix44& projection, float* nearDistance, float* farDistance);
// The near and far distances of the state's projection, derived again (and stored) when the
// projection changed since the last call.
void NearFarFromProjection(ViewState& state, float* nearDistance, float* farDistance);

} // namespace Vantor::Velk
