#pragma once
// The draw context every drawing routine receives, one per view: the view's shader state, its
// render command context and its view settings. Belongs to the thread drawing that view.

#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/ViewState.h"

#include <array>
#include <cstdint>

namespace Vantor {

class MaterialSet;
class TexturePack;

// What model drawing does for a context (EmDrawContext::modelDrawFlags).
namespace ModelDrawFlag {
constexpr uint32_t kBindTextures = 1u << 0;
constexpr uint32_t kExternalMaterials = 1u << 1; // use currentMaterialSet
constexpr uint32_t kCull = 1u << 3;
constexpr uint32_t kPreviousPose = 1u << 5; // also the previous world matrix and skinning palette
constexpr uint32_t kTargetTexture = 1u << 9; // bind the render target's texture (targetTextureHandle)
} // namespace ModelDrawFlag

} // namespace Vantor

namespace Vantor::Kestra {

class EmDrawContext {
public:
    // Defaults everywhere; the view state uploads through this context's command context.
    EmDrawContext() {
        viewState.commandContext = &commandContext;
        viewState.sink = &commandContext.GetSink();
    }
    EmDrawContext(const EmDrawContext&) = delete;
    EmDrawContext& operator=(const EmDrawContext&) = delete;

    void* devicePointers[2] = {}; // in context 0: the graphics device's native pair (not owned)
    ViewState viewState;
    RenderCommandContext commandContext;
    ViewSettings viewSettings;
    int32_t viewIndex = 0;
    MaterialSet* currentMaterialSet = nullptr; // the set the current draws take materials from (not owned)
    TexturePack* currentTexturePack = nullptr; // the pack the current draws take textures from (not owned)
    // Layers that materials move post-effect and blended draws into (entries 34-46; -1: none).
    std::array<int32_t, 47> bucketTable = MakeEmptyBucketTable();

    // Model drawing: the work it does (ModelDrawFlag bits); the eight material parameters a pose
    // buffer's material record overrides and whether it did; the default material list entry for
    // draws without the external set; 1 while the world matrix is the pose's own (skinned); the
    // render target (handle, 0: none) and slot whose texture kTargetTexture binds.
    uint32_t modelDrawFlags = 0;
    Vector4 materialParameters[8];
    int32_t materialParametersOverride = 0;
    int32_t defaultMaterialIndex = 0;
    int32_t worldFromPose = 0;
    // The animation channel of the material drawing now (its post-effect bucket bits).
    uint32_t animationChannel = 0;
    uint32_t targetTextureHandle = 0;
    uint32_t targetTextureSlot = 0;

    // What model drawing culls against: true when culling is on (ModelDrawFlag::kCull); the
    // frustum and the view matrix are then copied out.
    bool GetCullingSetup(ViewFrustum* frustum, Matrix44* view) const {
        if ((modelDrawFlags & ModelDrawFlag::kCull) == 0) {
            return false;
        }
        *frustum = viewSettings.frustum;
        *view = viewState.view;
        return true;
    }

    // Immediate-mode debug shapes and screen rectangles (DebugShapes.cpp). Each takes its vertices
    // from the frame's command data and appends packets; a null context, or one without a writer,
    // draws nothing. The wire shapes only draw: the caller binds a technique and a transform first.
    // Colours are ARGB; rectangles are left, top, right, bottom in target pixels, texture
    // rectangles u0, v0, u1, v1, and four colours go top-left, top-right, bottom-right, bottom-left.
    // Refreshes the per-draw constants (the view state's projection-scale upload), then binds the
    // technique of the kind; a technique the registry lacks binds nothing (reported once).
    static void BindDebugTechnique(EmDrawContext* context, int32_t kind);
    // Uploads world x view x projection (transposed) at vertex register 0 for a world of
    // `matrix` x (the current world, or identity); the world itself is left as it was.
    static void SetDebugTransform(EmDrawContext* context, bool useCurrentWorld, const Matrix44* matrix);
    static void DrawAxes(EmDrawContext* context);
    static void DrawGrid(EmDrawContext* context, const Vector4& axisA, const Vector4& axisB, const Vector4& centre,
                         uint32_t colour);
    static void DrawUnitBox(EmDrawContext* context);
    static void DrawLine(EmDrawContext* context, const Vector4& a, const Vector4& b);
    static void DrawArrow(EmDrawContext* context, const float origin[3], const Vector4& vector, uint32_t colour);
    // N segments; N = 0 draws nothing.
    static void DrawCircle(EmDrawContext* context, const Vector4& centre, const Vector4& axis1, const Vector4& axis2,
                           uint32_t colour, uint32_t segments);
    // Three circles; nothing unless 1 <= segments <= 32.
    static void DrawSphere(EmDrawContext* context, const Vector4& centre, float radius, uint32_t colour,
                           uint32_t segments);
    // `axis` runs from the apex to the base centre.
    static void DrawCone(EmDrawContext* context, const Vector4& apex, const Vector4& axis, float radius,
                         uint32_t colour);
    static void DrawColorRect(EmDrawContext* context, const float rect[4], const uint32_t colours[4]);
    static void DrawTexturedRect(EmDrawContext* context, const float rect[4], const float texRect[4]);
    // Binds "Decal", vertex format 2 and the screen projection, then DrawTexturedRect.
    static void DrawTexturedScreenRect(EmDrawContext* context, const float rect[4], const float texRect[4]);
    static void DrawTexturedColorRect(EmDrawContext* context, const float rect[4], const float texRect[4],
                                      const uint32_t colours[4]);
    // Binds "Color", vertex format 1 and the screen projection, then a rectangle over the target.
    static void FillScreenGradient(EmDrawContext* context, const uint32_t colours[4]);
    // FillScreenGradient with one colour at all four corners.
    static void DrawFullScreenQuad(EmDrawContext* context, uint32_t colour);

private:
    static constexpr std::array<int32_t, 47> MakeEmptyBucketTable() {
        std::array<int32_t, 47> table{};
        table.fill(-1);
        return table;
    }
};

} // namespace Vantor::Kestra
