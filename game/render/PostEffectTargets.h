#pragma once
// What a post-effect pass does to the targets at its start or end: bind render targets (or the
// view's back buffer), set a viewport, clear, and bind textures with their samplers. Handles are
// render-target handles (RenderTargetTable) and sampler handles (SamplerStatePool); -1 leaves a
// binding as it is, 0 unbinds it. Records into a draw context only; main thread.

#include "engine/graphics/RenderCommandContext.h"

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

// Flags of PostEffectTargets::flags.
namespace PostEffectTargetFlag {
constexpr uint32_t kBind = 0x1;
constexpr uint32_t kClear = 0x2;
constexpr uint32_t kTextures = 0x4;
constexpr uint32_t kClearInRect = 0x8;   // clear inside clearRect
constexpr uint32_t kClearInView = 0x10;  // clear inside the whole view
constexpr uint32_t kViewport = 0x20;     // set the explicit viewport
} // namespace PostEffectTargetFlag

// A handle that leaves its binding as it is.
constexpr uint32_t kPostEffectKeep = 0xFFFFFFFFu;

struct PostEffectTextureBinding {
    uint32_t texture = kPostEffectKeep; // render-target handle whose texture is sampled
    uint32_t sampler = kPostEffectKeep;
    uint32_t slot = 0;
    uint8_t reserved = 0;
};

class PostEffectTargets {
public:
    static constexpr int32_t kMaxTextures = 8;
    // The white clear colour (no alpha).
    static constexpr uint32_t kWhite = 0x00FFFFFFu;

    // Nothing while the flags are 0. Otherwise, in order: bind (flag 1), explicit viewport
    // (0x20), clear (2) inside the rectangle (8) or the whole view (0x10) with the viewport put
    // back afterwards, textures (4).
    void Apply(Kestra::EmDrawContext& context) const;
    // The view's back buffer, or the handles; then SetApplyTargets and the targets' viewport.
    void BindTargets(Kestra::EmDrawContext& context) const;
    // Colour 0: keep / unbind / bind. Colour 1 only when colour 0 was bound: -1 unbinds it,
    // another value binds (0 unbinds). Depth: keep / unbind / bind.
    void BindHandles(Kestra::EmDrawContext& context) const;
    // (0, 0, width, height, 0, 1) of the view (back buffer), of live colour target 0, or of the
    // live depth target when colour 0 is unbound; made the context's current viewport. Nothing
    // when none of them applies.
    void SetTargetViewport(Kestra::EmDrawContext& context) const;

    uint32_t flags = 0;
    int32_t useViewBackBuffer = 0;
    int32_t bindingWord = 0;
    uint32_t colour0 = kPostEffectKeep;
    uint32_t colour1 = kPostEffectKeep;
    uint32_t depth = kPostEffectKeep;
    uint8_t bindingByte = 0;
    int32_t white = 0;          // clear to kWhite instead of clearColour
    uint32_t clearColour = 0;   // ARGB
    uint32_t clearFlags = 63;   // colour, depth and stencil
    int32_t clearWord = 0;
    int32_t textureCount = 0;
    PostEffectTextureBinding textures[kMaxTextures];
    RenderCommandContext::Viewport clearRect;
    int32_t words[2] = {-1, -1};
    RenderCommandContext::Viewport viewport;
};

// The full width and height of the context's view: the application's view description, else
// the context's screen size.
void PostEffectViewSize(const Kestra::EmDrawContext& context, int32_t* width, int32_t* height);

} // namespace Vantor::Velk
