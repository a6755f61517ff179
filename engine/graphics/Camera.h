#pragma once
// The engine camera: an eye, a target, an up vector and a roll give the view matrix; a vertical field
// of view, an aspect ratio and near and far distances give a left-handed perspective projection with
// depth in [0, 1] and the view volume used for culling. Owners change the fields directly, mark what
// changed in `dirty`, and let Update (or the cached getters) rebuild only that. One thread at a time.

#include "engine/core/Matrix44.h"
#include "engine/graphics/Frustum.h"

#include <cstdint>

namespace Vantor {

class Camera {
public:
    // Bits of `dirty`.
    static constexpr uint32_t kDirtyView = 0x1;
    static constexpr uint32_t kDirtyProjection = 0x2;
    static constexpr uint32_t kDirtyViewVolume = 0x4;
    static constexpr uint32_t kDirtyAll = kDirtyView | kDirtyProjection | kDirtyViewVolume;
    // Bit of `viewOptions`: the owner sets the matrices directly; nothing rebuilds them from the fields.
    static constexpr uint32_t kViewLocked = 0x1;

    // Eye (0, 0, -3), target the origin, up +y, roll 0, field of view pi/4, aspect 16:9, near 0.1,
    // far 1000; the view, projection and view volume are built; no dirty bits.
    Camera();
    virtual ~Camera() = default;

    Matrix44 view;
    Matrix44 projection;
    Vector4 eye{0.0f, 0.0f, -3.0f, 1.0f};
    Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    float roll = 0.0f; // radians
    // Near-plane extents, near and far distances, side-plane normals, aspect and vertical field of view.
    ViewFrustum viewVolume;
    uint32_t dirty = 0;
    uint32_t viewOptions = 0;

    // Rebuilds the view matrix: a left-handed look-at from eye to target (up = (0, 0, 1) when eye and
    // target share x and z), then turned by -roll about z. Does not look at the dirty bits.
    void UpdateView();
    // Rebuilds what the dirty bits name, in the order view, projection, view volume, clearing each bit.
    void Update();
    // Blends eye, target, up, roll and field of view of a and b by weight x (x <= 0 copies a, x >= 1
    // copies b; roll the shorter way round in 16-bit angle units), marks view, projection and view
    // volume dirty and returns the new dirty bits.
    uint32_t Interpolate(const Camera& a, const Camera& b, float x);

    // The cached view matrix, rebuilt first when its dirty bit is set and the camera is not locked;
    // a locked camera keeps its stale matrix and its dirty bit.
    const Matrix44& GetViewMatrix();
    // The cached projection matrix, under the same rule as GetViewMatrix.
    const Matrix44& GetProjectionMatrix();
    // The view volume, rebuilt first from field of view, aspect, near and far distance when its
    // dirty bit is set and the camera is not locked.
    const ViewFrustum& GetFrustum();
    // Projects a world point onto the 1280 x 720 screen with this camera's view and projection
    // (rebuilt first under the rules above): writes (sx, sy, 0, 0) and returns sx.
    float WorldToScreen(float x, float y, float z, Vector4* out);

    bool IsLocked() const { return (viewOptions & kViewLocked) != 0; }
    float GetFieldOfView() const { return viewVolume.fieldOfView; }
    void SetFieldOfView(float fov) {
        viewVolume.fieldOfView = fov;
        dirty |= kDirtyProjection | kDirtyViewVolume;
    }

private:
    void UpdateProjection();
};

} // namespace Vantor
