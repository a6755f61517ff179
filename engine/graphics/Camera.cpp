#include "engine/graphics/Camera.h"

#include "engine/core/AngleMath.h"
#include "engine/graphics/ScreenProjection.h"

#include <cmath>

namespace Vantor {

namespace {

constexpr float kCameraDefaultFov = 0.7853982f;
constexpr float kCameraDefaultAspect = 1.7777778f;
constexpr float kCameraDefaultNear = 0.1f;
constexpr float kCameraDefaultFar = 1000.0f;
constexpr float kCameraTinyLength = 1.1920929e-7f;

float CameraBlend(float a, float b, float x) {
    return a + (b - a) * x;
}

Vector4 CameraBlend(const Vector4& a, const Vector4& b, float x) {
    return {CameraBlend(a.x, b.x, x), CameraBlend(a.y, b.y, x), CameraBlend(a.z, b.z, x), CameraBlend(a.w, b.w, x)};
}

float CameraLength3(const Vector4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

Camera::Camera() {
    viewVolume.SetPerspective(kCameraDefaultFov, kCameraDefaultAspect, kCameraDefaultNear, kCameraDefaultFar);
    UpdateView();
    UpdateProjection();
}

void Camera::UpdateView() {
    const float eyeXyz[3] = {eye.x, eye.y, eye.z};
    const float targetXyz[3] = {target.x, target.y, target.z};
    float upXyz[3] = {up.x, up.y, up.z};
    if (eye.x == target.x && eye.z == target.z) {
        upXyz[0] = 0.0f;
        upXyz[1] = 0.0f;
        upXyz[2] = 1.0f;
    }
    const Matrix44 lookAt = Matrix44::LookAt(eyeXyz, targetXyz, upXyz);
    Matrix44::RotateZ(&view, lookAt, std::sin(-roll), std::cos(-roll));
}

void Camera::UpdateProjection() {
    Matrix44::PerspectiveFov(&projection, viewVolume.fieldOfView, viewVolume.aspect, viewVolume.nearDistance,
                             viewVolume.farDistance);
}

void Camera::Update() {
    if ((dirty & kDirtyView) != 0) {
        UpdateView();
        dirty &= ~kDirtyView;
    }
    if ((dirty & kDirtyProjection) != 0) {
        UpdateProjection();
        dirty &= ~kDirtyProjection;
    }
    if ((dirty & kDirtyViewVolume) != 0) {
        viewVolume.SetPerspective(viewVolume.fieldOfView, viewVolume.aspect, viewVolume.nearDistance,
                                  viewVolume.farDistance);
        dirty &= ~kDirtyViewVolume;
    }
}

const Matrix44& Camera::GetViewMatrix() {
    if ((dirty & kDirtyView) != 0 && !IsLocked()) {
        UpdateView();
        dirty &= ~kDirtyView;
    }
    return view;
}

float Camera::WorldToScreen(float x, float y, float z, Vector4* out) {
    const Matrix44& viewMatrix = GetViewMatrix();
    return Vantor::WorldToScreen(viewMatrix, GetProjectionMatrix(), false, x, y, z, out);
}

const Matrix44& Camera::GetProjectionMatrix() {
    if ((dirty & kDirtyProjection) != 0 && !IsLocked()) {
        UpdateProjection();
        dirty &= ~kDirtyProjection;
    }
    return projection;
}

const ViewFrustum& Camera::GetFrustum() {
    if ((dirty & kDirtyViewVolume) != 0 && !IsLocked()) {
        viewVolume.SetPerspective(viewVolume.fieldOfView, viewVolume.aspect, viewVolume.nearDistance,
                                  viewVolume.farDistance);
        dirty &= ~kDirtyViewVolume;
    }
    return viewVolume;
}

uint32_t Camera::Interpolate(const Camera& a, const Camera& b, float x) {
    if (x <= 0.0f || x >= 1.0f) {
        const Camera& from = x <= 0.0f ? a : b;
        eye = from.eye;
        target = from.target;
        roll = from.roll;
        viewVolume.fieldOfView = from.viewVolume.fieldOfView;
        up = from.up;
        dirty |= kDirtyAll;
        return dirty;
    }
    eye = CameraBlend(a.eye, b.eye, x);

    const int32_t rollA = RadiansToAngle16(a.roll);
    const int32_t rollB = RadiansToAngle16(b.roll);
    const int32_t shortest = static_cast<int32_t>(static_cast<uint32_t>(rollB - rollA + 0x7FFF) & 0xFFFFu) - 0x7FFF;
    const int32_t rollUnits = static_cast<int32_t>(static_cast<float>(rollA) + static_cast<float>(shortest) * x);
    roll = static_cast<float>(rollUnits & 0xFFFF) * kAngle16ToRadians;

    const int32_t fovA = RadiansToAngle16(a.viewVolume.fieldOfView);
    const int32_t fovB = RadiansToAngle16(b.viewVolume.fieldOfView);
    viewVolume.fieldOfView =
        static_cast<float>(static_cast<int32_t>(fovA + static_cast<float>(fovB - fovA) * x)) * kAngle16ToRadians;

    const Vector4 p{a.target.x - a.eye.x, a.target.y - a.eye.y, a.target.z - a.eye.z, 0.0f};
    const Vector4 q{b.target.x - b.eye.x, b.target.y - b.eye.y, b.target.z - b.eye.z, 0.0f};
    Vector4 d = CameraBlend(p, q, x);
    const float length = CameraBlend(CameraLength3(p), CameraLength3(q), x);
    const float blendedLength = CameraLength3(d);
    if (blendedLength < kCameraTinyLength) {
        d = {0.0f, -length, 0.0f, 0.0f};
    } else {
        const float k = length / blendedLength;
        d = {d.x * k, d.y * k, d.z * k, 0.0f};
    }
    target = {eye.x + d.x, eye.y + d.y, eye.z + d.z, a.target.w + (b.target.w - a.target.w) * x};
    up = CameraBlend(a.up, b.up, x);
    dirty |= kDirtyAll;
    return dirty;
}

} // namespace Vantor
