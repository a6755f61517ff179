#include "game/battle/ViewportFrustum.h"

#include "engine/graphics/ViewState.h"

namespace Vantor::Velk {

void SetViewportFrustum(ViewSettings& settings, int32_t viewMode, const ViewFrustum& frustum, const Matrix44& view) {
    if (viewMode == 0) {
        settings.flags &= ~kViewFrustumTest;
        return;
    }
    settings.flags |= kViewFrustumTest;
    settings.frustum = frustum;
    settings.matrix = view;
}

} // namespace Vantor::Velk
