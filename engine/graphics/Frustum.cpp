#include "engine/graphics/Frustum.h"

#include <cmath>

namespace Vantor {

void ViewFrustum::SetPerspective(float fov, float aspectRatio, float nearValue, float farValue) {
    fieldOfView = fov;
    aspect = aspectRatio;
    nearDistance = nearValue;
    farDistance = farValue;
    nearHeight = std::tan(fov * 0.5f) * 2.0f * nearValue;
    nearWidth = nearHeight * aspectRatio;
    UpdateSidePlanes();
}

float ViewFrustum::UpdateSidePlanes() {
    const float w = nearWidth;
    const float h = nearHeight;
    const float n = nearDistance;
    const float k = 1.0f / std::sqrt(w * w * 0.25f + n * n);
    horizontalPlane[0] = n * k;
    horizontalPlane[1] = w * 0.5f * k;
    const float r = std::sqrt(h * h * 0.25f + n * n);
    verticalPlane[0] = n / r;
    verticalPlane[1] = h * 0.5f / r;
    return r;
}

} // namespace Vantor
