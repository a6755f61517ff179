#pragma once
// One full-screen pass of the post-effect chain: the layer and depth mode it records in, the
// render-state overrides it applies between its begin and end, the targets it applies at each end,
// how big its screen quad is, and the callback that draws it. Main thread.

#include "game/render/PostEffectTargets.h"

#include <cstdint>
#include <functional>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

// Bits of PostEffectPass::overrideFlags.
namespace PostEffectOverride {
constexpr uint32_t kDepth = 0x1;
constexpr uint32_t kStencil = 0x2;
constexpr uint32_t kBlend = 0x4;
constexpr uint32_t kCull = 0x8;
constexpr uint32_t kWriteMasks = 0x10;
constexpr uint32_t kFrustum = 0x20;
constexpr uint32_t kReapplyLayer = 0x40; // at the end: the pass's layer again with depth mode 15
constexpr uint32_t kFirstSwitch = 0x80;
constexpr uint32_t kSecondSwitch = 0x100;
} // namespace PostEffectOverride

// The blend word that means blending off (source one, destination zero, add).
constexpr uint32_t kPostEffectBlendOff = 0x01220122u;
// Source alpha, inverse source alpha, add, for colour and alpha.
constexpr uint32_t kPostEffectBlendAlpha = 0x06250625u;

// How a pass sizes its quad. Mode 0: the four stored sizes; -1: the screen scaled by the render
// scale; k >= 1: the screen halved k - 1 times (the height doubled), each side 1..8192.
struct PostEffectViewport {
    int32_t mode = 0;
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    float quadWidth = 0.0f;
    float quadHeight = 0.0f;
    uint8_t lowerHalf = 0; // the quad starts one quad height down, with v from 0.5
    float filter[2] = {};
};

// The target and quad sizes of a viewport for a screen of width x height.
struct PostEffectQuadSize {
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    float quadWidth = 0.0f;
    float quadHeight = 0.0f;

    static PostEffectQuadSize Of(const PostEffectViewport& viewport, int32_t width, int32_t height);
};

class PostEffectPass {
public:
    // Draws the pass: (draw context, pass index).
    using Callback = std::function<void(Kestra::EmDrawContext&, int32_t)>;

    // Pushes the render state, records in the pass's layer and depth mode (depth key 0), applies
    // targets A and then the overrides its flags select.
    void Begin(Kestra::EmDrawContext& context) const;
    // Optionally re-applies the layer with depth mode 15, applies targets B, restores what the
    // flags overrode and pops the render state.
    void End(Kestra::EmDrawContext& context) const;

    uint32_t overrideFlags = 0;
    int32_t enabled = 1;
    Callback callback;
    int32_t word = -1;
    int32_t layer = -1;
    int32_t depthMode = 0;
    int32_t depthTest = 0;
    int32_t depthWrite = 0;
    int32_t stencilEnable = 0;
    int32_t stencilReference = 0;
    int32_t stencilFunction = 8; // always
    uint32_t stencilReadMask = 0xFFFFFFFFu;
    uint32_t stencilWriteMask = 0xFFFFFFFFu;
    int32_t stencilFail = 1; // keep
    int32_t stencilDepthFail = 1;
    int32_t stencilPass = 1;
    uint32_t blend = kPostEffectBlendOff;
    int32_t cullMode = 2;
    uint32_t writeMasks[2] = {15, 15};
    PostEffectTargets targetsA;
    PostEffectTargets targetsB;
    PostEffectViewport viewport;
};

} // namespace Vantor::Velk
