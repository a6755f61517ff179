#pragma once
// The perspective set-up of a camera's view frustum: near-plane extents and the normals of its
// side planes, used for culling.

namespace Vantor {

struct ViewFrustum {
    float nearWidth = 0.0f;
    float nearHeight = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float horizontalPlane[2] = {}; // (c, s)
    float verticalPlane[2] = {};   // (c, s)
    float aspect = 0.0f;           // width / height
    float fieldOfView = 0.0f;      // vertical, radians

    // Stores the four inputs, then near-plane height = tan(fieldOfView / 2) x 2 x near, width =
    // height x aspect, and updates the side planes. What a camera's SetPerspective does.
    void SetPerspective(float fieldOfView, float aspect, float nearDistance, float farDistance);
    // With w, h the near-plane extents and n the near distance: horizontal plane =
    // (n, w / 2) / sqrt(w^2 / 4 + n^2), vertical plane = (n, h / 2) / r with r = sqrt(h^2 / 4 + n^2).
    // Returns r. Called after any change of the extents.
    float UpdateSidePlanes();
};

} // namespace Vantor
