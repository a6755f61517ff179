#pragma once
// Two render callbacks of the presentation screens: draw something into an off-screen target pair
// through player 0's view, and draw such a target back as a rectangle of a view. They record into
// draw contexts only; main thread.

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

// Something a render callback draws: it records its drawing into the context it is given.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(Kestra::EmDrawContext& context) = 0;
};

// A colour and a depth render-target handle (RenderTargetTable); 0xFFFFFFFF names none.
struct RenderTargetPair {
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t depth = 0xFFFFFFFFu;
};

// What uploads the application clock as the shaders' time constant. The game root installs it
// (null removes it; RenderLayerIntoTarget then uploads nothing).
using TimeConstantUpload = void (*)(Kestra::EmDrawContext& context);
void SetTimeConstantUpload(TimeConstantUpload upload);
TimeConstantUpload GetTimeConstantUpload();

// Through player 0's view (nothing when it cannot be begun): binds the pair, sets the viewport
// (0, 0, W, 2H) of the colour target's W x H, clears colour, depth and stencil to opaque black,
// resets the form render states, uploads the time constant and draws the drawable; then advances
// the form draw layer by 4 (at most 59) into the render state, selects the view's own back buffer
// again and ends the view.
void RenderLayerIntoTarget(const RenderTargetPair& targets, Drawable& drawable);

// Draws the holder's colour target (in texture slot 0, with depth mode 13) as the rectangle
// (0, 0, view width, view height) with the texture rectangle (0, viewIndex, 1, viewIndex + 1), with
// the screen-rectangle bindings. Nothing without a context or for a view the application lacks.
void DrawViewTexture(const RenderTargetPair& holder, Kestra::EmDrawContext* context, int32_t viewIndex);

} // namespace Vantor::Velk
