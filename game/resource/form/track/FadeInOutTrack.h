#pragma once
// The fade tracks of a form: FadeInOut (line type 15) and BlackOut (24) lines fill the whole screen
// with their key's colour at an opacity that follows the key's point curve; BlackOut draws with the
// depth state pair cleared. FadeTarget (23) lines only carry their keys, which the animation track
// reads to tint a model. Main thread only.

#include "game/resource/form/TimelineTrack.h"

namespace Vantor::Velk {

// The shared fill: nothing unless a key covers the stored frame (start <= frame < end).
class FadeInOutTrack : public TimelineTrack {
public:
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }
    void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement) override;
    void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement) override;

protected:
    // Draws the fill; clearDepth selects the BlackOut form.
    void DrawFill(Kestra::EmDrawContext& context, const FormResource* resource, bool clearDepth) const;
};

class BlackOutTrack : public FadeInOutTrack {
public:
    void Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& placement) override;
};

class FadeTargetTrack : public TimelineTrack {
public:
    int32_t IsReady(int32_t /*index*/, int32_t /*soFar*/) override { return 1; }
    void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement) override;
};

} // namespace Vantor::Velk
